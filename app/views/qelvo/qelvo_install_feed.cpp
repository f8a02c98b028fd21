/*
 * Chooses between a frame stream and status polls for one sensor, and turns either into distances,
 * a peak power and a 30 s window of samples. Refresh notices, hub signals and successful polls end
 * in _refresh(), which follows the module, samples it and lets _updateFeed() choose the road
 * again; the stall timer goes to _updateFeed() directly. The two roads exclude each other through
 * streaming_: while it is set, _sample() leaves samples_ to _onFrame() and no new poll starts.
 * Once set, fallback_ keeps the feed off the stream until the window returns to the foreground.
 * start() works once, and close() is final.
 */
#include "views/qelvo/qelvo_install_feed.h"
#include "platform/page_guard.h"

#include "daos/data_dao.h"
#include "platform/registry.h"
#include "services/handlers.h"
#include "services/home_module_lookup.h"
#include "services/qelvo_stream.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace detail_qelvo_install_feed {

using namespace std::chrono_literals;

constexpr auto kWindow = 30s;
constexpr auto kStall = 3s;
constexpr auto kStallCheck = 1s;
constexpr auto kLocalPoll = 1s;
constexpr auto kCloudPoll = 2s;
constexpr auto kWatch = 10min;

QString what(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace detail_qelvo_install_feed

using namespace detail_qelvo_install_feed;

QelvoInstallFeed::QelvoInstallFeed(ModuleVM module, qint64 sensorId, std::optional<qint64> tankType, QObject* parent)
    : QObject(parent), module_(std::move(module)), sensorId_(sensorId), tankType_(tankType) {}

QelvoInstallFeed::~QelvoInstallFeed() { close(); }

void QelvoInstallFeed::start() {
    if (started_ || closed_) return;
    started_ = true;
    // Sampled before a road is chosen: streaming_ is still false, so the window can open with the
    // module's own reading.
    _sample();
    refreshSub_ = RefreshNotifier::listen([this](PageToRefresh) { _refresh(); }, this);
    if (WsHub* hub = Registry::tryFind<WsHub>()) {
        // A local socket that comes or goes, or the cloud link, changes the road at once.
        hubConnections_.append(connect(hub, &WsHub::moduleConnectivityRevisionChanged, this, [this](const QString& mid, qint64) {
            if (WsHub::_normalizeMid(mid) == WsHub::_normalizeMid(module_.mid)) _refresh();
        }));
        hubConnections_.append(connect(hub, &WsHub::statusChanged, this, [this] { _refresh(); }));
    }
    detach(_loadTank(), "QelvoInstallFeed::loadTank");
    _updateFeed();
    emit changed();
}

void QelvoInstallFeed::close() {
    if (closed_) return;
    // Closing before start() blocks a later start() and sends no notice to the other screens.
    if (!started_) {
        closed_ = true;
        return;
    }
    for (const QMetaObject::Connection& connection : hubConnections_) disconnect(connection);
    hubConnections_.clear();
    _cancelPoll();
    _stopStream();
    closed_ = true;
    // closed_ is set and the feed's own listener cancelled before notify(), so the notice cannot
    // run _refresh() on this feed.
    refreshSub_.cancel();
    RefreshNotifier::notify();
}

void QelvoInstallFeed::setForeground(bool resumed) {
    if (closed_) return;
    if (resumed) {
        if (foreground_) return;
        foreground_ = true;
        // Both are cleared before _updateFeed() reads them, so a wired sensor gets its stream back
        // and may again lose the socket once before polling takes over.
        fallback_ = false;
        socketDrops_ = 0;
        _updateFeed();
    } else {
        if (!foreground_) return;
        foreground_ = false;
        _pauseFeed();
    }
    emit changed();
}

void QelvoInstallFeed::setConfig(const SensorCM1& config) {
    config_ = config;
    emit changed();
}

// ---- derived ------------------------------------------------------------------------------------

bool QelvoInstallFeed::localUp() const {
    // With a hub registered, its verified client alone decides; the module's localStatus counts
    // only where there is no hub.
    if (const WsHub* hub = Registry::tryFind<WsHub>()) return hub->_verifiedLocalClientFor(WsHub::_normalizeMid(module_.mid)) != nullptr;
    return module_.localStatus == WSReconnectStatus::connected;
}

bool QelvoInstallFeed::live() const { return localUp() || module_.isCloudConnected(); }

std::optional<SensorVM1> QelvoInstallFeed::sensor() const {
    if (!module_.sensors_v1) return std::nullopt;
    for (const SensorVM1& s : *module_.sensors_v1)
        if (s.id == sensorId_) return s;
    return std::nullopt;
}

std::optional<double> QelvoInstallFeed::value(int type) const {
    const std::optional<SensorVM1> s = sensor();
    if (!s) return std::nullopt;
    for (const SensorValue& v : s->values) {
        if (!v.t || v.t->value() != type) continue;
        // The first entry of the type decides: if it is empty or NaN the result is empty, and
        // later entries are not tried.
        if (v.v && std::isfinite(*v.v)) return v.v;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> QelvoInstallFeed::distance() const {
    // While streaming, the module's stored value fills in until a frame has delivered a distance.
    if (streaming_ && streamDistance_) return streamDistance_;
    return value(SensorType_t::WaterLevel_raw);
}

std::optional<double> QelvoInstallFeed::power() const {
    if (streaming_ && streamPower_) return streamPower_;
    return value(SensorType_t::WaterLevel_power);
}

std::optional<double> QelvoInstallFeed::spread() const {
    // Fewer than three samples give no spread. Samples of 1.20, 1.25 and 1.22 m give 1.25 - 1.20 =
    // 0.05 m.
    if (samples_.size() < 3) return std::nullopt;
    const auto [low, high] = std::minmax_element(samples_.begin(), samples_.end(),
                                                 [](const Sample& a, const Sample& b) { return a.distanceM < b.distanceM; });
    return high->distanceM - low->distanceM;
}

QelvoSource QelvoInstallFeed::source() const {
    // The live sensor's code wins over the stored configuration, which is asked only when the
    // sensor is missing or carries no code.
    if (const std::optional<SensorVM1> s = sensor(); s && s->p) return qelvoSourceFromCode(s->p);
    if (config_) return qelvoSourceFromCode(config_->p);
    return QelvoSource::unknown;
}

bool QelvoInstallFeed::usesLookup() const {
    return (config_ && config_->qelvo && config_->qelvo->t == QELvoData::kLookupTable) || tankType_ == QELvoData::kLookupTable;
}

bool QelvoInstallFeed::loraWatch() const {
    return source() == QelvoSource::lora && module_.firmwareAtLeast(QStringLiteral("4.105+444"));
}

// False until a poll has started a watch; from exactly 10 minutes after that start it is true.
bool QelvoInstallFeed::watchEnded() const { return watchStart_ && Clock::I().now() - *watchStart_ >= kWatch; }

// ---- the feed -----------------------------------------------------------------------------------

Task<> QelvoInstallFeed::_loadTank() {
    // The feed can be destroyed while the query is suspended, so members are reached through the
    // guard, and only after it was tested.
    const PageGuard self(this);
    const QString mid = module_.mid;
    try {
        const QList<Collection<SensorCM1>> stored = co_await DataDao::I().querySensors(mid);
        if (!self || self->closed_ || stored.isEmpty()) co_return;
        for (const SensorCM1& item : stored.first().items) {
            if (item.i != self->sensorId_) continue;
            SensorCM1 copy = item;
            // A stored sensor without tank data but with a percent value gets a zeroed tank in the
            // copy, so config_->qelvo is present for it; the queried item stays as it was.
            if (!copy.qelvo && copy.values) {
                const bool hasPercent = std::any_of(copy.values->begin(), copy.values->end(), [](const SensorValue& v) {
                    return v.t && v.t->value() == SensorType_t::WaterLevel_percent;
                });
                if (hasPercent) {
                    QELvoData tank;
                    tank.t = 1;
                    tank.max = 0;
                    tank.min = 0;
                    tank.vol = 0;
                    copy.qelvo = tank;
                }
            }
            self->config_ = copy;
            emit self->changed();
            co_return;
        }
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("QELVO tank load failed: ") + what(e));
    }
}

void QelvoInstallFeed::_refresh() {
    if (closed_) return;
    // This comes first because both the sample and the choice of road read module_.
    followHomeModule(module_);
    _sample();
    emit changed();
    _updateFeed();
}

void QelvoInstallFeed::_updateFeed() {
    if (closed_ || !foreground_) return;
    const bool up = localUp();
    // Counts one drop per lost stream, since _stopStream() below clears streaming_. After the
    // first drop polling bridges the gap and a returning socket streams again; the second sets
    // fallback_.
    if (streaming_ && !up) {
        ++socketDrops_;
        if (socketDrops_ > 1) {
            LogA::w(QStringLiteral("QELVO stream socket closed again; polling instead"));
            fallback_ = true;
        }
    }
    if (up && !fallback_ && source() == QelvoSource::wired) {
        _startStream();
        return;
    }
    _stopStream();
    // An armed timer or a poll in flight already carries the polling on; starting here as well
    // would run two poll chains side by side.
    if (!pollTimer_.isActive() && !polling_) {
        _feedStarted();
        _poll();
    }
}

void QelvoInstallFeed::_startStream() {
    if (streaming_) return;
    _cancelPoll();
    streaming_ = true;
    _feedStarted();
    // Frames are connected before the subscribe goes out, so an early one is not missed.
    frameSub_ = QelvoStream::framesFor(module_.mid, this, [this](const QelvoFrame& frame) { _onFrame(frame); });
    resubscribed_ = false;
    _subscribe();
    stallTimer_ = Clock::I().every(kStallCheck, this, [this] { _checkStream(); });
    emit changed();
}

void QelvoInstallFeed::_subscribe() {
    // Stamped without a frame, so that each subscribe gets its own full 3 s before it counts as
    // stalled.
    lastFrameAt_ = Clock::I().now();
    // The lambda captures nothing and takes the id by value: the parameter lives in the coroutine,
    // while captures would die with the temporary lambda and `this` may go before the call ends.
    detach([](QString mid) -> Task<> {
        try {
            co_await QelvoStream::subscribe(mid);
        } catch (const std::exception& e) {
            LogA::w(QStringLiteral("QELVO stream subscribe failed: ") + what(e));
        }
    }(module_.mid), "QelvoInstallFeed::subscribe");
}

void QelvoInstallFeed::_stopStream() {
    if (!streaming_) return;
    // Cleared first, so distance() and power() read the module's values from here on.
    streaming_ = false;
    disconnect(frameSub_);
    stallTimer_.cancel();
    stallTimer_ = {};
    if (localUp()) {
        detach([](QString mid) -> Task<> {
            try {
                co_await QelvoStream::unsubscribe(mid);
            } catch (const std::exception& e) {
                LogA::d(QStringLiteral("QELVO stream unsubscribe failed: ") + what(e));
            }
        }(module_.mid), "QelvoInstallFeed::unsubscribe");
    }
}

void QelvoInstallFeed::_checkStream() {
    // With the last frame at 0 s and checks on whole seconds, the second subscribe goes out at 3 s
    // and polling takes over at 6 s. A frame in between resets resubscribed_, so a later stall
    // gets its own retry.
    if (closed_ || !lastFrameAt_ || Clock::I().now() - *lastFrameAt_ < kStall) return;
    if (!resubscribed_) {
        resubscribed_ = true;
        _subscribe();
        return;
    }
    LogA::w(QStringLiteral("QELVO stream stalled; polling instead"));
    // Must be set before _updateFeed(): the socket may still be up, and the stalled stream would
    // be started again.
    fallback_ = true;
    _stopStream();
    emit changed();
    _updateFeed();
}

void QelvoInstallFeed::_dropOld(Instant now) {
    // A sample exactly 30 s old stays; only older ones go.
    samples_.erase(std::remove_if(samples_.begin(), samples_.end(), [&](const Sample& s) { return now - s.at > kWindow; }),
                   samples_.end());
}

void QelvoInstallFeed::_onFrame(const QelvoFrame& frame) {
    if (closed_) return;
    const Instant now = Clock::I().now();
    lastFrameAt_ = now;
    resubscribed_ = false;
    // Stored before the status is looked at, so frames without a usable distance are kept too.
    frames_.append({now, frame});
    // Only what a report can carry is kept: the last 150 frames of the last 30 s.
    while (!frames_.isEmpty() && (now - frames_.first().first > kWindow || frames_.size() > kMaxFrames)) frames_.removeFirst();
    _dropOld(now);
    // Such a frame empties the window, and its own distance is not used. A frame that merely fails
    // the test below adds nothing but leaves the earlier samples to age out.
    if (frame.flags & 4) {
        samples_.clear();
    } else if (frame.status == 1 && std::isfinite(frame.distanceM)) {
        streamDistance_ = frame.distanceM;
        streamPower_ = double(frame.power);
        samples_.append({now, frame.distanceM});
        // The -1 lets a first power of 0 count as a peak. The peak is shared with _sample() and
        // does not age out with the window.
        if (frame.power > peakPower_.value_or(-1)) peakPower_ = double(frame.power);
    }
    emit changed();
}

void QelvoInstallFeed::_cancelPoll() {
    pollTimer_.cancel();
    pollTimer_ = {};
}

void QelvoInstallFeed::_poll() {
    _cancelPoll();
    if (closed_ || !foreground_ || streaming_) return;
    // No timer is armed here, so with neither road open the polling rests until a later
    // _updateFeed() tries again.
    if (!localUp() && !module_.isCloudAccessEnabled()) return;
    detach(_pollOnce(), "QelvoInstallFeed::poll");
}

Task<> QelvoInstallFeed::_pollOnce() {
    const PageGuard self(this);
    // Stays set through the _refresh() below, which would otherwise start a second poll from
    // _updateFeed().
    polling_ = true;
    const std::optional<Json> params = qelvoLoraWatchParams(watchEnded(), sensorId_, watchPending_, loraWatch());
    bool ok = false;
    try {
        ok = co_await Handlers::status_get(self->module_, false, params, true, true);
    } catch (const std::exception& e) {
        LogA::d(QStringLiteral("QELVO status poll failed: ") + what(e));
    }
    if (!self) co_return;
    if (ok && !self->closed_) {
        // Only a successful poll that carried ws = 1 starts the 10 minutes; after a failed one
        // watchPending_ stays set for the next. The is_object() test matters because value()
        // throws on any other JSON type, and this is outside the try.
        if (params && params->is_object() && params->value("ws", 0) == 1) {
            self->watchPending_ = false;
            self->watchStart_ = Clock::I().now();
        }
        self->_refresh();
    }
    self->polling_ = false;
    // The _refresh() above may have switched to the stream, and the window may have gone away
    // during the wait; then no further poll is due.
    if (!self->closed_ && self->foreground_ && !self->streaming_) self->_armPoll();
}

void QelvoInstallFeed::_armPoll() {
    _cancelPoll();
    pollTimer_ = Clock::I().after(localUp() ? kLocalPoll : kCloudPoll, this, [this] { _poll(); });
}

void QelvoInstallFeed::renewWatch() {
    if (closed_) return;
    watchPending_ = true;
    emit changed();
    _cancelPoll();
    // A poll in flight has already built its params; when it ends it arms the next one, which
    // reads watchPending_ anew.
    if (!polling_) _poll();
}

void QelvoInstallFeed::_feedStarted() {
    // Each newly started road begins its own time; without a connection it stays empty until
    // _sample() finds the module live.
    if (localUp() || module_.isCloudConnected())
        feedStart_ = Clock::I().now();
    else
        feedStart_.reset();
}

void QelvoInstallFeed::_pauseFeed() {
    _cancelPoll();
    _stopStream();
    feedStart_.reset();
}

void QelvoInstallFeed::_sample() {
    const Instant now = Clock::I().now();
    const bool isLive = live();
    if (isLive) {
        // Refreshes still arrive in the background, where _pauseFeed() has emptied the start; it
        // must stay empty until the window returns.
        if (!feedStart_ && foreground_) feedStart_ = now;
    } else {
        feedStart_.reset();
    }
    // Module readings must neither mix with the streamed samples nor clear them.
    if (streaming_) return;
    _dropOld(now);
    const std::optional<SensorVM1> s = sensor();
    const std::optional<double> d = value(SensorType_t::WaterLevel_raw);
    if (isLive && s && s->state && s->state->status == SensorState_Status::sensorStateStatusOK && !s->state->near && d) {
        samples_.append({now, *d});
        if (const std::optional<double> p = value(SensorType_t::WaterLevel_power); p && *p > peakPower_.value_or(-1)) peakPower_ = p;
    } else {
        // One unusable reading restarts the window, so the polled samples come from an unbroken
        // run of good readings.
        samples_.clear();
    }
}
