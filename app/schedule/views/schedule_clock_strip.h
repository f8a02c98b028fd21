#pragma once

// The notice above a module's schedules while its clock is not a healthy, recent reading in the
// computer's time zone: one title, one sentence, and the one action that can help (set the clock
// over the local network, or ask the module again). Draws nothing when the clock is fine.

#include "schedule/device_clock.h"
#include "theme/color_scheme.h"

#include <QString>
#include <QWidget>

#include <functional>

class AppButton;
class QLabel;

class ScheduleClockStrip : public QWidget {
    Q_OBJECT
public:
    enum class Action { none, sync, checkAgain };
    // What the strip shows for a clock; `drawn` false for a healthy clock in the computer's zone.
    struct Content {
        bool drawn = false;
        ColorRole tone = ColorRole::onSurfaceVariant;
        QString icon;
        QString title;
        QString sentence;
        Action action = Action::none;
    };
    // `canSyncLocally`: the module's local link is up with a local address; `canCheckAgain`: the
    // host gives a forced refresh (local link up or cloud access).
    static Content describe(const DeviceClock& clock, bool canSyncLocally, bool canCheckAgain);
    // "UTC+03:30", "UTC-05:00", "UTC+00:00": whole minutes, truncated.
    static QString _formatUtcOffset(qint64 seconds);

    ScheduleClockStrip(const DeviceClock& clock, bool canSyncLocally, std::function<void()> onSync,
                       std::function<void()> onCheckAgain, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    AppButton* actionButton() const { return button_; }
    // Shows a new reading of the clock in the widgets the strip has, when it reads the same kind of
    // warning with the same action (only its texts change); false when it needs another strip.
    bool showInPlace(const DeviceClock& clock, bool canSyncLocally);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Content content_;
    bool canCheckAgain_ = false;
    QLabel* title_ = nullptr;
    QLabel* sentence_ = nullptr;
    AppButton* button_ = nullptr;
};
