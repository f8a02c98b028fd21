#pragma once

// The longest stall of the event loop while it runs: a precise timer due every kTickMs, and the
// longest time it came late (from when it was due to when it ran). Work that holds the loop in one
// stretch shows as a stall of about its length; work split into turns or done on another thread
// does not.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace bench {

class LoopStall : public QObject {
public:
    static constexpr int kTickMs = 2;

    LoopStall() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kTickMs);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longestNs_ = std::max(longestNs_, now - last_ - qint64(kTickMs) * 1000000);
            last_ = now;
        });
    }
    void start() {
        longestNs_ = 0;
        clock_.start();
        last_ = clock_.nsecsElapsed();
        timer_.start();
    }
    // The longest stall since start(), in milliseconds.
    double stop() {
        timer_.stop();
        const qint64 now = clock_.nsecsElapsed();
        longestNs_ = std::max(longestNs_, now - last_ - qint64(kTickMs) * 1000000);
        return double(longestNs_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longestNs_ = 0;
};

}  // namespace bench
