#pragma once

// "Seasonal settings": switches a schedule's seasonal scaling on or off and picks its percentage
// (0 to 200 in steps of 5). A stored percentage off the steps is kept until the slider moves; turning
// the scaling off keeps the last percentage. Changes nothing itself: the caller writes the result.

#include "dialogs/dialog_card.h"
#include "platform/task.h"

#include <optional>
#include <utility>

class AppButton;
class QLabel;
class QSlider;
class WSwitch;

class SeasonalAdjustDialog : public DialogCard {
    Q_OBJECT
public:
    SeasonalAdjustDialog(bool enabled, std::optional<qint64> percent, QWidget* parent = nullptr);

    bool enabled() const { return enabled_; }
    qint64 value() const { return value_; }
    WSwitch* enabledSwitch() const { return switch_; }
    QSlider* slider() const { return slider_; }          // shown only while enabled
    QLabel* stateLabel() const { return state_; }         // "Enabled 100%" or "Disabled"
    QLabel* infoLabel() const { return info_; }
    AppButton* confirmButton() const { return confirm_; }

private:
    void refresh();

    bool enabled_;
    qint64 value_;
    WSwitch* switch_;
    QLabel* state_;
    QLabel* info_;
    QWidget* sliderBlock_;
    QLabel* chip_;
    QSlider* slider_;
    AppButton* confirm_;
};

// The (enabled, percentage) pair on "Confirm"; none when closed any other way.
Task<std::optional<std::pair<bool, qint64>>> dEditSeasonalAdjust(bool enabled, std::optional<qint64> percent);
