#pragma once

// "Set Output": which output a switch action drives, whether it turns it off, on or toggles it, for
// how many seconds and after how many seconds. A preview at the top says what the action will do.
// "Save" hands back the action filled in; the back control hands back nothing.

#include "models/module_vm.h"
#include "models/then_actions.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QAbstractButton;
struct IftPageFrame;

class IFTT_thenSwitchV : public QWidget {
    Q_OBJECT
public:
    IFTT_thenSwitchV(ThenSwitch action, ModuleVM module, QString linkKey, QWidget* parent = nullptr);

    QLineEdit* durationField() const { return duration_; }
    QLineEdit* delayField() const { return delay_; }
    // The chip of output `id` and the pill of state 0, 1 or 2; null when not shown.
    QAbstractButton* outputChip(qint64 id) const;
    QAbstractButton* statePill(int state) const;
    QString previewMain() const;
    QString previewDetails() const;  // empty while hidden
    QString durationError() const;
    QString delayError() const;
    std::optional<qint64> selectedOutput() const { return output_; }

    // The save steps; false when a check kept the page open.
    bool _onSave();

private:
    QString outputName() const;
    void updatePreview();
    void restyle();

    ThenSwitch action_;
    ModuleVM module_;
    QString linkKey_;
    std::optional<qint64> output_;
    std::optional<qint64> state_;
    QWidget* chips_ = nullptr;
    QWidget* pills_ = nullptr;
    QLineEdit* duration_ = nullptr;
    QLineEdit* delay_ = nullptr;
    QString shownDuration_;  // the fields' texts as the page opened
    QString shownDelay_;
    QLabel* durationError_ = nullptr;
    QLabel* delayError_ = nullptr;
    QLabel* main_ = nullptr;
    QLabel* details_ = nullptr;
    QLabel* icon_ = nullptr;
};
