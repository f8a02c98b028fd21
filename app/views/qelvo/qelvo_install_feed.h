#pragma once

// The live feed of the installation check of one level sensor: where its readings come from and the
// 30-second window they are judged over. A wired sensor on a module with a verified local socket
// streams its waveform frames; a stream that stalls (3 s without a frame, once more after a second
// subscribe) or loses its socket twice gives way to polling "status.get" (1 s on the local road, 2 s
// over the cloud, each poll timed from the end of the one before). LoRa sensors on bases that keep
// a live watch get it started and renewed through the poll's params. Every period runs on Clock.
//
// The feed only reads the module; the check page draws its state and calls renewWatch(). Nothing
// runs once close() was called or the feed is gone.

#include "models/collection.h"
#include "models/module_vm.h"
#include "models/sensor_config.h"
#include "platform/clock.h"
#include "platform/instant.h"
#include "platform/task.h"
#include "services/qelvo_findings.h"
#include "services/qelvo_frame.h"
#include "utils/refresh_notifier.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPair>

#include <functional>
#include <optional>

class QelvoInstallFeed : public QObject {
    Q_OBJECT
public:
    struct Sample {
        Instant at;
        double distanceM = 0;
    };

    // The check keeps no more frames than a report carries.
    static constexpr int kMaxFrames = 150;

    QelvoInstallFeed(ModuleVM module, qint64 sensorId, std::optional<qint64> tankType, QObject* parent = nullptr);
    ~QelvoInstallFeed() override;

    // Loads the stored tank, takes the first reading and chooses the feed.
    void start();
    // Stops every timer and the stream (unsubscribing while the local socket is up), and tells the
    // other screens to read the module again. Nothing runs afterwards.
    void close();
    // The window came back (true: forgets an earlier fallback) or went away (false: pauses the feed).
    void setForeground(bool resumed);
    // "Keep live readings": the next poll, at once unless one is in flight, starts the watch again.
    void renewWatch();
    // Replaces the stored sensor configuration the page edits (after an accepted tank save).
    void setConfig(const SensorCM1& config);

    // ---- state ----------------------------------------------------------------------------------
    const ModuleVM& module() const { return module_; }
    qint64 sensorId() const { return sensorId_; }
    const std::optional<SensorCM1>& config() const { return config_; }
    std::optional<Instant> feedStart() const { return feedStart_; }
    const QList<Sample>& samples() const { return samples_; }
    std::optional<double> peakPower() const { return peakPower_; }
    bool streaming() const { return streaming_; }
    bool polling() const { return polling_; }
    bool pollPending() const { return pollTimer_.isActive(); }
    bool fallback() const { return fallback_; }
    int socketDrops() const { return socketDrops_; }
    // (receive time, frame), oldest first.
    const QList<QPair<Instant, QelvoFrame>>& frames() const { return frames_; }
    bool foreground() const { return foreground_; }
    bool closed() const { return closed_; }

    // ---- derived --------------------------------------------------------------------------------
    bool localUp() const;
    bool live() const;
    std::optional<SensorVM1> sensor() const;
    // The live value of the sensor's value of `type` (4 distance, 5 percent, 6 litres, 7 power),
    // only when finite.
    std::optional<double> value(int type) const;
    std::optional<double> distance() const;
    std::optional<double> power() const;
    std::optional<double> spread() const;
    QelvoSource source() const;
    bool usesLookup() const;
    bool loraWatch() const;
    bool watchEnded() const;

signals:
    // Any state above changed.
    void changed();

private:
    void _updateFeed();
    void _startStream();
    void _stopStream();
    void _subscribe();
    void _checkStream();
    void _onFrame(const QelvoFrame& frame);
    void _poll();
    Task<> _pollOnce();
    void _refresh();
    void _sample();
    void _feedStarted();
    void _pauseFeed();
    Task<> _loadTank();
    void _dropOld(Instant now);
    void _armPoll();
    void _cancelPoll();

    ModuleVM module_;
    qint64 sensorId_;
    std::optional<qint64> tankType_;
    std::optional<SensorCM1> config_;
    bool foreground_ = true;
    bool closed_ = false;
    bool started_ = false;
    std::optional<Instant> feedStart_;
    QList<Sample> samples_;
    std::optional<double> peakPower_;
    ClockTimer pollTimer_;
    bool polling_ = false;
    bool streaming_ = false;
    QMetaObject::Connection frameSub_;
    ClockTimer stallTimer_;
    std::optional<Instant> lastFrameAt_;
    bool resubscribed_ = false;
    bool fallback_ = false;
    int socketDrops_ = 0;
    QList<QPair<Instant, QelvoFrame>> frames_;
    std::optional<double> streamDistance_;
    std::optional<double> streamPower_;
    std::optional<Instant> watchStart_;
    bool watchPending_ = true;
    RefreshSubscription refreshSub_;
    QList<QMetaObject::Connection> hubConnections_;
};
