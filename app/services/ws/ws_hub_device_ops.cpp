// The device list's operations that screens call: accepting, refusing or hiding a found module,
// adding one by a typed address, moving a known module to a typed address, re-reading a module's
// configuration over its verified link, and the user's explicit retry of a local link. Each ends,
// after changing an entry, with a save of the list and usually a reconcile of the local links.

#include "services/ws/ws_hub.h"

#include "services/module_http_client.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"

#include <QPointer>

#include <chrono>
#include <functional>

namespace detail_ws_hub_device_ops {

constexpr std::chrono::seconds kExplicitPromptWindow{20};
constexpr std::chrono::seconds kUnavailableNoticeTime{5};

// The configuration's module id in the hub's form; empty when it has none.
QString configMid(const std::optional<ConfigM>& config) {
    if (!config || !config->mid) return QString();
    return WsHub::_normalizeMid(config->mid->trimmed());
}

}  // namespace detail_ws_hub_device_ops

using namespace detail_ws_hub_device_ops;

Task<> WsHub::setShow(QString mid, std::optional<bool> show) {
    if (!_setShowOf(mid, show)) co_return;
    QPointer<WsHub> self(this);
    co_await _saveDevicesToStorage();
    if (!self) co_return;
    co_await _reconcile();
}

Task<> WsHub::setShowAndReconcile(QString mid, std::optional<bool> show) {
    if (!_setShowOf(mid, show)) co_return;
    QPointer<WsHub> self(this);
    co_await _saveDevicesToStorage();
    if (!self) co_return;
    // Accepting a module also revives local linking after it was closed.
    if (show == true) _enableLocalConnections();
    co_await _reconcile();
}

bool WsHub::_setShowOf(const QString& mid, std::optional<bool> show) {
    const std::optional<WsListEntry> entry = devices_.value(_normalizeMid(mid));
    if (!entry) return false;
    WsListEntry::Changes changes;
    changes.show = show;
    _putEntry(entry->copyWith(Clock::I().now(), changes));
    return true;
}

Task<bool> WsHub::addManualByIp(QString typed) {
    QPointer<WsHub> self(this);
    const std::optional<QString> ip = moduleIpv4(typed);
    std::optional<ConfigM> config;
    if (ip) config = co_await _probeConfigByIp(*ip);
    if (!self) co_return false;
    const QString mid = configMid(config);
    if (!ip || mid.isEmpty()) {
        AppNotice::error(tr("Configuration is not available from %1").arg(typed.trimmed()), kUnavailableNoticeTime);
        co_return false;
    }
    const Instant now = Clock::I().now();
    WsListEntry entry;
    if (const std::optional<WsListEntry> old = devices_.value(mid)) {
        WsListEntry::Changes changes;
        changes.detection = Detection::manualIp;
        changes.ip = *ip;
        changes.manualIp = *ip;
        // An undecided entry becomes shown; a hidden one stays hidden.
        changes.show = old->show.has_value() ? old->show : std::optional<bool>(true);
        changes.config = *config;
        changes.configUpdatedAt = now;
        entry = old->copyWith(now, changes);
    } else {
        entry.mid = mid;
        entry.ip = *ip;
        entry.manualIp = *ip;
        entry.detection = Detection::manualIp;
        entry.show = true;
        entry.firstSeen = now;
        entry.lastUpdated = now;
        entry.config = *config;
        entry.configUpdatedAt = now;
    }
    _putEntry(entry);
    co_await _saveDevicesToStorage();
    if (!self) co_return false;
    co_await _reconcile();
    co_return true;
}

Task<bool> WsHub::validateAndSetManualIp(QString givenMid, QString typed) {
    QPointer<WsHub> self(this);
    const std::optional<QString> ip = moduleIpv4(typed);
    std::optional<ConfigM> config;
    if (ip) config = co_await _probeConfigByIp(*ip);
    if (!self) co_return false;
    const QString answered = configMid(config);
    if (!ip || answered.isEmpty()) {
        Snackbars::error(tr("No configuration received from %1").arg(typed.trimmed()));
        co_return false;
    }
    // Both sides in the hub's form: "ivra-AB12" and "AB12" name the same module.
    const QString mid = _normalizeMid(givenMid.trimmed());
    if (answered != mid) {
        Snackbars::error(tr("The new IP belongs to another device (%1)").arg(answered));
        co_return false;
    }
    const std::optional<WsListEntry> old = devices_.value(mid);
    if (!old) co_return false;
    WsListEntry::Changes changes;
    changes.detection = Detection::manualIp;
    changes.ip = *ip;
    changes.manualIp = *ip;
    const WsListEntry moved = _withReadConfig(*old, *config);
    _putEntry(moved.copyWith(moved.lastUpdated, changes));
    co_await _saveDevicesToStorage();
    if (!self) co_return true;
    _enableLocalConnections();
    co_await _reconcile();
    co_return true;
}

Task<> WsHub::refreshConfigFor(QString givenMid) {
    QPointer<WsHub> self(this);
    const QString mid = _normalizeMid(givenMid);
    const std::optional<QString> ip = verifiedLocalIpFor(mid);
    if (!devices_.contains(mid) || !ip) co_return;
    const std::optional<ConfigM> config = co_await _probeConfigByIp(*ip);
    if (!self) co_return;
    const QString answered = configMid(config);
    if (answered.isEmpty()) co_return;
    if (answered != mid) {
        Snackbars::error(tr("IP %1 belongs to another device (%2)").arg(*ip, answered));
        co_return;
    }
    const std::optional<WsListEntry> entry = devices_.value(mid);
    if (!entry) co_return;
    _putEntry(_withReadConfig(*entry, *config));
    co_await _saveDevicesToStorage();
}

Task<> WsHub::retryLocalConnection(QString givenMid) {
    QPointer<WsHub> self(this);
    const QString mid = _normalizeMid(givenMid);
    if (!devices_.contains(mid)) co_return;
    _enableLocalConnections();
    co_await _refreshLocalNetworkTopology();
    if (!self) co_return;
    std::function<Task<>()> reset = [this, mid] { return _resetLocalRetryBackoffsLocked(QStringList{mid}); };
    co_await _serializeLocalMutation(std::move(reset));
    if (!self) co_return;
    std::function<Task<>()> arm = [this, mid] { return _armExplicitRetryStep(mid); };
    co_await _serializeLocalMutation(std::move(arm));
    if (!self) co_return;
    if (const std::shared_ptr<_LocalClient> client = _localClientFor(mid); client && client->ws) client->ws->nudgeConnection(true);
    co_await _reconcile();
    if (!self) co_return;
    detach(_explicitRetryScan(), "WsHub::_explicitRetryScan");
}

// With a route candidate: when another module holds a live lease on its address the route is
// withheld; otherwise the password prompt window opens at that address for 20 s.
void WsHub::_armExplicitRetryLocked(const QString& mid) {
    const std::optional<WsListEntry> entry = devices_.value(mid);
    if (!entry) return;
    const std::optional<_LocalRouteCandidate> candidate = _resolveLocalRouteLocked(*entry);
    if (!candidate) return;
    if (const std::optional<_LocalIpLease> owner = _conflictingRouteOwnerLocked(mid, *candidate)) {
        _setLocalRouteSuppressionLocked(mid, *candidate, *owner);
        return;
    }
    _clearLocalRouteSuppressionLocked(mid);
    localAuthCooldownUntil.remove(candidate->ip);
    explicitLocalAuthPrompts.insert(mid, _ExplicitLocalAuthPrompt{candidate->ip, Clock::I().now() + kExplicitPromptWindow});
}

Task<> WsHub::_armExplicitRetryStep(QString mid) {
    _armExplicitRetryLocked(mid);
    co_return;
}

Task<> WsHub::_explicitRetryScan() {
    try {
        co_await triggerMdnsScan();
    } catch (...) {
        LogA::w(QStringLiteral("[WS] explicit-retry mDNS scan failed (") + describeError(std::current_exception()).typeName + QStringLiteral(")"));
    }
}
