/*
 * Simulates time by hopping from one timer's due time to the next. Both ways of starting a timer
 * store an entry that shares its active flag with the returned ClockTimer. Advancing then
 * repeatedly picks the earliest live entry, moves the wall and monotonic clocks to it and runs its
 * callback.
 */
#include "fake_clock.h"

#include <QCoreApplication>

#include <algorithm>

FakeClock::FakeClock(Instant start) : wall_(start) {}

ClockTimer FakeClock::after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) {
    return start(delay, std::chrono::milliseconds(0), context, std::move(fn));
}

ClockTimer FakeClock::every(std::chrono::milliseconds period, QObject* context, std::function<void()> fn) {
    // A zero period would fire forever within one advance.
    const auto step = std::max(period, std::chrono::milliseconds(1));
    return start(step, step, context, std::move(fn));
}

ClockTimer FakeClock::start(std::chrono::milliseconds delay, std::chrono::milliseconds period, QObject* context,
                            std::function<void()> fn) {
    auto shared = std::make_shared<ClockTimer::Shared>();
    const auto due = monotonic_ + std::max(delay, std::chrono::milliseconds(0));
    // hasContext tells a timer started without a context from one whose context has since been
    // destroyed, as the QPointer is null in both cases.
    timers_.push_back(std::make_unique<Entry>(
        Entry{due, nextOrder_++, period, context != nullptr, QPointer<QObject>(context), std::move(fn), shared}));
    return ClockTimer(std::move(shared));
}

qsizetype FakeClock::pendingTimers() const {
    return std::count_if(timers_.begin(), timers_.end(), [](const auto& entry) { return entry->live(); });
}

FakeClock::Entry* FakeClock::nextDue(std::chrono::microseconds until) {
    // Frees entries, so an Entry pointer must not be used after a callback, which may itself
    // advance the clock.
    std::erase_if(timers_, [](const auto& entry) { return !entry->live(); });
    Entry* next = nullptr;
    for (const auto& entry : timers_) {
        if (entry->due > until) continue;
        if (!next || entry->due < next->due || (entry->due == next->due && entry->order < next->order))
            next = entry.get();
    }
    return next;
}

void FakeClock::advance(std::chrono::milliseconds by) {
    const auto until = monotonic_ + by;
    runPostedEvents();
    while (Entry* entry = nextDue(until)) {
        // Moved by the difference, so a wall time set by a callback is kept.
        wall_ = wall_ + (entry->due - monotonic_);
        monotonic_ = entry->due;
        // Copied out: fn may start or cancel timers, which changes the list.
        std::function<void()> fn = entry->fn;
        if (entry->period.count() > 0) {
            // Counted from the due time: a 10 ms period advanced by 35 fires at 10, 20 and 30,
            // leaving 5 for the final step.
            entry->due += entry->period;
            entry->order = nextOrder_++;
        } else {
            entry->shared->active = false;
        }
        fn();
        runPostedEvents();
    }
    wall_ = wall_ + (until - monotonic_);
    monotonic_ = until;
    runPostedEvents();
}

void FakeClock::runPostedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
