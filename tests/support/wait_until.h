#pragma once

// waitUntil(done, limit): runs the event loop (loopback traffic, posted events, real timers) until
// `done` holds or `limit` of real time has passed, and says whether it holds. settle(span): the same
// loop for `span` without waiting for anything in particular. Specified delays are never waited
// through here: they run on a FakeClock that the test moves.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>

// Each round sleeps until an event comes (a datagram, a reply, a posted event, a timer), then handles
// whatever else is pending (for up to 5 ms, never past `limit`), and only then looks at `done`; a tick
// every few milliseconds wakes it when nothing else happens. It used to poll without sleeping, and on
// two cores the waiting test took the processor from the threads it waited for.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(std::chrono::milliseconds(2));
    while (!done() && timer.elapsed() < limit.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const qint64 left = limit.count() - timer.elapsed();
        if (left > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(std::min<qint64>(left, 5)));
    }
    return done();
}

inline void settle(std::chrono::milliseconds span = std::chrono::milliseconds(100)) {
    waitUntil([] { return false; }, span);
}
