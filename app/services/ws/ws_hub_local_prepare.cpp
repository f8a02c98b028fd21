// From a planned preparation to a live local socket: the module's token is read, the route is checked
// again on the chain, and a client with its own managed websocket is installed; each of its attempts
// goes through the hub's connector, which decides then whether the token goes. Also the removal of a
// client, the direct-link state screens show, and its publication.

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/with_timeout.h"
#include "services/device_tasks_service.h"
#include "services/local_auth_service.h"
#include "services/packet_router.h"
#include "services/qelvo_stream.h"
#include "services/rpc_remote_service.h"
#include "services/ws/connection_error.h"
#include "services/ws/local_route_choice.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <QHostAddress>
#include <QPointer>
#include <QUrl>

#include <typeinfo>

namespace detail_ws_hub_local_prepare {

using namespace std::chrono_literals;

// The socket goes with the client: closed at once, deleted on a later turn (a socket may be let go
// from inside one of its own callbacks).
void releaseSocket(WebsocketAuto* socket) {
    // The check avoids a second dispose: _removeLocalClientLocked disposes the socket itself
    // before it drops its reference, and this deleter then has just the deletion left to do.
    if (socket->status() != WSReconnectStatus::disposed) socket->dispose();
    socket->deleteLater();
}

bool isIpv4Literal(const QString& ip) {
    const QHostAddress address(ip);
    return address.protocol() == QAbstractSocket::IPv4Protocol && address.toString() == ip;
}

// Rethrowing is how the stored exception gets back a type to catch by, so a timeout can have its
// own message. The pointer must not be null, since std::rethrow_exception has no defined result
// for that; _prepareAndInstallLocal returns before this call when nothing failed.
void logPreparationFailure(const QString& mid, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const TimeoutError&) {
        LogA::w(QStringLiteral("[WS] local auth preparation timed out for ") + mid);
    } catch (...) {
        LogA::w(QStringLiteral("[WS] local auth preparation failed for %1 (%2)").arg(mid, connectionErrorKind(failure)));
    }
}

}  // namespace detail_ws_hub_local_prepare

// Tells whether a preparation planned earlier still matches the present state: links enabled, same
// generation, module still listed and shown, and the route resolving to the very address that was
// prepared. Callers may dereference the route after a true result; after false it can be empty or
// point to another address.
bool WsHub::_routeStillFitsLocked(const _LocalConnectPreparation& preparation,
                                  std::optional<_LocalRouteCandidate>* route) const {
    if (!localLinksEnabled || preparation.generation != localGeneration) return false;
    const std::optional<WsListEntry> entry = devices_.value(preparation.mid);
    if (!entry) return false;
    *route = _resolveLocalRouteLocked(*entry);
    return *route && entry->show == true && !(*route)->ip.isEmpty() && (*route)->ip == preparation.ip;
}

// Runs outside the mutation chain while the token is read, so a slow read doesn't hold up other
// changes of link state. Whatever was true at planning time may have changed by the end of it,
// which is why the install is a chain step that checks everything again. The caller must not be
// inside a chain step, because this waits for one.
Task<> WsHub::_prepareAndInstallLocal(_LocalConnectPreparation preparation) {
    using namespace detail_ws_hub_local_prepare;
    // The hub can be destroyed during any of the waits below; the pointer turns null then, and it
    // has to be tested before a member is touched again.
    QPointer<WsHub> self(this);
    LogA::i(QStringLiteral("preparing local client ") + preparation.mid);
    // Both checks fail without throwing: a coroutine of this compiler that throws before its first
    // wait destroys its by-value parameters twice.
    std::exception_ptr failure;
    LocalAuthService* auth = _availableLocalAuthService();
    if (!isIpv4Literal(preparation.ip)) {
        // The address comes from the LAN or from what the user typed: only an IPv4 literal goes into
        // the socket's URL.
        failure = std::make_exception_ptr(AppError("not an IPv4 address"));
    } else if (!auth) {
        failure = std::make_exception_ptr(AppError("LocalAuthService is not registered"));
    } else {
        try {
            QUrl url;
            url.setScheme(QStringLiteral("ws"));
            url.setHost(preparation.ip);
            url.setPath(QStringLiteral("/ws"));
            // The token is read once here; whether it goes is decided at each of the socket's attempts
            // (_connectLocalAttempt), when the device at the address has just been asked who it is.
            Task<LocalWebSocketAuth> reading = withTimeout(auth->prepareWebSocketAuth(url.toString(), preparation.ip, preparation.mid),
                                                           localPreparationTimeout, QStringLiteral("local auth preparation"),
                                                           GiveUp::endsByItself("a keyring read, ended by the keyring's own call limit"));
            const LocalWebSocketAuth prepared = co_await std::move(reading);
            if (!self) co_return;
            // The step captures the preparation and the headers by value, so it doesn't depend on
            // this coroutine's variables while it waits its turn on the chain.
            Task<> install = _serializeLocalMutation([this, preparation, prepared]() -> Task<> {
                _installPreparedStepLocked(preparation, prepared);
                co_return;
            });
            co_await std::move(install);
        } catch (...) {
            // A co_await isn't allowed inside a catch handler, so the error is kept and the retry
            // is scheduled after the block.
            failure = std::current_exception();
        }
    }
    // No failure doesn't mean that a client was installed: the step may also have found the
    // preparation outdated and let it go. Neither case calls for a retry.
    if (!failure || !self) co_return;
    logPreparationFailure(preparation.mid, failure);
    Task<> retry = _scheduleLocalPreparationRetry(preparation);
    co_await std::move(retry);
}

void WsHub::_installPreparedStepLocked(const _LocalConnectPreparation& preparation, const LocalWebSocketAuth& prepared) {
    // The entry in localPreparations is the permit to install. If it was cancelled or replaced by
    // a different one during the token read, this result is dropped, and the newer entry is left
    // alone for its own run to finish.
    const auto current = localPreparations.constFind(preparation.mid);
    if (current == localPreparations.constEnd() || *current != preparation) return;
    std::optional<_LocalRouteCandidate> route;
    if (_routeStillFitsLocked(preparation, &route) && !_localClientFor(preparation.mid)) {
        if (const std::optional<_LocalIpLease> owner = _conflictingRouteOwnerLocked(preparation.mid, *route)) {
            _setLocalRouteSuppressionLocked(preparation.mid, *route, *owner);
        } else {
            _clearLocalRouteSuppressionLocked(preparation.mid);
            // Cancelled without publishing, because the module would otherwise have neither
            // preparation nor client for a moment and screens could see the link as unavailable.
            // The publication after the install reports the end result, and does nothing if the
            // install has already published the same snapshot.
            _cancelLocalPreparationLocked(preparation.mid, false);
            localPreparationBackoffs.remove(preparation.mid);
            _installPreparedLocalLocked(prepared.headers, preparation.ip, preparation.mid, prepared.url);
            _publishLocalConnectivityIfChanged(preparation.mid);
            return;
        }
    }
    // Reached when the route no longer fits, a client already exists or another module holds the
    // address. The entry has to go, since _planReconcileLocked plans nothing new for a module that
    // still has one.
    _cancelLocalPreparationLocked(preparation.mid);
}

// Sets a timer for another try, or gives the preparation up if its route no longer fits or belongs
// to another module. The entry stays in localPreparations while the timer runs, which keeps the
// module shown as reconnecting and stops a reconcile from starting a second preparation beside it.
Task<> WsHub::_scheduleLocalPreparationRetry(_LocalConnectPreparation preparation) {
    Task<> step = _serializeLocalMutation([this, preparation]() -> Task<> {
        const auto current = localPreparations.constFind(preparation.mid);
        if (current == localPreparations.constEnd() || *current != preparation) co_return;
        std::optional<_LocalRouteCandidate> route;
        if (_routeStillFitsLocked(preparation, &route)) {
            if (const std::optional<_LocalIpLease> owner = _conflictingRouteOwnerLocked(preparation.mid, *route)) {
                _setLocalRouteSuppressionLocked(preparation.mid, *route, *owner);
            } else {
                _clearLocalRouteSuppressionLocked(preparation.mid);
                // One timer per module: a second one would overwrite the handle in the map, and
                // the first could then no longer be cancelled through it.
                if (localRetryTimers.contains(preparation.mid)) co_return;
                const Instant now = Clock::I().now();
                auto backoff = localPreparationBackoffs.find(preparation.mid);
                // The first failure starts the backoff at the present time with ten seconds; later
                // failures find this record and continue from it until a cancel or an install
                // removes it.
                if (backoff == localPreparationBackoffs.end())
                    backoff = localPreparationBackoffs.insert(preparation.mid, _LocalPreparationBackoff{now, std::chrono::seconds(10)});
                const std::chrono::milliseconds delay = takeLocalPreparationDelay(*backoff, now);
                // The callback starts a task that waits for the chain, and meanwhile its timer may
                // be cancelled and a new one set. The serial tells them apart: if timer 4 fired
                // but timer 5 is now registered, the task carrying 4 is refused by
                // _takeRetryTimerLocked.
                const quint64 serial = ++localRetryTimerSerial_;
                localRetryTimerSerials_.insert(preparation.mid, serial);
                localRetryTimers.insert(preparation.mid, Clock::I().after(delay, this, [this, preparation, serial] {
                    detach(_retryLocalPreparation(preparation, serial), "WsHub::_retryLocalPreparation");
                }));
                co_return;
            }
        }
        _cancelLocalPreparationLocked(preparation.mid);
    });
    co_await std::move(step);
}

// Succeeds once per timer, because it removes the handle and the serial together. The handle isn't
// cancelled, since the caller is the task which that timer started.
bool WsHub::_takeRetryTimerLocked(const QString& mid, quint64 serial) {
    if (!localRetryTimers.contains(mid) || localRetryTimerSerials_.value(mid) != serial) return false;
    localRetryTimers.remove(mid);
    localRetryTimerSerials_.remove(mid);
    return true;
}

// Called from the timer. It frees the module's preparation slot on the chain and then lets a full
// reconcile plan the next try, so the new attempt uses the route and generation of that moment and
// not the old ones.
Task<> WsHub::_retryLocalPreparation(_LocalConnectPreparation preparation, quint64 timerSerial) {
    QPointer<WsHub> self(this);
    bool again = false;
    // The step refers to this coroutine's own variables, which is sound because the coroutine
    // waits for the step before it goes on.
    Task<> check = _serializeLocalMutation([this, &preparation, timerSerial, &again]() -> Task<> {
        const auto current = localPreparations.constFind(preparation.mid);
        if (current == localPreparations.constEnd() || *current != preparation) co_return;
        if (!_takeRetryTimerLocked(preparation.mid, timerSerial)) co_return;
        // Removed directly and not through _cancelLocalPreparationLocked, which would also drop
        // the backoff, so that the next failure would start again at ten seconds.
        localPreparations.remove(preparation.mid);
        std::optional<_LocalRouteCandidate> route;
        if (!_routeStillFitsLocked(preparation, &route)) {
            _publishLocalConnectivityIfChanged(preparation.mid);
            co_return;
        }
        if (const std::optional<_LocalIpLease> owner = _conflictingRouteOwnerLocked(preparation.mid, *route)) {
            _setLocalRouteSuppressionLocked(preparation.mid, *route, *owner);
            co_return;
        }
        _clearLocalRouteSuppressionLocked(preparation.mid);
        // The reconcile can't be awaited here: it queues a step of its own behind this one, and
        // each would then wait for the other to end.
        again = true;
    });
    co_await std::move(check);
    if (!self || !again) co_return;
    co_await _reconcile();
    if (!self) co_return;
    // The slot was freed above without a publication. If the reconcile planned nothing for the
    // module, this is what tells screens that the preparation is over; if it did, the snapshot is
    // unchanged and nothing is emitted.
    Task<> publish = _serializeLocalMutation([this, mid = preparation.mid]() -> Task<> {
        _publishLocalConnectivityIfChanged(mid);
        co_return;
    });
    co_await std::move(publish);
}

// Last gate before a socket exists, deciding between modules that claim the same address. A lease
// held by another module or another module's verified client wins; another module's unverified
// client gives way if the lease names this module, and otherwise stays, with nothing installed.
void WsHub::_installPreparedLocalLocked(const QHash<QByteArray, QByteArray>& headers, const QString& ip,
                                        const QString& moduleId, const QString& url) {
    const QString mid = _normalizeMid(moduleId);
    const _LocalRouteCandidate route{ip, _LocalRouteSource::lastKnown, std::nullopt};
    const std::optional<_LocalIpLease> owner = _actionableLeaseForIpLocked(ip);
    if (owner && owner->mid != mid) {
        _setLocalRouteSuppressionLocked(mid, route, *owner);
        return;
    }
    // Loops over a copy of the list, because _removeLocalClientLocked replaces localClients_
    // during the loop.
    for (const std::shared_ptr<_LocalClient>& other : QList(localClients_)) {
        if (other->ip != ip || other->mid() == mid) continue;
        if (other->identityVerified) {
            // A verified client is evidence of who is at the address, so its lease is recorded
            // before the newcomer is suppressed; the suppression needs that lease as its owner.
            _recordLocalIpLeaseLocked(ip, other->mid(), _LocalIpLeaseSource::identity);
            if (const std::optional<_LocalIpLease> lease = _actionableLeaseForIpLocked(ip))
                _setLocalRouteSuppressionLocked(mid, route, *lease);
            return;
        }
        if (!owner || owner->mid != mid) return;
        _removeLocalClientLocked(other);
    }

    auto client = std::make_shared<_LocalClient>();
    client->ip = ip;
    client->id = moduleId;
    // Every client gets a new number, so an error handled later can be matched to the client that
    // raised it even if a successor has the same module and address.
    client->generation = ++localClientCounter;
    // The socket's callbacks hold the client weakly because the client owns the socket; a strong
    // reference would form a cycle that keeps both alive.
    const std::weak_ptr<_LocalClient> weak = client;

    WebsocketAuto::Headers socketHeaders;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        socketHeaders.insert(QString::fromUtf8(it.key()), QString::fromUtf8(it.value()));
    WebsocketAuto::Options options;
    options.diagnosticMid = mid;
    options.maxRetryInterval = std::chrono::seconds(60);
    options.retryBackoffAfter = std::chrono::seconds(60);
    options.onDone = [](std::optional<int>) {};
    // Every attempt, the first and each reconnect, decides on its own whether the token goes.
    options.connectWebSocket = [this, weak](const QUrl& attemptUrl, const std::optional<WebsocketAuto::Headers>& attemptHeaders,
                                            QObject* attempt, WebsocketAuto::OpenCallback onOpen,
                                            WebsocketAuto::FailCallback onFail) {
        _connectLocalAttempt(weak, attemptUrl, attemptHeaders, attempt, std::move(onOpen), std::move(onFail));
    };
    // The custom deleter replaces a plain delete, which would be unsound when the last reference
    // goes during one of the socket's own callbacks.
    client->ws = std::shared_ptr<WebsocketAuto>(
        new WebsocketAuto(
            QUrl(url), std::chrono::seconds(5), ConnectionRoute::localWs,
            socketHeaders.isEmpty() ? std::nullopt : std::optional(socketHeaders),
            [this, weak](const WebsocketAuto::Message& message) { _onLocalData(weak, message); },
            [this, weak, logUrl = _redactUrl(url)](std::exception_ptr error) { _onLocalError(weak, logUrl, error); },
            [this, weak](WSReconnectStatus status) { _onLocalStatus(weak, status); }, std::chrono::seconds(15), true,
            std::move(options)),
        &detail_ws_hub_local_prepare::releaseSocket);

    QList<std::shared_ptr<_LocalClient>> clients = localClients_;
    clients.append(client);
    _setLocalClients(std::move(clients));
    _publishLocalConnectivityIfChanged(mid);
}

// Filters late callbacks: the client must still exist and still be the one registered for its
// module. After a replacement, an event from the old socket gets null here and its handler returns
// without touching the new client's state.
std::shared_ptr<_LocalClient> WsHub::_currentClientLocked(const std::weak_ptr<_LocalClient>& weak) const {
    std::shared_ptr<_LocalClient> client = weak.lock();
    if (!client || localClientsByMid.value(client->mid()) != client) return nullptr;
    return client;
}

// Identity belongs to a single connection, not to the client. Any status other than connected
// wipes the verification, and every new connection has to request it again, since another device
// may answer at the same address after a drop.
void WsHub::_onLocalStatus(const std::weak_ptr<_LocalClient>& weak, WSReconnectStatus status) {
    const std::shared_ptr<_LocalClient> client = _currentClientLocked(weak);
    if (!client) return;
    if (status == WSReconnectStatus::connected) {
        client->identityVerificationStartedAt = Clock::I().now();
        client->identityVerificationDurationMs.reset();
        client->identityVerificationSource.reset();
        _scheduleIdentityVerificationExpiryLocked(client);
        _requestLocalIdentityLocked(client);
    } else {
        _cancelIdentityVerificationExpiryLocked(*client);
        // Noted before the flag is cleared, because the flag is what tells a drop of a verified
        // link from a failed attempt.
        if (client->identityVerified) _noteVerifiedLinkDroppedLocked(*client);
        client->identityVerified = false;
        client->identityProbeId.reset();
        client->identityVerificationStartedAt.reset();
        client->identityVerificationDurationMs.reset();
        client->identityVerificationSource.reset();
    }
    _publishLocalConnectivityIfChanged(client->mid());
    if (status == WSReconnectStatus::connected) LogA::i(QStringLiteral("[WS] local %1 connected").arg(client->mid()));
}

void WsHub::_onLocalError(const std::weak_ptr<_LocalClient>& weak, const QString& logUrl, std::exception_ptr error) {
    const std::shared_ptr<_LocalClient> client = _currentClientLocked(weak);
    if (!client) return;
    LogA::d(QStringLiteral("ws %1 error=%2").arg(logUrl, connectionErrorKind(error)));
    // The handler runs detached and may outlive the client, so it gets the generation, address and
    // module as values.
    detach(_handleLocalWebSocketError(error, client->generation, client->ip, client->mid()),
           "WsHub::_handleLocalWebSocketError");
}

void WsHub::_onLocalData(const std::weak_ptr<_LocalClient>& weak, const WebsocketAuto::Message& message) {
    const std::shared_ptr<_LocalClient> client = _currentClientLocked(weak);
    if (!client) return;
    const QString* text = std::get_if<QString>(&message);
    if (!text) {
        // Binary frames carry a module's level-sensor stream; only a verified link's reach listeners.
        if (client->identityVerified) QelvoStream::deliver(client->mid(), std::get<QByteArray>(message));
        return;
    }
    // Text goes through the identity check before routing. A packet is passed on only if the check
    // accepted it and also returned one, so an accepted message without a packet ends here.
    const LocalPacketIdentity checked = _processLocalPacketIdentity(client, *text);
    if (!checked.accepted || !checked.packet) return;
    PacketRouter::Inbound received;
    received.text = *checked.packet;
    received.isLocal = true;
    received.source = QStringLiteral("ws://%1/ws").arg(client->ip);
    received.stream = &wsController;
    received.afterPacket = _packetHook();
    PacketRouter::receive(std::move(received));
}

// The pointer is taken by value so that the client lives through the whole removal, even after the
// list has let go of it. A null client or one already removed is ignored, which makes a repeated
// call harmless.
void WsHub::_removeLocalClientLocked(std::shared_ptr<_LocalClient> client) {
    if (!client || !localClients_.contains(client)) return;
    if (client->identityVerified) _noteVerifiedLinkDroppedLocked(*client);
    _cancelIdentityVerificationExpiryLocked(*client);
    QList<std::shared_ptr<_LocalClient>> clients = localClients_;
    clients.removeOne(client);
    _setLocalClients(std::move(clients));
    // Disposed explicitly, not left to the deleter, so the connection ends now even if someone
    // else still holds a reference to the socket.
    if (client->ws) client->ws->dispose();
    client->ws.reset();
    _publishLocalConnectivityIfChanged(client->mid());
}

// The socket's own status comes first, and planned work counts only when there is no live status.
// A module waiting for a retry timer or suppressed by an address conflict therefore shows as
// reconnecting; unavailable means that nothing is under way for it.
PhoneDirectConnectionState WsHub::phoneDirectConnectionStateFor(const QString& mid) const {
    const QString key = _normalizeMid(mid);
    const std::optional<WSReconnectStatus> status = localConnectionStatusFor(key);
    if (status == WSReconnectStatus::connected) return PhoneDirectConnectionState::connected;
    if (status == WSReconnectStatus::connecting || status == WSReconnectStatus::disconnected)
        return PhoneDirectConnectionState::reconnecting;
    if (localPreparations.contains(key) || localRetryTimers.contains(key) || localRouteSuppressions.contains(key))
        return PhoneDirectConnectionState::reconnecting;
    return PhoneDirectConnectionState::unavailable;
}

WsHub::LocalConnectivitySnapshot WsHub::_localConnectivitySnapshot(const QString& mid) const {
    // The raw status is kept beside the state because connecting and disconnected both map to
    // reconnecting; a change between them would otherwise go unpublished.
    return {phoneDirectConnectionStateFor(mid), localConnectionStatusFor(mid)};
}

// Safe to call after any change that might matter: an equal snapshot ends it with no signal. The
// first call for a module has nothing to compare with and so does publish, with module revision 1,
// as the map's new counter starts at zero.
void WsHub::_publishLocalConnectivityIfChanged(const QString& mid) {
    const QString key = _normalizeMid(mid);
    const LocalConnectivitySnapshot snapshot = _localConnectivitySnapshot(key);
    const auto last = localConnectivitySnapshots.constFind(key);
    if (last != localConnectivitySnapshots.constEnd() && *last == snapshot) return;
    // Stored before the signals go out, so a slot that calls back into this method finds the new
    // snapshot and doesn't publish it twice.
    localConnectivitySnapshots.insert(key, snapshot);
    ++localConnectivityRevision_;
    const qint64 revision = ++localConnectivityRevisions[key];
    emit localConnectivityRevisionChanged(localConnectivityRevision_);
    emit moduleConnectivityRevisionChanged(key, revision);
    _notifyDeviceTasks(key);
}

void WsHub::_notifyDeviceTasks(const QString& mid) {
    // The device tasks of a module with a verified local address run from here.
    DeviceTasksService* tasks = Registry::tryFind<DeviceTasksService>();
    // Tasks need a verified address and the registered RPC service; without either, nothing
    // starts, and the next published change for the module tries again.
    if (!tasks || !verifiedLocalIpFor(mid) || !Registry::isRegistered<RPC_Remote_Service>()) return;
    detach(tasks->_runReachable(mid), "DeviceTasksService::_runReachable");
}
