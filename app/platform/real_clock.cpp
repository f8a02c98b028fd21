/*
 * Reads wall time and monotonic time from the standard clocks and builds one-shot and repeating
 * timers on QTimer. Both kinds go through start(), where the QTimer's callbacks and the returned
 * ClockTimer hold the same shared state, so a cancel, a last shot or the end of the context is
 * seen on either side.
 */
#include "platform/real_clock.h"

#include <QTimer>

Instant RealClock::now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Instant::fromMicros(std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count());
}

// The starting point of the steady clock is arbitrary, so only differences between two readings
// mean anything.
std::chrono::microseconds RealClock::monotonic() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

ClockTimer RealClock::after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) {
    return start(delay, false, context, std::move(fn));
}

ClockTimer RealClock::every(std::chrono::milliseconds period, QObject* context, std::function<void()> fn) {
    return start(period, true, context, std::move(fn));
}

ClockTimer RealClock::start(std::chrono::milliseconds interval, bool repeat, QObject* context,
                            std::function<void()> fn) {
    auto shared = std::make_shared<ClockTimer::Shared>();
    // Owned by the context, so it goes with it; without a context it frees itself once done.
    auto* timer = new QTimer(context);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeat);
    QPointer<QTimer> guard(timer);
    // The guard turns null when the timer is deleted, so a cancel that comes after that does
    // nothing.
    shared->onCancel = [guard] {
        if (!guard) return;
        guard->stop();
        guard->deleteLater();
    };
    QObject::connect(timer, &QObject::destroyed, [shared] {  // with its context, say
        shared->active = false;
        shared->onCancel = nullptr;
    });
    QObject::connect(timer, &QTimer::timeout, timer, [timer, repeat, shared, fn = std::move(fn)] {
        if (!shared->active) return;
        if (!repeat) {
            // The one-shot is marked as done before fn() runs, so fn() already finds it inactive.
            // deleteLater() is needed because this lambda belongs to the timer's own connection
            // and is still running.
            shared->active = false;
            shared->onCancel = nullptr;
            timer->deleteLater();
        }
        fn();
    });
    timer->start(interval);
    return ClockTimer(std::move(shared));
}
