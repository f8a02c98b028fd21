#pragma once

// One schedule in the schedule list: name and kind, the enable switch, when it runs next (by the
// computer's clock, with the module's own time when the two differ) and the time left, a summary of
// when it runs, its chips, and a warning when its name is too long for the module's reports. It
// sends nothing itself: every action goes to the list screen.

#include "models/module_vm.h"
#include "models/schedule.h"
#include "platform/task.h"
#include "schedule/device_clock.h"
#include "schedule/next_run.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;
class WSwitch;

class ScheduleCard : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        ScheduleM schedule;
        ModuleVM module;
        DeviceClock clock;
        QDateTime renderTime;
        std::function<void(ScheduleM)> onRunOnce;
        std::function<void(ScheduleM)> onDelete;
        std::function<Task<>(bool enabled)> onToggle;
        std::function<void()> onEdit;
    };
    explicit ScheduleCard(Inputs inputs, QWidget* parent = nullptr);

    // A new drawing with new inputs; the busy flag stays.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }
    bool isBusy() const { return busy_; }
    const ScheduleNextRun& nextRun() const { return next_; }

    // The switch was moved to `enabled`: nothing while busy; otherwise busy until the list's toggle
    // has finished (a failure is logged only).
    void _onToggle(bool enabled);

    // What the drawing shows, for the list and its tests.
    QString titleText() const;
    QString nextRunText() const;
    QString deviceTimeText() const;   // empty without the line
    QString countdownText() const;    // empty without a countdown
    QString summaryText() const;
    QStringList chipTexts() const;
    bool showsNameWarning() const;
    WSwitch* enabledSwitch() const { return switch_; }
    QToolButton* menuButton() const { return menu_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Task<> _runToggle(bool enabled);
    void redraw();
    void tap();

    Inputs inputs_;
    ScheduleNextRun next_;
    bool busy_ = false;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    WSwitch* switch_ = nullptr;
    QToolButton* menu_ = nullptr;
};
