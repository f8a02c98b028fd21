// A fresh local socket is trusted only after the module at the other end names itself on it: in the
// reply to the identity probe or in a state or configuration push, within 20 s of connecting. A socket
// that names another module is torn down, and the address is recorded as that module's.

#include "platform/clock.h"
#include "platform/registry.h"
#include "services/local_auth_service.h"
#include "services/ws/local_identity.h"
#include "services/ws/local_route_choice.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <QPointer>

#include <typeinfo>

// Runs a local socket from its first question to proof, mismatch or timeout. A connected,
// unverified client is sent a probe and given a deadline, and its packets pass through
// _processLocalPacketIdentity, which marks it verified or has it torn down. Client state such as
// identityVerified and identityProbeId links these steps. Timer and mismatch work runs inside
// _serializeLocalMutation and checks the state again there, since it may have changed before the
// step got its turn. _reconcile is awaited only after that step has ended, and only if the hub
// still exists.
void WsHub::_requestLocalIdentityLocked(const std::shared_ptr<_LocalClient>& client) {
    if (client->identityVerified || !client->ws || client->ws->status() != WSReconnectStatus::connected) return;
    // Generation 7 gives probe id -7. The id is stored before the send, so that the reply can be
    // matched against it in _processLocalPacketIdentity.
    client->identityProbeId = -client->generation;
    try {
        client->ws->add(localIdentityProbeText(*client->identityProbeId));
        LogA::d(QStringLiteral("[WS] requested local identity for %1 @ %2").arg(client->mid(), client->ip));
    } catch (const std::exception& e) {
        // A failed send is only logged: the client stays unverified, and a push that names the
        // module can still verify it.
        LogA::w(QStringLiteral("[WS] local identity request failed for %1 (%2)")
                    .arg(client->mid(), QString::fromUtf8(typeid(e).name())));
    }
}

// Starts the deadline over: an earlier timer is cancelled first, so a client has at most one. A
// client that is verified or not connected gets none.
void WsHub::_scheduleIdentityVerificationExpiryLocked(const std::shared_ptr<_LocalClient>& client) {
    _cancelIdentityVerificationExpiryLocked(*client);
    if (client->identityVerified || client->status() != WSReconnectStatus::connected) return;
    // The client owns this timer, so a shared pointer in the callback would keep the client alive
    // for as long as the timer is pending.
    const std::weak_ptr<_LocalClient> weak = client;
    client->identityVerificationTimer = Clock::I().after(kLocalEvidenceWindow, this, [this, weak] {
        if (const std::shared_ptr<_LocalClient> expiring = weak.lock())
            detach(_expireUnverifiedLocalClient(expiring), "WsHub::_expireUnverifiedLocalClient");
    });
}

void WsHub::_cancelIdentityVerificationExpiryLocked(_LocalClient& client) {
    client.identityVerificationTimer.cancel();
    client.identityVerificationTimer = ClockTimer();
}

Task<> WsHub::_expireUnverifiedLocalClient(std::shared_ptr<_LocalClient> client) {
    QPointer<WsHub> self(this);
    bool removed = false;
    Task<> step = _serializeLocalMutation([this, &client, &removed]() -> Task<> {
        // By the time this step runs, another client may have taken the module's place, or a
        // packet may have verified this one; neither case may lead to a removal.
        if (localClientsByMid.value(client->mid()) != client || client->identityVerified) co_return;
        if (client->status() != WSReconnectStatus::connected) {
            _cancelIdentityVerificationExpiryLocked(*client);
            co_return;
        }
        // While the module's local auth recovery is running, the socket is not dropped under it:
        // the client gets a whole new window instead.
        if (localAuthRecoveryInFlight.contains(client->mid())) {
            _scheduleIdentityVerificationExpiryLocked(client);
            co_return;
        }
        QString age;
        if (client->identityVerificationStartedAt)
            age = QStringLiteral(" after %1ms").arg(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         Clock::I().now() - *client->identityVerificationStartedAt)
                                                         .count());
        LogA::w(QStringLiteral("[WS] local identity verification timed out for %1 @ %2%3").arg(client->mid(), client->ip, age));
        _removeLocalClientLocked(client);
        _scheduleIdentityVerificationRetryLocked(client->mid());
        removed = true;
    });
    co_await std::move(step);
    // The flag is set only by the branch that removed the client, so the early exits above cause
    // no reconcile.
    if (self && removed) co_await _reconcile();
}

void WsHub::_scheduleIdentityVerificationRetryLocked(const QString& mid) {
    const QString key = _normalizeMid(mid);
    // One retry per module: a second timeout while a timer is pending keeps the earlier timer and
    // its due time.
    if (localRetryTimers.contains(key)) return;
    // The same serial goes into the map and into the callback, so that a callback can be told
    // apart from a later timer under the same key.
    const quint64 serial = ++localRetryTimerSerial_;
    localRetryTimerSerials_.insert(key, serial);
    localRetryTimers.insert(key, Clock::I().after(identityRetryDelay, this, [this, key, serial] {
        detach(_retryAfterIdentityVerificationTimeout(key, serial), "WsHub::_retryAfterIdentityVerificationTimeout");
    }));
}

Task<> WsHub::_retryAfterIdentityVerificationTimeout(QString mid, quint64 timerSerial) {
    QPointer<WsHub> self(this);
    bool again = false;
    Task<> step = _serializeLocalMutation([this, &mid, timerSerial, &again]() -> Task<> {
        if (!_takeRetryTimerLocked(mid, timerSerial)) co_return;
        // During the delay the local links may have been switched off or the module taken off the
        // list; then no new attempt is made.
        again = localLinksEnabled && devices_.contains(mid);
    });
    co_await std::move(step);
    if (self && again) co_await _reconcile();
}

// Returns whether the client is trusted and which packet, if any, may be passed on. A packet that
// names a module is checked on a verified client too, so a socket can lose its trust later.
WsHub::LocalPacketIdentity WsHub::_processLocalPacketIdentity(const std::shared_ptr<_LocalClient>& client,
                                                              const QString& packet) {
    const Json text(packet.toStdString());
    // A copy, because the client's own id is cleared below while the reply still has to be
    // converted with it.
    const std::optional<qint64> probe = client->identityProbeId;
    const std::optional<QString> push = localDeviceMidFromIdentityPacket(text);
    const std::optional<QString> reply = localDeviceMidFromIdentityProbeResponse(text, probe);
    const std::optional<QString> named = push ? push : reply;
    // A packet that names nobody changes nothing: it goes through on a verified client and is held
    // back on an unverified one.
    if (!named) return {client->identityVerified, client->identityVerified ? std::optional(packet) : std::nullopt};
    const bool viaProbe = !push && reply;
    const QString expected = client->mid();
    const QString actual = _normalizeMid(named->trimmed());

    if (actual != expected) {
        LogA::w(QStringLiteral("[WS] local identity mismatch @ %1: expected=%2 actual=%3").arg(client->ip, expected, actual));
        // The socket is closed at once, while the removal from the hub's lists waits for its turn
        // in a serialized step.
        if (client->ws) client->ws->dispose();
        detach(_handleLocalIdentityMismatch(actual, client, expected), "WsHub::_handleLocalIdentityMismatch");
        return {false, std::nullopt};
    }

    std::optional<QString> routed = packet;
    // This block runs only on the change to verified. Later packets that name the same module skip
    // it, so they neither write the device list nor start another reconcile.
    if (!client->identityVerified) {
        const Instant now = Clock::I().now();
        client->identityVerified = true;
        _cancelIdentityVerificationExpiryLocked(*client);
        // Stays empty when no start time was noted. A start 1200 ms before now gives 1200, which
        // the log line below then shows.
        client->identityVerificationDurationMs.reset();
        if (client->identityVerificationStartedAt)
            client->identityVerificationDurationMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - *client->identityVerificationStartedAt).count();
        client->identityVerificationSource = viaProbe ? QStringLiteral("config.get") : QStringLiteral("device-push");
        client->identityVerificationStartedAt.reset();
        _recordLocalIpLeaseLocked(client->ip, expected, _LocalIpLeaseSource::identity, now);
        // The device list follows the proven address. It is copied, changed and saved only when
        // the address differs.
        if (const std::optional<WsListEntry> entry = devices_.value(expected); entry && entry->ip != client->ip) {
            WsDeviceList devices = devices_;
            WsListEntry::Changes changes;
            changes.ip = client->ip;
            devices.insert(entry->copyWith(now, changes));
            _setDevices(std::move(devices));
            detach(_saveDevicesToStorage(), "WsHub::_saveDevicesToStorage");
        }
        _clearLocalRouteSuppressionLocked(expected);
        _publishLocalConnectivityIfChanged(expected);
        QString verified = QStringLiteral("[WS] verified local identity %1 @ %2").arg(expected, client->ip);
        if (client->identityVerificationDurationMs)
            verified += QStringLiteral(" in %1ms").arg(*client->identityVerificationDurationMs);
        LogA::i(verified + QStringLiteral(" via ") + *client->identityVerificationSource);
        if (LocalAuthService* auth = Registry::tryFind<LocalAuthService>())
            detach(auth->promoteLegacyCredentialsAfterIdentityVerification(client->ip, expected),
                   "LocalAuthService::promoteLegacyCredentialsAfterIdentityVerification");
        // Detached, because this method is no coroutine and must hand its verdict on the packet
        // back to the caller first.
        detach(refreshLocalActorToken(expected), "WsHub::refreshLocalActorToken");
        detach(_reconcile(), "WsHub::_reconcile");
    }
    // Also reached when a push verified the client before the reply came. The id is cleared so
    // that it matches no further packet, and the reply goes on in the form of a configuration
    // notification.
    if (viaProbe) {
        client->identityProbeId.reset();
        routed = localIdentityProbeConfigNotification(text, probe);
    }
    return {true, routed};
}

Task<> WsHub::_handleLocalIdentityMismatch(QString actualMid, std::shared_ptr<_LocalClient> client, QString expectedMid) {
    QPointer<WsHub> self(this);
    bool changed = false;
    Task<> step = _serializeLocalMutation([this, &actualMid, &client, &expectedMid, &changed]() -> Task<> {
        // Several packets can report the same mismatch before the first report is handled. The
        // first one removes the client, and the others end here.
        if (!localClients_.contains(client)) co_return;
        _removeLocalClientLocked(client);
        explicitLocalAuthPrompts.remove(expectedMid);
        const Instant now = Clock::I().now();
        // Recorded as an identity proof for the module that answered, so the address counts as its
        // own when routes are next chosen.
        _recordLocalIpLeaseLocked(client->ip, actualMid, _LocalIpLeaseSource::identity, now);
        WsDeviceList devices = devices_;
        if (const std::optional<WsListEntry> known = devices.value(actualMid)) {
            WsListEntry::Changes changes;
            changes.ip = client->ip;
            devices.insert(known->copyWith(now, changes));
        } else {
            // A module not on the list yet is added with this address, which can still serve as
            // its last known route once the lease has run out.
            WsListEntry found;
            found.mid = actualMid;
            found.ip = client->ip;
            found.detection = Detection::mdns;
            found.firstSeen = now;
            found.lastUpdated = now;
            devices.insert(found);
        }
        _setDevices(std::move(devices));
        co_await _saveDevicesToStorage();
        changed = true;
    });
    co_await std::move(step);
    if (self && changed) co_await _reconcile();
}
