#pragma once

// "Schedules": the schedules of one module as cards, the clock strip while the module clock needs
// attention, and "New" within the module's limit. While the module's schedule list has not been read
// into the app, the screen reads it first and keeps "New" inert: a new schedule must never take the
// id of one the app has not seen. Keeps the module clock reading fresh and redraws every 60 s.

#include "models/module_vm.h"
#include "models/schedule.h"
#include "platform/clock.h"
#include "platform/task.h"
#include "schedule/views/schedule_card.h"
#include "schedule/views/schedule_clock_strip.h"
#include "utils/refresh_notifier.h"
#include "wids/app_button.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class CScaffold;
class ModuleListRead;
class ScheduleClockRead;
class QVBoxLayout;

class SchedHomeV : public QWidget {
    Q_OBJECT
public:
    explicit SchedHomeV(ModuleVM module, QWidget* parent = nullptr);
    ~SchedHomeV() override;

    static constexpr std::chrono::seconds kTick{60};
    static constexpr std::chrono::seconds kRefreshSpacing{120};

    const ModuleVM& module() const { return module_; }
    const QDateTime& renderTime() const { return renderTime_; }
    bool refreshInFlight() const;

    // The limits of the module's schema: 6 schedules with ids 1..6, or 5 with ids 0..4 (legacy).
    int _maxAllowed() const;
    bool _atLimit() const;
    // The smallest free id of 1..99 (legacy: 0..4), else 100.
    qint64 _firstAvailableId() const;
    qint64 _firstAvailableIdV0() const;
    // Whether the module's list has been read into the app.
    bool listRead() const { return module_.scheds.has_value(); }

    // The actions, as the buttons, cards and strip run them.
    void _onAdd();
    void _onEdit(const ScheduleM& schedule);
    Task<> _onToggle(ScheduleM schedule, bool enabled);
    Task<> _onRunOnce(ScheduleM schedule);
    Task<> _onDelete(ScheduleM schedule);
    // Asks the module for its status (the clock reading): never while one is out, never without a
    // road, and unless forced not within 120 s of the last one sent.
    Task<> _refreshClock(bool force = false);
    void _refreshClockIfNeeded();
    Task<> _syncClock();
    // Reads the module's schedule list while it is unread.
    void _readList();
    // The window came back from minimised or hidden.
    void onAppResumed();

    // What is drawn, for tests.
    AppButton* newButton() const { return new_; }
    ScheduleClockStrip* strip() const { return strip_; }
    QList<ScheduleCard*> cards() const;
    ScheduleCard* card(qint64 scheduleId) const;
    QString stateText() const;            // "Loading…", the unread text or the empty-state title; empty with cards
    AppButton* retryButton() const { return retry_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void lookUpModule();
    void redraw();
    void tick();
    QWidget* buildEmptyState();
    QWidget* buildUnreadState();
    Task<> _save(ScheduleM schedule);

    ModuleVM module_;
    QDateTime renderTime_;
    ScheduleClockRead* clockRead_ = nullptr;
    ModuleListRead* read_ = nullptr;
    ClockTimer ticker_;
    RefreshSubscription refresh_;

    CScaffold* scaffold_;
    QWidget* content_;
    QVBoxLayout* column_;
    AppButton* new_;
    QPointer<ScheduleClockStrip> strip_;
    QPointer<QWidget> state_;
    QPointer<AppButton> retry_;
    QHash<QString, QPointer<ScheduleCard>> cards_;
};
