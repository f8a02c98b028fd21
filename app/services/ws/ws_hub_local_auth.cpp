// A local socket refused for its credentials: a new token from the passwords saved for the module
// where the address was proved to be the module's or the user has just retried the link there, else
// from the password dialog where the address was only announced on the LAN for the module or
// explicitly retried. That says where to try; whether a password then goes is decided when it would
// be sent (WsHub::localCredentialMayGo): a lease that outlives the link lets nothing go by itself.

#include "platform/clock.h"
#include "platform/registry.h"
#include "services/local_auth_service.h"
#include "services/ws/connection_error.h"
#include "services/ws/local_auth_errors.h"
#include "services/ws/local_route_choice.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <QPointer>

namespace detail_ws_hub_local_auth {

constexpr std::chrono::seconds kLocalAuthCooldown{30};

// Keeps a module in the recoveries in flight until the recovery ends, however it ends.
struct InFlight {
    QPointer<WsHub> hub;
    QSet<QString>* set;
    QString mid;
    ~InFlight() {
        if (hub) set->remove(mid);
    }
};

}  // namespace detail_ws_hub_local_auth

bool WsHub::_isCurrentLocalGeneration(const QString& mid, qint64 generation, const QString& ip) const {
    const std::shared_ptr<_LocalClient> client = _localClientFor(mid);
    return client && client->generation == generation && client->ip == ip;
}

bool WsHub::_hasIdentityLeaseLocked(const QString& mid, const QString& ip) const {
    const std::optional<_LocalIpLease> lease = _actionableLeaseForIpLocked(ip);
    return lease && lease->mid == mid && lease->source == _LocalIpLeaseSource::identity;
}

bool WsHub::_explicitLocalAuthWindowOpen(const QString& mid, const QString& ip) const {
    const auto prompt = explicitLocalAuthPrompts.constFind(mid);
    return prompt != explicitLocalAuthPrompts.constEnd() && prompt->ip == ip && prompt->expiresAt > Clock::I().now();
}

_LocalAuthDecision WsHub::_localAuthDecisionLocked(const QString& mid, const QString& ip) const {
    const QString key = _normalizeMid(mid);
    const std::optional<WsListEntry> entry = devices_.value(key);
    const std::shared_ptr<_LocalClient> client = _localClientFor(key);
    if (!entry || !client || client->ip != ip) return {false, false};
    const std::optional<_LocalIpLease> lease = _actionableLeaseForIpLocked(ip);
    const bool identity = _hasIdentityLeaseLocked(key, ip);
    const bool mdns = (lease && lease->mid == key && lease->source == _LocalIpLeaseSource::mdns) ||
                      (entry->ip == ip && entry->lastMdnsSeen && _isFreshEvidence(*entry->lastMdnsSeen));
    const bool explicitRetry = _explicitLocalAuthWindowOpen(key, ip);
    // A sighting alone names the module but does not prove it: the user decides whether to type the
    // password there, and the saved one stays home.
    return {identity || explicitRetry, explicitRetry || (mdns && !identity)};
}

std::optional<QString> WsHub::_localAuthDeviceName(const QString& mid) const {
    const std::optional<WsListEntry> entry = devices_.value(_normalizeMid(mid));
    if (!entry || !entry->config || !entry->config->nodeName) return std::nullopt;
    const QString name = entry->config->nodeName->trimmed();
    if (name.isEmpty()) return std::nullopt;
    return name;
}

LocalAuthService* WsHub::_availableLocalAuthService() const { return Registry::tryFind<LocalAuthService>(); }

Task<> WsHub::_handleLocalWebSocketError(std::exception_ptr error, qint64 generation, QString ip, QString mid) {
    using namespace detail_ws_hub_local_auth;
    if (!isLocalWebSocketAuthError(error) || !_isCurrentLocalGeneration(mid, generation, ip)) co_return;
    QPointer<WsHub> self(this);
    _LocalAuthDecision decision{false, false};
    Task<> step = _serializeLocalMutation([this, &decision, &mid, &ip, generation]() -> Task<> {
        if (!_isCurrentLocalGeneration(mid, generation, ip)) co_return;
        _pruneExpiredLocalIpLeasesLocked();
        decision = _localAuthDecisionLocked(mid, ip);
    });
    co_await std::move(step);
    if (!self) co_return;
    if (!decision.mayRefreshSaved && !decision.mayPrompt) {
        LogA::d(QStringLiteral("[WS] skipping local auth recovery without current MID evidence for %1 @ %2").arg(mid, ip));
        co_return;
    }
    const QString key = _normalizeMid(mid);
    if (localAuthRecoveryInFlight.contains(key)) co_return;
    const auto cooldown = localAuthCooldownUntil.constFind(ip);
    if (cooldown != localAuthCooldownUntil.constEnd() && *cooldown > Clock::I().now()) co_return;
    localAuthRecoveryInFlight.insert(key);
    const InFlight inFlight{self, &localAuthRecoveryInFlight, key};
    if (!_availableLocalAuthService()) co_return;
    Task<bool> recovery = _recoverLocalAuth(key, ip, decision);
    const bool ok = co_await std::move(recovery);
    if (!self) co_return;
    if (!ok) {
        localAuthCooldownUntil.insert(ip, Clock::I().now() + kLocalAuthCooldown);
        co_return;
    }
    localAuthCooldownUntil.remove(ip);
    bool marked = false;
    Task<> step2 = _serializeLocalMutation([this, &marked, &key, &ip, generation]() -> Task<> {
        if (!_isCurrentLocalGeneration(key, generation, ip)) co_return;
        const std::optional<WsListEntry> entry = devices_.value(key);
        if (!entry || entry->show != true) co_return;
        const std::optional<_LocalRouteCandidate> route = _resolveLocalRouteLocked(*entry);
        if (!route || route->ip.isEmpty() || route->ip != ip || _conflictingRouteOwnerLocked(key, *route)) co_return;
        localCredentialChangedMids.insert(key);
        marked = true;
    });
    co_await std::move(step2);
    if (self && marked) co_await _reconcile();
}

Task<bool> WsHub::_recoverLocalAuth(QString mid, QString ip, _LocalAuthDecision decision) {
    QPointer<WsHub> self(this);
    LocalAuthService& auth = LocalAuthService::I();  // registered for the life of the app
    bool ok = false;
    std::exception_ptr failure;
    try {
        if (decision.mayRefreshSaved) {
            Task<bool> saved = auth.refreshTokenFromSavedPassword(ip, mid, false);
            ok = co_await std::move(saved);
        }
        if (!ok && decision.mayPrompt && self) {
            explicitLocalAuthPrompts.remove(mid);  // used up
            Task<bool> dialog = auth._passwordDialog(ip, mid, _localAuthDeviceName(mid));
            ok = co_await std::move(dialog);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        LogA::w(QStringLiteral("[WS] local auth recovery failed for %1 @ %2 (%3)").arg(mid, ip, connectionErrorKind(failure)));
        ok = false;
    }
    co_return ok;
}
