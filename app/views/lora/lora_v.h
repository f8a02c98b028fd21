#pragma once

// "LoRa": the radio of one module with the LoRa option. The Radio card shows the network's range
// preset and channel and opens the range screen; the Links card shows every radio link with its
// state, signal quality and when it was last heard, and opens the link test of an enabled link.
// The screen reads the diagnostics every poll interval (the range too while a range change runs),
// counts the age of its last reading every second, and stops both timers while a sub-screen is open.

#include "models/lora_m.h"
#include "models/module_vm.h"
#include "platform/clock.h"
#include "platform/task.h"
#include "services/lora_client.h"

#include <QWidget>

#include <chrono>
#include <optional>

class CScaffold;
class LoRaSection;
class PullToRefresh;
class QLabel;

class LoRaV : public QWidget {
    Q_OBJECT
public:
    // `option` is the settings hub's flag; it changes nothing here.
    LoRaV(ModuleVM module, std::chrono::milliseconds pollInterval, bool option, QWidget* parent = nullptr);
    ~LoRaV() override;

    bool isLoading() const { return loading_; }
    // A load or a poll is in flight.
    bool isWaiting() const { return loading_ || polling_; }
    const std::optional<LoRaDiagM>& diagnostics() const { return diag_; }
    const std::optional<LoRaRangeM>& range() const { return range_; }
    qint64 ageMs() const { return ageMs_; }
    bool timersRunning() const { return poll_.isActive() || tick_.isActive(); }
    QString rangeSubtitle() const;
    std::optional<QString> linksError() const { return linksError_; }
    PullToRefresh* refresher() const { return pull_; }

    // The refresh button: nothing while a load runs.
    Task<> load();
    void openLink(qint64 nodeNumber);
    void openRange();
    // The sub-screen opened from here was closed: timers again, and a fresh reading.
    void subScreenClosed();

private:
    Task<> fetch(bool withRange);
    Task<> pollOnce();
    void startTimers();
    void startTick();
    void stopTimers();
    void redraw();

    ModuleVM module_;
    DeviceLoRaClient client_;
    std::chrono::milliseconds pollInterval_;
    CScaffold* scaffold_ = nullptr;
    PullToRefresh* pull_ = nullptr;
    LoRaSection* radio_ = nullptr;
    LoRaSection* links_ = nullptr;
    bool loading_ = true;
    bool polling_ = false;
    bool subScreenOpen_ = false;
    std::optional<LoRaRangeM> range_;
    std::optional<Json> rangeMap_;  // the "rg" map the range screen is opened with
    std::optional<QString> rangeError_;
    std::optional<LoRaDiagM> diag_;
    std::optional<QString> linksError_;
    qint64 ageMs_ = 0;
    // Each card's rows drawn last (none: not drawn yet): the same rows are updated in place.
    std::optional<QStringList> shownRadioRows_;
    std::optional<QStringList> shownLinkRows_;
    ClockTimer poll_;
    ClockTimer tick_;
};
