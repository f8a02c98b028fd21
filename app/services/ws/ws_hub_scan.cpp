// The hub's LAN discovery: a scan every 10 s while the app is in the foreground and scanning is
// switched on, each sighting turned into an address lease and a device-list entry, and a
// configuration probe, under a back-off per address, for a found module whose configuration is
// still unknown. Every scan carries the generation it started in: once scanning is switched off or
// restarted, an older scan changes nothing.

#include "services/ws/ws_hub.h"

#include "app_lifecycle.h"
#include "daos/app_state_dao.h"
#include "models/app_state.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "services/communication_service.h"
#include "services/jrpc.h"
#include "services/mdns_service.h"
#include "services/module_http_client.h"
#include "services/storage_service.h"
#include "services/ws/config_fetch_backoff.h"
#include "services/ws/local_network_topology.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <algorithm>
#include <functional>

namespace detail_ws_hub_scan {


}  // namespace detail_ws_hub_scan

using namespace detail_ws_hub_scan;

// ---- the switch and the timer ------------------------------------------------------------------

Task<bool> WsHub::isMdnsEnabled() {
    // Scanning counts as on unless the stored value is exactly false: without a storage service,
    // with no saved value, or with a value of another kind, the answer is true.
    StorageService* storage = _storage();
    if (!storage) co_return true;
    co_await storage->box(kBox);
    co_return storage->readOr(kBox, kMdnsEnabledKey, Json(true)) != Json(false);
}

Task<> WsHub::setMdnsEnabled(bool enabled) {
    // The hub may be destroyed while a co_await is suspended. The QPointer then turns null, so it
    // is tested after each await before a member is touched.
    QPointer<WsHub> self(this);
    if (StorageService* storage = _storage()) {
        // The setting is saved before anything starts, because _runMdnsScan reads it again and
        // would end at once on an old false.
        co_await storage->box(kBox);
        co_await storage->write(kBox, kMdnsEnabledKey, Json(enabled));
    }
    if (!self) co_return;
    if (!enabled) {
        _invalidateMdnsScan();
        co_return;
    }
    _enableLocalConnections();
    _enableMdnsScanning();
    // Read after _enableMdnsScanning, which may raise the generation. Read earlier, the number
    // could already be outdated and the timer would never start.
    const qint64 generation = mdnsGeneration;
    co_await _scanMdnsOnce();
    if (!self || !_mdnsScanCurrent(generation)) co_return;
    // The timer starts after the first scan has ended, so the first interval counts from that end.
    // If scanning was switched off meanwhile, the check above keeps the timer from starting.
    _restartMdnsTimer();
}

Task<> WsHub::ensureLocalScanning() {
    QPointer<WsHub> self(this);
    const bool enabled = co_await isMdnsEnabled();
    if (!self || !enabled) co_return;
    _enableMdnsScanning();
    // With a timer already running, the call leaves its rhythm alone and starts no extra scan.
    if (mdnsTimer) co_return;
    const qint64 generation = mdnsGeneration;
    co_await _scanMdnsOnce();
    // A scan switched off meanwhile, or a timer started by another caller, stays as it is.
    if (!self || mdnsTimer || !_mdnsScanCurrent(generation)) co_return;
    _restartMdnsTimer();
}

void WsHub::_restartMdnsTimer() {
    // The old timer is cancelled before it is replaced, so two timers never scan side by side. A
    // tick only starts the scan and does not wait for it.
    if (mdnsTimer) mdnsTimer->cancel();
    mdnsTimer = Clock::I().every(mdnsScanInterval, this, [this] { detach(_scanMdnsOnce(), "WsHub::_scanMdnsOnce"); });
}

Task<> WsHub::triggerMdnsScan() {
    QPointer<WsHub> self(this);
    const bool enabled = co_await isMdnsEnabled();
    // Both the saved setting and the running switch must be on. Unlike ensureLocalScanning, this
    // does not switch scanning on itself.
    if (!self || !enabled || !mdnsScanningEnabled) co_return;
    LogA::i(QStringLiteral("Triggering immediate mDNS scan"));
    co_await _scanMdnsOnce();
}

void WsHub::_enableMdnsScanning() {
    // The generation rises only on the step from off to on, so enabling twice does not outdate a
    // scan that is already running.
    if (mdnsScanningEnabled) return;
    mdnsScanningEnabled = true;
    ++mdnsGeneration;
}

void WsHub::_invalidateMdnsScan() {
    // The number rises before stop(), so a scan woken by the stop already finds itself outdated.
    // Example: a scan starts in generation 1, switching off makes it 2 and switching on again
    // makes it 3; the old scan compares 1 with 3 and ends, although the switch is on again.
    ++mdnsGeneration;
    mdnsScanInFlight.forget();
    if (mdnsScanStop) mdnsScanStop->stop();
    mdnsScanStop.reset();
    mdnsScanningEnabled = false;
    if (mdnsTimer) mdnsTimer->cancel();
    mdnsTimer.reset();
}

bool WsHub::_mdnsScanCurrent(qint64 generation) const { return mdnsScanningEnabled && mdnsGeneration == generation; }

// ---- one scan ----------------------------------------------------------------------------------

Task<> WsHub::_scanMdnsOnce() {
    if (!mdnsScanningEnabled) co_return;
    // The generation is fixed when the scan is requested and handed in, so the scan can tell later
    // whether it still belongs to the current switch-on.
    const qint64 generation = mdnsGeneration;
    Task<> scanning = mdnsScanInFlight.run([this, generation] { return _runMdnsScan(generation); });
    co_await std::move(scanning);
}

Task<> WsHub::_runMdnsScan(qint64 generation) {
    QPointer<WsHub> self(this);
    const bool enabled = co_await isMdnsEnabled();
    // The timer keeps ticking in the background; such a tick ends here. The saved setting is read
    // afresh on each scan, so a changed value counts even while the timer runs.
    if (!self || !enabled || !appInForeground() || !_mdnsScanCurrent(generation)) co_return;
    // Only a value equal to true blocks the scan; without a registered AppStateDao the scan goes
    // on.
    if (const AppStateDao* state = Registry::tryFind<AppStateDao>(); state && state->get().disable_local == true) co_return;
    co_await _refreshLocalNetworkTopology();
    if (!self || !_mdnsScanCurrent(generation)) co_return;

    // Taken only after the exits above, so a tick in the background does not use up the one
    // visible report. It is cleared even when this scan succeeds, so later failures are only
    // logged.
    const bool report = std::exchange(reportNextScanError, false);
    QList<MDNSClient> clients;
    std::exception_ptr failure;
    auto stop = std::make_shared<MdnsScanStop>();
    // The hub shares the stop handle so that _invalidateMdnsScan can end the scan from outside.
    // The local copy keeps it alive after the hub has dropped its own.
    mdnsScanStop = stop;
    try {
        clients = co_await MDNS_Service::scan_clients(stop);
    } catch (...) {
        // The error is kept instead of handled here, so that the check below comes first: a scan
        // that was switched off neither logs nor shows its failure.
        failure = std::current_exception();
    }
    if (!self || !_mdnsScanCurrent(generation)) co_return;
    // Only this scan's own handle is cleared; one put there by another scan stays usable.
    if (mdnsScanStop == stop) mdnsScanStop.reset();
    if (failure) {
        const QString error = describeErrorText(failure);
        // Scans repeat every 10 s: a cause is logged once, and shown only by the first scan after start-up or sign-in.
        if (!scanErrorsLogged.contains(error)) {
            scanErrorsLogged.insert(error);
            LogA::e(QStringLiteral("Network scan error: ") + error);
        }
        if (report) AppNotice::error(tr("Network scan error: %1").arg(error), std::chrono::seconds(10));
    }
    // A failed scan arrives here with an empty list. It adds no sighting, but the list is still
    // saved and _reconcile still runs.
    co_await _applyMdnsClients(generation, clients);
}

Task<> WsHub::_applyMdnsClients(qint64 generation, QList<MDNSClient> clients) {
    QPointer<WsHub> self(this);
    if (!_mdnsScanCurrent(generation)) co_return;
    QStringList seen;
    for (const MDNSClient& client : clients) {
        const QString mid = client.mid();
        _upsertFromMdns(client.ip, mid);
        seen.append(mid);
    }
    // The upserts replace the device list and start detached coroutines, so the generation is
    // checked again before connections are touched.
    if (!_mdnsScanCurrent(generation)) co_return;
    // Shared pointers keep these clients alive across the await below.
    QList<std::shared_ptr<_LocalClient>> nudged;
    for (const QString& mid : std::as_const(seen))
        if (const std::shared_ptr<_LocalClient> local = _localClientFor(mid); local && local->ws) nudged.append(local);
    std::function<Task<>()> reset = [this, seen] { return _resetLocalRetryBackoffsLocked(seen); };
    // The back-offs are cleared before the nudge, and through the mutation chain, so the reset
    // does not interleave with other steps that change local state.
    co_await _serializeLocalMutation(std::move(reset));
    if (!self || !_mdnsScanCurrent(generation)) co_return;
    for (const std::shared_ptr<_LocalClient>& local : std::as_const(nudged)) local->ws->nudgeConnection(true);
    co_await _saveDevicesToStorage();
    if (!self || !_mdnsScanCurrent(generation)) co_return;
    co_await _reconcile(generation);
}

// Drops the local retry back-offs and waiting retries of the modules, as one step of the local
// mutation chain (the caller is on it); the modules whose retry was cancelled publish their state.
Task<> WsHub::_resetLocalRetryBackoffsLocked(QStringList mids) {
    QStringList cancelled;
    for (const QString& given : std::as_const(mids)) {
        const QString mid = _normalizeMid(given);
        localPreparationBackoffs.remove(mid);
        const auto timer = localRetryTimers.find(mid);
        // Without a waiting retry, dropping the back-off is enough, and the module's state is not
        // published.
        if (timer == localRetryTimers.end()) continue;
        timer->cancel();
        localRetryTimers.erase(timer);
        // The preparation entry goes together with its cancelled timer, since that retry will no
        // longer run.
        localPreparations.remove(mid);
        cancelled.append(mid);
    }
    // Published only after the loop, when the records of all given modules are already cleared.
    for (const QString& mid : std::as_const(cancelled)) _publishLocalConnectivityIfChanged(mid);
    // Nothing here suspends; co_return makes the function a coroutine, so that it can return the
    // Task<> which the mutation chain takes.
    co_return;
}

void WsHub::_upsertFromMdns(const QString& givenIp, const QString& givenMid) {
    // One instant serves both the lease and the entry, so the two agree on when the module was
    // seen.
    const Instant now = Clock::I().now();
    const QString mid = _normalizeMid(givenMid);
    // Only an IPv4 literal is an address that may later enter a URL.
    const std::optional<QString> ip = moduleIpv4(givenIp.trimmed());
    if (!ip || mid.trimmed().isEmpty()) return;
    detach(_recordMdnsLease(*ip, mid, now), "WsHub::_recordMdnsLease");
    const std::optional<WsListEntry> old = devices_.value(mid);
    WsListEntry entry;
    // A new entry leaves "show" unset, which means that it is not yet decided whether the module
    // is accepted.
    if (!old) {
        entry.mid = mid;
        entry.ip = *ip;
        entry.detection = Detection::mdns;
        entry.firstSeen = now;
        entry.lastUpdated = now;
        entry.lastMdnsSeen = now;
    } else {
        WsListEntry::Changes changes;
        // Example: an entry typed at address A and now seen at address B gets B as its last
        // address and keeps A as its typed one. Its detection is not among the changes, so it
        // stays a typed entry.
        changes.ip = *ip;
        // A typed address, or the address of an entry added by address, survives the sighting.
        changes.manualIp = old->configuredManualIp();
        changes.lastMdnsSeen = now;
        entry = old->copyWith(now, changes);
    }
    _putEntry(entry);
    // Each sighting of a module without a configuration asks again; _maybeFetchConfig decides
    // whether a probe is really due.
    if (!entry.config) detach(_maybeFetchConfig(mid, *ip), "WsHub::_maybeFetchConfig");
}

Task<> WsHub::_recordMdnsLease(QString ip, QString mid, Instant observedAt) {
    // The step is a plain function that starts a member coroutine: a coroutine lambda's captures
    // would have to outlive every suspension of its body.
    std::function<Task<>()> step = [this, ip, mid, observedAt] { return _recordMdnsLeaseLocked(ip, mid, observedAt); };
    co_await _serializeLocalMutation(std::move(step));
}

Task<> WsHub::_recordMdnsLeaseLocked(QString ip, QString mid, Instant observedAt) {
    // The lease carries the time of the sighting, not the later time at which the chain reached
    // this step.
    _recordLocalIpLeaseLocked(ip, mid, _LocalIpLeaseSource::mdns, observedAt);
    co_return;
}

// ---- configuration probes ----------------------------------------------------------------------

Task<std::optional<ConfigM>> WsHub::_probeConfigByIp(QString ip) {
    try {
        // A host text never enters a URL: anything but an IPv4 literal is refused before sending.
        if (!moduleIpv4(ip)) throw InvalidArgumentError(("not an IPv4 address: " + ip).toStdString());
        SendOptions options;
        options.local_method = LocalComMethodSelector::rest;
        // The probe follows a sighting and not a user's action, so prompts are switched off.
        options.prompt_local_auth = false;
        options.prompt_connection_errors = false;
        const std::optional<Json> reply = co_await CommunicationService::send_v2(JRPC::config_get(), true, false, ip, std::move(options));
        if (!reply) co_return std::nullopt;
        // A reply without "params" is passed on as null JSON. An exception, like a missing reply,
        // ends as none, so the caller handles both as a failed probe.
        const Json params = reply->is_object() && reply->contains("params") ? (*reply)["params"] : Json();
        co_return ConfigM::fromMap2(params);
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("probe config_get failed @ ") + ip + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

Task<> WsHub::_maybeFetchConfig(QString mid, QString ip) {
    const Instant now = Clock::I().now();
    const std::optional<WsListEntry> entry = devices_.value(mid);
    // No suspension lies between this test and the insert below, so two sightings in quick
    // succession cannot both start a probe for one module.
    if (configFetchesInFlight.contains(mid) || !entry || entry->config || !configFetchAllows(configFetchBackoff, mid, ip, now)) co_return;
    QPointer<WsHub> self(this);
    configFetchesInFlight.insert(mid);
    try {
        const std::optional<ConfigM> config = co_await _probeConfigByIp(ip);
        if (!self) co_return;
        const QString configMid = config && config->mid ? _normalizeMid(*config->mid) : QString();
        // The address may meanwhile belong to another module, so the configuration is accepted
        // only if it names the announced id. One without an id counts as a failure too.
        if (config && !configMid.isEmpty() && configMid == mid) {
            configFetchRecordSuccess(configFetchBackoff, mid);
            // The entry is read again because it may have changed or been removed during the
            // probe; writing back the earlier copy would undo such changes.
            if (const std::optional<WsListEntry> current = devices_.value(mid)) {
                _putEntry(_withReadConfig(*current, *config));
                co_await _saveDevicesToStorage();
            }
        } else {
            if (!configMid.isEmpty())
                LogA::e(QStringLiteral("Config MID mismatch mdns=") + mid + QStringLiteral(" config=") + configMid + QStringLiteral(" @ ") + ip);
            // The clock is read again, so the back-off counts from the end of the probe and not
            // from its start.
            configFetchRecordFailure(configFetchBackoff, mid, ip, Clock::I().now());
        }
    } catch (const std::exception& e) {
        if (self) {
            LogA::e(QStringLiteral("mdns config fetch failed for ") + mid + QStringLiteral(" @ ") + ip + QStringLiteral(": ") +
                    QString::fromUtf8(e.what()));
            configFetchRecordFailure(configFetchBackoff, mid, ip, Clock::I().now());
        }
    }
    // Success and failure both come through here; a mark left behind would block later probes of
    // this module.
    if (self) configFetchesInFlight.remove(mid);
}

void WsHub::_putEntry(const WsListEntry& entry) {
    // The change is made on a copy and handed over whole, so that _setDevices receives the
    // complete new list.
    WsDeviceList devices = devices_;
    devices.insert(entry);
    _setDevices(std::move(devices));
}

WsListEntry WsHub::_withReadConfig(const WsListEntry& entry, const ConfigM& config) {
    const Instant now = Clock::I().now();
    WsListEntry::Changes changes;
    changes.config = config;
    changes.configUpdatedAt = now;
    return entry.copyWith(now, changes);
}

// ---- topology ----------------------------------------------------------------------------------

Task<> WsHub::_refreshLocalNetworkTopology() {
    Task<> refreshing = topologyRefresh.run([this]() -> Task<> { return _fetchLocalNetworkTopology(); });
    co_await std::move(refreshing);
}

Task<> WsHub::_fetchLocalNetworkTopology() {
    QPointer<WsHub> self(this);
    // A provider set on the hub takes precedence over the system's own. The local copy stays valid
    // if the hub goes away during the await.
    const TopologyProvider provider = topologyProvider ? topologyProvider : TopologyProvider(&LocalNetworkTopologyService::current);
    const LocalNetworkTopology topology = co_await provider();
    if (self) localNetworkTopology = topology;
}
