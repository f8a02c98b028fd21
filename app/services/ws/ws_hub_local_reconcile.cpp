// The one chain every change of local-link state runs on, and the reconcile that keeps, removes and
// prepares local sockets from the device list, the address evidence and the current clients.

#include "platform/clock.h"
#include "platform/completion.h"
#include "services/ws/local_route_choice.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <QPointer>

#include <algorithm>
#include <deque>

namespace detail_ws_hub_local_reconcile {

// Completes a chain step's own link when the step ends, however it ends.
struct StepDone {
    // Shared, because the step queued next waits on the same object and either side may be the
    // last to need it.
    std::shared_ptr<Completion<>> done;
    ~StepDone() { done->succeed(); }
};

}  // namespace detail_ws_hub_local_reconcile

// Steps run one at a time in the order they arrive. Each call takes the present tail as its
// predecessor and puts its own link there with no wait in between, so with A running, B waits for
// A and C waits for B. A step must not await another call of this method: the inner one would wait
// for the outer to end, and neither would.
Task<> WsHub::_serializeLocalMutation(std::function<Task<>()> step) {
    const std::shared_ptr<Completion<>> previous = localMutationTail;
    auto mine = std::make_shared<Completion<>>();
    localMutationTail = mine;
    detail_ws_hub_local_reconcile::StepDone release{mine};
    // The previous step never fails its link: an error reaches only that step's caller.
    if (previous) co_await Completion<>::wait(previous);
    // The step object lives in this coroutine's frame until the wait is over, which the lambdas
    // passed in need: their coroutines read captures from that object after suspending.
    co_await step();
}

// Planning is a chain step, but the preparations run after it has ended, because each of them
// queues a step of its own to install its client. Returns when the planned preparations have
// finished or scheduled their retry.
Task<> WsHub::_reconcile(std::optional<qint64> expectedMdnsGeneration) {
    QPointer<WsHub> self(this);
    QList<_LocalConnectPreparation> plan;
    Task<> step = _serializeLocalMutation([this, &plan, expectedMdnsGeneration]() -> Task<> {
        if (!localLinksEnabled) co_return;
        // A reconcile asked for by an mDNS scan is dropped if scanning has stopped or a newer scan
        // generation has begun; callers that pass no generation skip this check. The plan then
        // stays empty and nothing is prepared.
        if (expectedMdnsGeneration && (!mdnsScanningEnabled || mdnsGeneration != *expectedMdnsGeneration)) co_return;
        plan = _planReconcileLocked();
    });
    co_await std::move(step);
    if (!self) co_return;
    Task<> preparations = _runLocalPreparations(std::move(plan));
    co_await std::move(preparations);
}

int WsHub::_localConnectionPriority(const WsListEntry& entry) const {
    return localConnectionPriority(entry, Clock::I().now(), localTopologyContains(localNetworkTopology, entry.ip));
}

bool WsHub::_shouldKeepLocalClient(const WsListEntry& entry, const _LocalClient& client) const {
    const std::optional<_LocalRouteCandidate> route = _resolveLocalRouteLocked(entry);
    if (_shouldConnect(entry, route) && route->ip == client.ip) return true;
    // A verified and connected link is worth keeping even when the entry alone wouldn't justify a
    // connection. Callers still compare addresses themselves, so this result doesn't protect a
    // client whose route has moved.
    return client.identityVerified && client.status() == WSReconnectStatus::connected;
}

// Clears the preparation, its timer and its backoff together, so the next failure starts from the
// first delay again. Pass false for publish when the caller reports the final state itself. A
// timer task already on its way is stopped too, since its entry and serial are gone.
void WsHub::_cancelLocalPreparationLocked(const QString& mid, bool publish) {
    const QString key = _normalizeMid(mid);
    bool removed = localPreparations.remove(key);
    const auto timer = localRetryTimers.find(key);
    if (timer != localRetryTimers.end()) {
        timer->cancel();
        localRetryTimers.erase(timer);
        localRetryTimerSerials_.remove(key);
        removed = true;
    }
    localPreparationBackoffs.remove(key);
    if (removed && publish) _publishLocalConnectivityIfChanged(key);
}

// Full teardown for a module that should have no local link. The client may be null.
void WsHub::_dropLocalPlanStateLocked(const QString& mid, const std::shared_ptr<_LocalClient>& client) {
    explicitLocalAuthPrompts.remove(mid);
    _clearLocalRouteSuppressionLocked(mid);
    _cancelLocalPreparationLocked(mid);
    if (client) _removeLocalClientLocked(client);
}

// Brings the state in line with the device list in three passes, over entries, clients and
// preparations, and returns just the preparations that are new. Must run as a chain step, since it
// reads and changes the maps in several places that have to agree.
QList<_LocalConnectPreparation> WsHub::_planReconcileLocked() {
    // Done first, so that an expired lease can't decide an address conflict below.
    _pruneExpiredLocalIpLeasesLocked();
    QList<_LocalConnectPreparation> plan;
    const Instant now = Clock::I().now();
    const QList<WsListEntry> ordered = localPreparationOrder(
        devices_.values(), now, [this](const QString& ip) { return localTopologyContains(localNetworkTopology, ip); });

    // Entries: what each module of the list should have.
    for (const WsListEntry& listed : ordered) {
        const QString mid = _normalizeMid(listed.mid);
        const std::optional<WsListEntry> entry = devices_.value(mid);
        if (!entry) continue;
        const std::optional<_LocalRouteCandidate> route = _resolveLocalRouteLocked(*entry);
        std::shared_ptr<_LocalClient> client = _localClientFor(mid);
        bool keep = false;
        // A shown module with an address is kept even without a client, as one may be prepared for
        // it. A hidden one is kept just for the sake of an existing client that
        // _shouldKeepLocalClient accepts.
        if (entry->show == true && route && !route->ip.isEmpty()) keep = true;
        else if (client) keep = _shouldKeepLocalClient(*entry, *client);
        // Removing the mark also reads it, so changed credentials force a renewal once and not on
        // every later pass.
        const bool renewed = localCredentialChangedMids.remove(mid);

        if (!keep || !route) {
            _dropLocalPlanStateLocked(mid, client);
            continue;
        }
        if (const std::optional<_LocalIpLease> owner = _conflictingRouteOwnerLocked(mid, *route)) {
            _setLocalRouteSuppressionLocked(mid, *route, *owner);
            explicitLocalAuthPrompts.remove(mid);
            _cancelLocalPreparationLocked(mid);
            if (client && !client->identityVerified) _removeLocalClientLocked(client);
            continue;
        }
        _clearLocalRouteSuppressionLocked(mid);
        const auto preparation = localPreparations.constFind(mid);
        // Cancelled so that the slot is free for a new plan further down, with the new address or
        // credentials.
        if (preparation != localPreparations.constEnd() && (preparation->ip != route->ip || renewed))
            _cancelLocalPreparationLocked(mid);
        const auto prompt = explicitLocalAuthPrompts.constFind(mid);
        if (prompt != explicitLocalAuthPrompts.constEnd() && prompt->ip != route->ip) explicitLocalAuthPrompts.remove(mid);
        if (client && (client->ip != route->ip || renewed)) {
            _removeLocalClientLocked(client);
            client.reset();
        }
        // A module has one of these at a time: a client, a preparation or a pending timer. The
        // entry is inserted at once, so another reconcile that runs before the preparation ends
        // doesn't plan it again.
        if (!_localClientFor(mid) && !localPreparations.contains(mid) && !localRetryTimers.contains(mid)) {
            const _LocalConnectPreparation planned{route->ip, mid, localGeneration};
            localPreparations.insert(mid, planned);
            plan.append(planned);
            _publishLocalConnectivityIfChanged(mid);
        }
    }

    // Clients: a client whose module left the list, lost its route or moved goes.
    for (const std::shared_ptr<_LocalClient>& client : QList(localClients_)) {
        const QString mid = client->mid();
        const std::optional<WsListEntry> entry = devices_.value(mid);
        const std::optional<_LocalRouteCandidate> route = entry ? _resolveLocalRouteLocked(*entry) : std::nullopt;
        if (!entry || !route) {
            _removeLocalClientLocked(client);
            continue;
        }
        const std::optional<_LocalIpLease> owner = _conflictingRouteOwnerLocked(mid, *route);
        if (owner) _setLocalRouteSuppressionLocked(mid, *route, *owner);
        // Keeping isn't enough on its own: even a verified client goes when its address differs
        // from the route or another module holds the lease.
        if (!_shouldKeepLocalClient(*entry, *client) || client->ip != route->ip || owner) _removeLocalClientLocked(client);
    }

    // Preparations: only those that still fit their module's route stay.
    QStringList stale;
    // Stale modules are collected first, because cancelling erases from the map being walked. A
    // preparation cancelled here may still be in the plan; its install step then finds no entry
    // and does nothing.
    for (auto it = localPreparations.cbegin(); it != localPreparations.cend(); ++it) {
        const QString& mid = it.key();
        const std::optional<WsListEntry> entry = devices_.value(mid);
        const std::optional<_LocalRouteCandidate> route = entry ? _resolveLocalRouteLocked(*entry) : std::nullopt;
        const std::optional<_LocalIpLease> owner = route ? _conflictingRouteOwnerLocked(mid, *route) : std::nullopt;
        if (route && owner) _setLocalRouteSuppressionLocked(mid, *route, *owner);
        const bool fits = entry && entry->show == true && route && !route->ip.isEmpty() && route->ip == it->ip && !owner &&
                          it->generation == localGeneration;
        if (!fits) stale.append(mid);
    }
    for (const QString& mid : std::as_const(stale)) _cancelLocalPreparationLocked(mid);

    // Marks of modules outside the list weren't consumed above; left in place, they would force a
    // renewal when such a module is added later.
    localCredentialChangedMids.clear();
    for (const QString& mid : localRouteSuppressions.keys())
        if (!devices_.contains(mid)) localRouteSuppressions.remove(mid);
    return plan;
}

// Starts as many workers as there are plans, up to the limit, and waits for all of them. They
// share one queue, so a worker held up by a slow module doesn't delay the others.
Task<> WsHub::_runLocalPreparations(QList<_LocalConnectPreparation> plan) {
    if (plan.isEmpty()) co_return;
    auto queue = std::make_shared<std::deque<_LocalConnectPreparation>>(plan.begin(), plan.end());
    const qsizetype workers = std::min<qsizetype>(plan.size(), maxConcurrentPreparations);
    QList<std::shared_ptr<Completion<>>> done;
    for (qsizetype i = 0; i < workers; ++i) {
        auto finished = std::make_shared<Completion<>>();
        done.append(finished);
        detach(_localPreparationWorker(queue, finished), "WsHub::_localPreparationWorker");
    }
    for (const auto& finished : std::as_const(done)) co_await Completion<>::wait(finished);
}

Task<> WsHub::_localPreparationWorker(std::shared_ptr<std::deque<_LocalConnectPreparation>> queue,
                                      std::shared_ptr<Completion<>> finished) {
    // Signals the end on every way out, including the hub's destruction; without it
    // _runLocalPreparations would wait forever.
    detail_ws_hub_local_reconcile::StepDone release{finished};
    QPointer<WsHub> self(this);
    while (self && !queue->empty()) {
        // There is no wait between reading the front and removing it, so two workers can't take
        // the same preparation.
        _LocalConnectPreparation next = queue->front();
        queue->pop_front();
        ++localPreparationsRunning_;
        localPreparationsPeak_ = std::max(localPreparationsPeak_, localPreparationsRunning_);
        try {
            Task<> preparing = _prepareAndInstallLocal(std::move(next));
            co_await std::move(preparing);
        } catch (const std::exception& e) {
            LogA::w(QStringLiteral("[WS] local preparation ended with an error: ") + QString::fromUtf8(e.what()));
        }
        // The hub may have gone during the preparation, and its counter with it.
        if (self) --localPreparationsRunning_;
    }
}

// Hides a module but keeps its entry. One that isn't listed yet gets a new entry, so that the
// choice is stored for it too. An empty address counts as none given.
Task<> WsHub::hideDevice(QString mid, std::optional<ConfigM> config, std::optional<QString> ip) {
    QPointer<WsHub> self(this);
    const QString key = _normalizeMid(mid);
    if (ip && ip->isEmpty()) ip.reset();
    const Instant now = Clock::I().now();
    WsDeviceList devices = devices_;
    if (const std::optional<WsListEntry> existing = devices.value(key)) {
        WsListEntry::Changes changes;
        changes.ip = ip;
        changes.show = std::optional<bool>(false);
        if (config) changes.config = config;
        changes.configUpdatedAt = now;
        devices.insert(existing->copyWith(now, changes));
    } else {
        WsListEntry entry;
        entry.mid = key;
        entry.ip = ip.value_or(QString());
        entry.manualIp = ip;
        entry.detection = Detection::manualIp;
        entry.show = false;
        entry.firstSeen = now;
        entry.lastUpdated = now;
        entry.configUpdatedAt = now;
        entry.config = std::move(config);
        devices.insert(entry);
    }
    _setDevices(std::move(devices));
    // Saved before the reconcile, which can take long because it waits for every preparation it
    // plans.
    co_await _saveDevicesToStorage();
    if (!self) co_return;
    co_await _reconcile();
}

// Takes the entry out altogether. The reconcile then finds a client or preparation without an
// entry and removes it, along with any route suppression; an unknown module changes nothing in the
// list.
Task<> WsHub::removeDevice(QString mid) {
    QPointer<WsHub> self(this);
    WsDeviceList devices = devices_;
    devices.remove(_normalizeMid(mid));
    _setDevices(std::move(devices));
    co_await _saveDevicesToStorage();
    if (!self) co_return;
    co_await _reconcile();
}
