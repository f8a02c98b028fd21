#pragma once

// One radio link of a module and its link test: for a minute the module sends test messages to the
// node and both ends measure; the screen shows the progress, the signal at both ends, the answers
// and a verdict. It reads the diagnostics every 2 s while the node's test runs, else every 5 s, and
// stops a test it started itself when it closes (or the window closes) while that test runs.
// Below firmware 4.105+507 every request stays on the local network.

#include "models/lora_m.h"
#include "models/module_vm.h"
#include "platform/clock.h"
#include "platform/task.h"
#include "services/lora_client.h"

#include <QWidget>

#include <chrono>
#include <optional>

class AppButton;
class CScaffold;
class QLabel;
class QProgressBar;
class QVBoxLayout;

class LoRaLinkV : public QWidget {
    Q_OBJECT
public:
    LoRaLinkV(ModuleVM module, qint64 nodeNumber, std::chrono::milliseconds fastPoll, std::chrono::milliseconds slowPoll,
              QWidget* parent = nullptr);
    ~LoRaLinkV() override;

    const std::optional<LoRaDiagM>& diagnostics() const { return diag_; }
    std::optional<qint64> ownTestId() const { return ownTestId_; }
    std::optional<std::chrono::milliseconds> pollInterval() const;
    std::optional<QString> errorText() const { return error_; }
    // A read, start or stop is in flight.
    bool isWaiting() const { return reading_ || busy_; }
    bool cloudAllowed() const;
    // The node's test in the last reading, if any; a test of another node is not this screen's.
    std::optional<LoRaTestM> test() const;
    AppButton* actionButton() const { return action_; }
    QProgressBar* progress() const { return progress_; }

    Task<> read();
    Task<> start();
    Task<> stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const LoRaLinkM* link() const;
    void adopt(const std::optional<Json>& params);
    void schedule();
    void redraw();
    bool updateInPlace(const QString& rows);
    // Stops this screen's own running test without waiting (closing).
    void stopOwnTestOnLeaving();

    ModuleVM module_;
    DeviceLoRaClient client_;
    qint64 nodeNumber_;
    std::chrono::milliseconds fastPoll_;
    std::chrono::milliseconds slowPoll_;
    CScaffold* scaffold_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QString shownRows_;  // what decides the rows drawn last; the same rows are updated in place
    AppButton* action_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::optional<LoRaDiagM> diag_;
    std::optional<QString> error_;
    bool busy_ = false;
    bool reading_ = false;
    bool stoppedOnLeaving_ = false;
    std::optional<qint64> ownTestId_;
    qint64 ageMs_ = 0;
    ClockTimer poll_;
    std::chrono::milliseconds pollEvery_{0};
    ClockTimer tick_;
};
