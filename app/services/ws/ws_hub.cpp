/*
 * Starts, resumes, clears and resets the hub, and answers the queries about its local links. A
 * start reads the stored device list first, then brings up the cloud socket and the local links,
 * scans the LAN and reconciles again with what the scan found. Routed packets share batched runs
 * of one callback. Nearly all of this is coroutines on one event loop, so members can change, or
 * the hub can be destroyed, at an await; a QPointer to the hub is checked before members are used
 * again. Local-link changes made here are queued on the mutation chain.
 */
#include "services/ws/ws_hub.h"

#include "db/idb.h"
#include "platform/errors.h"
#include "platform/json.h"
#include "platform/registry.h"
#include "services/account_module_cache.h"
#include "services/demo_mode_service.h"
#include "services/mdns_service.h"
#include "services/rpc_remote_service.h"
#include "services/storage_service.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace detail_ws_hub {

QString flagText(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace detail_ws_hub

// ---- records -----------------------------------------------------------------------------------

QString phoneDirectConnectionStateText(PhoneDirectConnectionState state) {
    // There is no default case, so a compiler can warn about a new enumerator; the return after
    // the switch also covers values outside the enum.
    switch (state) {
    case PhoneDirectConnectionState::connected: return QStringLiteral("PhoneDirectConnectionState.connected");
    case PhoneDirectConnectionState::reconnecting: return QStringLiteral("PhoneDirectConnectionState.reconnecting");
    case PhoneDirectConnectionState::unavailable: break;
    }
    return QStringLiteral("PhoneDirectConnectionState.unavailable");
}

QString localIpLeaseSourceText(_LocalIpLeaseSource source) {
    return source == _LocalIpLeaseSource::identity ? QStringLiteral("_LocalIpLeaseSource.identity")
                                                   : QStringLiteral("_LocalIpLeaseSource.mdns");
}

QString localRouteSourceText(_LocalRouteSource source) {
    switch (source) {
    case _LocalRouteSource::identity: return QStringLiteral("_LocalRouteSource.identity");
    case _LocalRouteSource::mdns: return QStringLiteral("_LocalRouteSource.mdns");
    case _LocalRouteSource::manual: return QStringLiteral("_LocalRouteSource.manual");
    case _LocalRouteSource::lastKnown: break;
    }
    return QStringLiteral("_LocalRouteSource.lastKnown");
}

QString _LocalClient::mid() const { return WsHub::_normalizeMid(id); }

QString _LocalClient::toString() const {
    return QStringLiteral("_LocalClient{ip:%1, id:%2, generation:%3, ws:%4}")
        .arg(ip, id)
        .arg(generation)
        .arg(wsReconnectStatusName(status()));
}

// ---- construction ------------------------------------------------------------------------------

WsHub::WsHub(QObject* parent) : QObject(parent) {}

// Timers and the scan are stopped before the cloud socket is deleted, and the socket is deleted
// directly rather than with deleteLater, so it is gone before the members it might call back into.
WsHub::~WsHub() {
    // Not inside a socket callback here: the sockets can go at once, without their callbacks.
    if (mdnsTimer) mdnsTimer->cancel();
    if (mdnsScanStop) mdnsScanStop->stop();
    if (localLeaseExpiryTimer) localLeaseExpiryTimer->cancel();
    for (ClockTimer& timer : localRetryTimers) timer.cancel();
    delete backendSocket.data();
    // The packets waiting for their after-packet run end with the hub.
    if (pendingRun_) pendingRun_->failLater(std::make_exception_ptr(Cancelled()));
}

WsHub& WsHub::I() { return Registry::find<WsHub>(); }

// Removes the first match wherever it stands: "ivra-ab12" becomes "ab12", and 5 is the length of
// "ivra-". A doubled prefix loses only one copy per call, so "ivra-ivra-ab12" still gives
// "ivra-ab12".
QString WsHub::_normalizeMid(const QString& mid) {
    QString normalized = mid;
    const qsizetype at = normalized.indexOf(QLatin1String("ivra-"));
    if (at >= 0) normalized.remove(at, 5);
    return normalized;
}

// May be null; the callers here then skip the store or fall back to a default.
StorageService* WsHub::_storage() { return Registry::tryFind<StorageService>(); }

// ---- life cycle --------------------------------------------------------------------------------

void WsHub::_enableLocalConnections() {
    // Repeated starts return here and leave the generation number alone; it moves only when links
    // were really off.
    if (localLinksEnabled) return;
    localLinksEnabled = true;
    ++localGeneration;
}

Task<> WsHub::init(OnPacket packetCallback) {
    setOnPacket(std::move(packetCallback));
    Task<> started = start();
    co_await std::move(started);
}

void WsHub::setOnPacket(OnPacket packetCallback) { onPacket = std::move(packetCallback); }

// The hook holds a QPointer, so it may outlive the hub. It does not copy the callback: the one in
// place when a run begins is used, even if it was set after the packet was routed.
WsHub::OnPacket WsHub::_packetHook() {
    if (!onPacket) return {};
    QPointer<WsHub> self(this);
    return [self] { return _afterPacketsOfFrame(self); };
}

// A burst of pushes (hundreds of modules several times a second) would otherwise rebuild the module
// list and fire the refresh signal once per packet; their writes already share a transaction per turn.
// One run at a time, and one waiting: every packet routed while a run waits joins it, and a packet
// routed while a run goes on waits for the next one, which then takes the writes of all of them.
Task<> WsHub::_afterPacketsOfFrame(QPointer<WsHub> hub) {
    if (!hub) co_return;
    std::shared_ptr<Completion<>> run = hub->pendingRun_;
    if (!run) {
        run = std::make_shared<Completion<>>(Completion<>::Wake::inBudget);
        hub->pendingRun_ = run;
        // While a run goes on, the new completion only waits here; _runAfterPackets starts it when
        // the current run ends.
        if (!hub->afterPacketsRunning_) _startAfterPackets(hub);
    }
    // The wait shares ownership of the completion and touches no hub member, so it stays valid if
    // the hub goes meanwhile.
    co_await Completion<>::wait(std::move(run));
}

void WsHub::_startAfterPackets(QPointer<WsHub> hub) {
    // On the next turn: the packets read in this one join the run.
    QTimer::singleShot(0, QCoreApplication::instance(), [hub] {
        if (!hub || hub->afterPacketsRunning_) return;
        // Emptied before the callback starts, so a later packet cannot join a run that may have
        // missed its writes. Packets A and B of one turn share run 1; C, routed during run 1,
        // finds no pending run and creates run 2.
        std::shared_ptr<Completion<>> run = std::exchange(hub->pendingRun_, nullptr);
        if (!run) return;
        hub->afterPacketsRunning_ = true;
        detach(_runAfterPackets(hub, hub->onPacket, std::move(run)), "WsHub after packets");
    });
}

// The callback is taken by value so that replacing onPacket during the await cannot destroy the
// function being run. A failure goes to the packets waiting for this run, and the next run still
// starts.
Task<> WsHub::_runAfterPackets(QPointer<WsHub> hub, OnPacket callback, std::shared_ptr<Completion<>> run) {
    try {
        if (callback) co_await callback();
        run->succeed();
    } catch (...) {
        run->fail(std::current_exception());
    }
    // The waiters have their result by now, whether or not the hub still exists; only the
    // bookkeeping needs it.
    if (!hub) co_return;
    hub->afterPacketsRunning_ = false;
    if (hub->pendingRun_) _startAfterPackets(hub);
}

Task<> WsHub::start() {
    using namespace detail_ws_hub;
    const DemoModeService* demo = Registry::tryFind<DemoModeService>();
    LogA::i(QStringLiteral("WsHub.init: starting, _initialized=") + flagText(_initialized) + QStringLiteral(", mode=") +
            appModeName(demo ? demo->appMode() : AppMode::normal));
    // Comes before the _initialized check because closeLocal switches links off without clearing
    // that flag, and a later start must switch them on again.
    _enableLocalConnections();
    if (_initialized) {
        LogA::i(QStringLiteral("WsHub.init: already initialized, ensuring backend connection..."));
        co_await ensureBackendConnected();
        co_await ensureLocalScanning();
        co_await _reconcile();
        co_return;
    }
    // A start that is still running is joined, not begun a second time: a second full start would
    // build a second cloud socket and a second scan timer.
    Task<> joined = initRun_.run([this] { return _fullInit(); });
    co_await std::move(joined);
}

// The whole first start, run through initRun_. The order matters: the stored list and the network
// topology are there before the first reconcile plans from them.
Task<> WsHub::_fullInit() {
    QPointer<WsHub> self(this);
    LogA::i(QStringLiteral("WsHub.init: doing full initialization"));
    co_await loadStored();
    if (!self) co_return;
    co_await _refreshLocalNetworkTopology();
    if (!self) co_return;
    // The cloud connection and the first reconcile run side by side.
    auto backendDone = std::make_shared<Completion<>>();
    // The lambda captures nothing and takes its state as parameters: parameters are moved into the
    // coroutine frame, while captures would die with the temporary closure at the first
    // suspension.
    detach([](Task<> connect, std::shared_ptr<Completion<>> done) -> Task<> {
        try {
            co_await std::move(connect);
        } catch (...) {
            done->fail(std::current_exception());
            co_return;
        }
        done->succeed();
    }(_connectBackend(), backendDone),
           "WsHub::_connectBackend");
    co_await _reconcile();
    // The completion is shared and local, so waiting on it needs no hub; the hub is checked right
    // after.
    co_await Completion<>::wait(backendDone);
    if (!self) co_return;

    const Json enabled = _storage() ? _storage()->readOr(kBox, kMdnsEnabledKey, Json(true)) : Json(true);
    // Only a stored false switches scanning off; a missing setting reads as true.
    if (enabled != Json(false)) {
        reportNextScanError = true;
        _enableMdnsScanning();
        // The first scan is awaited before the 10 s timer is made, so the two do not start
        // together and the reconcile below already sees the first sightings.
        co_await _scanMdnsOnce();
        if (!self) co_return;
        if (mdnsTimer) mdnsTimer->cancel();
        mdnsTimer = Clock::I().every(mdnsScanInterval, this, [this] { detach(_scanMdnsOnce(), "WsHub::_scanMdnsOnce"); });
    } else {
        _invalidateMdnsScan();
    }
    co_await _reconcile();
    if (!self) co_return;
    // Set last: a start that ends early leaves it false, so the next start goes through the full
    // path again and handleAppResumed does nothing until then.
    _initialized = true;
    LogA::i(QStringLiteral("WsHub.init: complete, _initialized=true"));
}

Task<> WsHub::loadStored() {
    if (storedLoaded_) co_return;
    Task<> joined = storedRun_.run([this] { return _loadStored(); });
    co_await std::move(joined);
}

Task<> WsHub::_loadStored() {
    QPointer<WsHub> self(this);
    if (StorageService* storage = _storage()) co_await storage->box(kBox);
    if (!self) co_return;
    co_await _loadDevicesFromStorage();
    co_await _loadLocalActorAssertions();
    // Set only after both reads, so a load that failed or was cut short is tried again by the next
    // call.
    if (self) storedLoaded_ = true;
}

Task<> WsHub::_loadDevicesFromStorage() {
    StorageService* storage = _storage();
    if (!storage) co_return;
    Json stored;
    try {
        stored = storage->readOr(kBox, kDevicesKey, Json());
        // The list is accepted both as a JSON array and as a string holding the array's JSON text.
        if (stored.is_string()) stored = parseJson(QByteArray::fromStdString(stored.get<std::string>()));
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("Failed to load devices: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    if (stored.is_null()) co_return;
    if (!stored.is_array()) {
        LogA::e(QStringLiteral("Failed to load devices: the stored device list is not a list"));
        co_return;
    }
    // Begins with the entries already in memory, so loading adds to them, and the result is
    // published once instead of per entry.
    WsDeviceList loaded = devices_;
    int skipped = 0;
    for (const Json& map : stored) {
        // One unreadable entry must not cost the others: it is skipped with a warning and the list is
        // written back without it.
        try {
            const WsListEntry entry = WsListEntry::fromJson(map);
            loaded.insert(entry);
            // A stored sighting that is still fresh counts as address evidence at once, without
            // waiting for a scan. The lease keeps the original sighting time, so a restart does
            // not make old evidence look new.
            if (entry.lastMdnsSeen && _isFreshEvidence(*entry.lastMdnsSeen) && !entry.ip.trimmed().isEmpty())
                _recordLocalIpLeaseLocked(entry.ip, entry.mid, _LocalIpLeaseSource::mdns, entry.lastMdnsSeen);
        } catch (const std::exception& e) {
            ++skipped;
            LogA::w(QStringLiteral("Failed to load devices: skipped a stored entry: ") + QString::fromUtf8(e.what()));
        }
    }
    _setDevices(std::move(loaded));
    LogA::i(QStringLiteral("Loaded %1 devices from storage").arg(devices_.size()));
    if (skipped > 0) co_await _saveDevicesToStorage();
}

Task<> WsHub::_saveDevicesToStorage() {
    StorageService* storage = _storage();
    if (!storage) co_return;
    Json list = Json::array();
    for (const WsListEntry& entry : devices_.values()) list.push_back(entry.toJson());
    // Every scan saves the list, every 10 s: a list the store already holds is not written again, which
    // would sync both of its files to the disk for nothing while no module is sighted.
    if (const std::optional<Json> stored = storage->read(kBox, kDevicesKey); stored && sameJson(*stored, list)) co_return;
    try {
        // A failed write is only logged: the list in memory stays in force and the next save tries
        // again.
        co_await storage->writeList(kBox, kDevicesKey, std::move(list));
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("Failed to save devices: ") + QString::fromUtf8(e.what()));
    }
}

// The network may have changed while the app was away, so the topology is refreshed first, and
// retry back-offs are dropped before the reconcile so that they do not hold its plans back.
Task<> WsHub::handleAppResumed() {
    if (!_initialized) co_return;
    QPointer<WsHub> self(this);
    _enableLocalConnections();
    co_await _refreshLocalNetworkTopology();
    if (!self) co_return;
    co_await _resetLocalRetryBackoffs(devices_.keys());
    if (!self) co_return;
    co_await ensureBackendConnected();
    if (!self) co_return;
    co_await ensureLocalScanning();
    if (!self) co_return;
    co_await _reconcile();
    if (!self) co_return;
    if (backendSocket) backendSocket->nudgeConnection();
    // Loops over a copy, so a change to localClients_ during a nudge cannot upset the iteration.
    for (const std::shared_ptr<_LocalClient>& client : QList(localClients_))
        if (client->ws) client->ws->nudgeConnection(true);
    // Detached, so resuming does not wait for the scan to finish.
    detach(triggerMdnsScan(), "WsHub::triggerMdnsScan");
}

Task<> WsHub::_resetLocalRetryBackoffs(QStringList mids) {
    // The step is built outside the awaited expression: g++ 12 may destroy a temporary of a co_await
    // expression twice.
    std::function<Task<>()> step = [this, mids] { return _resetLocalRetryBackoffsLocked(mids); };
    Task<> queued = _serializeLocalMutation(std::move(step));
    co_await std::move(queued);
}

// Works in two stages. The flag, the generation and the scan change at once, so steps already
// queued on the mutation chain run with local links off; the clients are then removed by a step of
// their own, after those earlier ones.
Task<> WsHub::closeLocal() {
    localLinksEnabled = false;
    ++localGeneration;
    _invalidateMdnsScan();
    std::function<Task<>()> step = [this]() -> Task<> {
        // Collects modules with a running preparation together with those that only wait on a
        // retry timer. The set is a copy, because cancelling may change both maps.
        QSet<QString> planned(localPreparations.keyBegin(), localPreparations.keyEnd());
        for (auto it = localRetryTimers.cbegin(); it != localRetryTimers.cend(); ++it) planned.insert(it.key());
        for (const QString& mid : planned) _cancelLocalPreparationLocked(mid);
        localCredentialChangedMids.clear();
        localPreparationBackoffs.clear();
        explicitLocalAuthPrompts.clear();
        LogA::i(QStringLiteral("WsHub.closeLocal: disposing %1 local connections").arg(localClients_.size()));
        // A copy again, since each removal may change the list being walked.
        for (const std::shared_ptr<_LocalClient>& client : QList(localClients_)) _removeLocalClientLocked(client);
        co_return;
    };
    Task<> queued = _serializeLocalMutation(std::move(step));
    co_await std::move(queued);
}

// Forgets the state in memory first, then reconciles against the now empty device list, and erases
// the stored copy last.
Task<> WsHub::clearDatabase() {
    QPointer<WsHub> self(this);
    LogA::i(QStringLiteral("WsHub.clearDatabase: start"));
    if (StorageService* storage = _storage()) co_await storage->box(kBox);
    if (!self) co_return;
    _setDevices({});
    localIpLeases.clear();
    localRouteSuppressions.clear();
    explicitLocalAuthPrompts.clear();
    localLinkDroppedAt_.clear();
    // Moves the floor to now, so sightings from before the clearing no longer name a device as a
    // module.
    localNamingFloor_ = Clock::I().now();
    if (localLeaseExpiryTimer) localLeaseExpiryTimer->cancel();
    localLeaseExpiryTimer.reset();
    configFetchesInFlight.clear();
    configFetchBackoff.clear();
    localActorAccessPolicy.clear();
    co_await _reconcile();
    if (!self) co_return;
    // The container also holds the "mdns_enabled" setting, so a scan the user switched off is on
    // again at the next full start.
    if (StorageService* storage = _storage()) co_await storage->clear(kBox);
    // Assertions live in secure storage, not in the container: they go with it all the same.
    co_await _eraseAllLocalActorAssertions();
    LogA::i(QStringLiteral("WsHub.clearDatabase: done"));
}

// Closes both kinds of link before clearing, so that arriving packets and scans do not refill what
// is being erased. Local links stay switched off afterwards until the next start.
Task<> WsHub::reset() {
    using namespace detail_ws_hub;
    QPointer<WsHub> self(this);
    LogA::i(QStringLiteral("WsHub.reset: starting, _initialized=") + flagText(_initialized) + QStringLiteral(", status=") +
            wsReconnectStatusName(status_));
    co_await closeBackend();
    LogA::i(QStringLiteral("WsHub.reset: backend closed"));
    co_await closeLocal();
    LogA::i(QStringLiteral("WsHub.reset: local closed"));
    if (!self) co_return;
    co_await clearDatabase();
    if (!self) co_return;
    if (Registry::isRegistered<IDb>()) co_await clearAccountModuleCache();
    if (!self) co_return;
    // clearDatabase emptied this too; doing it again covers changes made during the awaits since
    // then.
    localActorAccessPolicy.clear();
    accountModuleAccessRefreshing = false;
    // With both flags false the next start is a full one and reads the store again, instead of
    // only checking the links.
    _initialized = false;
    storedLoaded_ = false;
    reportNextScanError = true;
    scanErrorsLogged.clear();
    LogA::i(QStringLiteral("WsHub.reset: complete, _initialized=") + flagText(_initialized) + QStringLiteral(", status=") +
            wsReconnectStatusName(status_));
}

// ---- queries -----------------------------------------------------------------------------------

std::shared_ptr<_LocalClient> WsHub::_localClientFor(const QString& mid) const {
    return localClientsByMid.value(_normalizeMid(mid));
}

std::shared_ptr<_LocalClient> WsHub::_verifiedLocalClientFor(const QString& mid) const {
    std::shared_ptr<_LocalClient> client = _localClientFor(mid);
    // A connected socket alone is not enough: the device must also have proved on it which module
    // it is.
    if (!client || !client->identityVerified || client->status() != WSReconnectStatus::connected) return nullptr;
    return client;
}

std::optional<QString> WsHub::verifiedLocalIpFor(const QString& mid) const {
    const std::shared_ptr<_LocalClient> client = _verifiedLocalClientFor(mid);
    if (!client) return std::nullopt;
    const QString ip = client->ip.trimmed();
    if (ip.isEmpty()) return std::nullopt;
    return ip;
}

QString WsHub::requireVerifiedLocalIp(const QString& mid) const {
    const std::optional<QString> ip = verifiedLocalIpFor(mid);
    if (!ip) throw StateError((QStringLiteral("No MID-verified local route is available for ") + mid).toStdString());
    return *ip;
}

WebsocketAuto* WsHub::verifiedLocalWebSocketFor(const QString& mid) const {
    const std::shared_ptr<_LocalClient> client = _verifiedLocalClientFor(mid);
    // The client keeps ownership, so use the pointer at once and do not hold it across an await.
    // It is also null for a client without a socket, even a verified one.
    return client ? client->ws.get() : nullptr;
}

std::optional<WSReconnectStatus> WsHub::localConnectionStatusFor(const QString& mid) const {
    const std::shared_ptr<_LocalClient> client = _localClientFor(mid);
    if (!client) return std::nullopt;
    const WSReconnectStatus status = client->status();
    // Hides the gap between the socket opening and the identity check, so isLocalConnected stays
    // false until the module is proved.
    if (status == WSReconnectStatus::connected && !client->identityVerified) return WSReconnectStatus::connecting;
    return status;
}

bool WsHub::isLocalConnected(const QString& mid) const {
    return localConnectionStatusFor(mid) == WSReconnectStatus::connected;
}

bool WsHub::isDevicePending(const QString& mid) const {
    const std::optional<WsListEntry> entry = devices_.value(_normalizeMid(mid));
    // Tests whether a decision exists, not what it is: an entry set to false is refused or hidden,
    // not pending.
    return entry && !entry->show;
}

// Not a plain getter: the first call for a module stores its current state as the baseline and a
// revision of 0. Later calls leave both untouched.
qint64 WsHub::localConnectivityRevisionFor(const QString& mid) {
    const QString key = _normalizeMid(mid);
    if (!localConnectivitySnapshots.contains(key))
        localConnectivitySnapshots.insert(key, {phoneDirectConnectionStateFor(key), localConnectionStatusFor(key)});
    if (!localConnectivityRevisions.contains(key)) localConnectivityRevisions.insert(key, 0);
    return localConnectivityRevisions.value(key);
}

// ---- observables -------------------------------------------------------------------------------

void WsHub::_setStatus(WSReconnectStatus status) {
    // Setting the same status again emits nothing, so listeners hear changes only.
    if (status_ == status) return;
    status_ = status;
    emit statusChanged(status);
}

void WsHub::_setDevices(WsDeviceList devices) {
    if (devices_ == devices) return;
    devices_ = std::move(devices);
    emit devicesChanged();
}

// The list and its index by module id are replaced together, which keeps lookups in step with
// localClients(). Change the clients through here, not in localClients_ directly. Should two
// clients share an id, the later one wins the lookup.
void WsHub::_setLocalClients(QList<std::shared_ptr<_LocalClient>> clients) {
    localClients_ = std::move(clients);
    localClientsByMid.clear();
    for (const std::shared_ptr<_LocalClient>& client : localClients_) localClientsByMid.insert(client->mid(), client);
    emit localClientsChanged();
}

// ---- test seams --------------------------------------------------------------------------------

void WsHub::testing_putLocalClient(const QString& id, const QString& ip, WSReconnectStatus status, bool verified) {
    auto client = std::make_shared<_LocalClient>();
    client->id = id;
    client->ip = ip;
    // Each client gets a higher number than the one before, so a replacement can be told from its
    // predecessor.
    client->generation = ++localClientCounter;
    client->identityVerified = verified;
    client->socketlessStatus = status;
    QList<std::shared_ptr<_LocalClient>> clients = localClients_;
    // Keeps one client per module: "ivra-ab12" replaces an earlier "ab12", as both are compared in
    // normalized form.
    clients.removeIf([&client](const std::shared_ptr<_LocalClient>& other) { return other->mid() == client->mid(); });
    clients.append(client);
    _setLocalClients(std::move(clients));
}

void WsHub::testing_removeLocalClient(const QString& mid) {
    QList<std::shared_ptr<_LocalClient>> clients = localClients_;
    clients.removeIf([key = _normalizeMid(mid)](const std::shared_ptr<_LocalClient>& client) { return client->mid() == key; });
    _setLocalClients(std::move(clients));
}

void WsHub::testing_putDevice(const WsListEntry& entry) {
    WsDeviceList devices = devices_;
    WsListEntry normalized = entry;
    // Normalized before storing, because lookups such as isDevicePending normalize their key and
    // would miss an entry kept under its prefixed id.
    normalized.mid = _normalizeMid(entry.mid);
    devices.insert(normalized);
    _setDevices(std::move(devices));
}
