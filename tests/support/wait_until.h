#pragma once

// waitUntil(done, limit): runs the event loop (loopback traffic, posted events, real timers) until
// `done` holds or `limit` of real time has passed, and says whether it holds. settle(span): the same
// loop for `span` without waiting for anything in particular. Specified delays are never waited
// through here: they run on a FakeClock that the test moves.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>

inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limit.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

inline void settle(std::chrono::milliseconds span = std::chrono::milliseconds(100)) {
    waitUntil([] { return false; }, span);
}
