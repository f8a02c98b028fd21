#pragma once

// dHourMinute: a time of day (hour and minute) in a dialog over the root navigator. The time is
// written the way the current language writes times: 24-hour, or the language's 12-hour form with its
// own morning and afternoon words. A caller that stores the end of a day may offer 24:00 as well.
//
// Times go in and out as minutes of the day (hour × 60 + minute): 0 is 00:00, 1439 is 23:59 and,
// only with `allowEndOfDay`, 1440 is 24:00.

#include "dialogs/dialog_card.h"
#include "platform/task.h"

#include <QString>

#include <optional>

class AppButton;
class QCheckBox;
class QComboBox;
class QSpinBox;

struct HourMinuteOptions {
    std::optional<QString> helpText;  // a line above the time, e.g. "Start Time"
    bool allowEndOfDay = false;       // offer 24:00 (returned as 1440)
};

// The dialog's card: the help text, the hour and minute fields (and, in the 12-hour form, the
// morning/afternoon choice), the "24:00" switch when offered, then "Cancel" and "Confirm".
class HourMinuteDialog : public DialogCard {
    Q_OBJECT
public:
    HourMinuteDialog(int initialMinuteOfDay, HourMinuteOptions options, QWidget* parent = nullptr);

    // Whether the current language writes times with a 12-hour clock.
    static bool twelveHourForm();
    // The time shown now, as a minute of the day.
    int minuteOfDay() const;
    // Sets the fields; 1440 turns the end-of-day switch on when it is offered (else it reads 23:59).
    void setMinuteOfDay(int minuteOfDay);

    QSpinBox* hourField() const { return hour_; }
    QSpinBox* minuteField() const { return minute_; }
    QComboBox* halfOfDay() const { return half_; }          // null in the 24-hour form
    QCheckBox* endOfDaySwitch() const { return endOfDay_; }  // null unless offered
    AppButton* confirmButton() const { return confirm_; }

    static constexpr int kMaxWidth = 360;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    bool twelve_;
    QSpinBox* hour_;
    QSpinBox* minute_;
    QComboBox* half_ = nullptr;
    QCheckBox* endOfDay_ = nullptr;
    AppButton* confirm_;
};

// Asks for a time of day starting at `initialMinuteOfDay` (clamped to 0..1440): the chosen minute of
// the day on "Confirm" or Enter, none when the dialog was closed in any other way or there is no page
// to open it on yet.
Task<std::optional<int>> dHourMinute(int initialMinuteOfDay, HourMinuteOptions options = {});
