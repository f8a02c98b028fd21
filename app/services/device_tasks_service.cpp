/*
 * Keeps the signed-in account's device tasks in step with the cloud and runs them on modules
 * reachable over their local route. onCloudConnected() loads the account's record, sends pending
 * reports, fetches and merges the cloud's list, saves, then starts passes. A pass picks one
 * runnable task at a time, and _runOne() turns a finished attempt into a report, which stays until
 * _sendReports() or pruning removes it. tasks_, reports_ and finished_ are shared by these
 * coroutines and can change at a co_await, so work takes a Mark first and tests stale() before
 * touching them again.
 */
#include "services/device_tasks_service.h"

#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/rpc_remote_service.h"
#include "services/ws/local_actor_access_policy.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"

#include <QSysInfo>

#include <nlohmann/json.hpp>

#include <utility>

namespace detail_device_tasks_service {

// Starts from an explicit array, so an empty list encodes as [] and not as null.
// DeviceTaskReport::fromJson() relies on that: it refuses a report whose log or replies is not an
// array.
Json listOf(const QList<Json>& items) {
    Json list = Json::array();
    for (const Json& item : items) list.push_back(item);
    return list;
}

QString typeNameOf(std::exception_ptr error) { return describeError(std::move(error)).typeName; }

qint64 nowMs() { return Clock::I().now().millis(); }

}  // namespace detail_device_tasks_service

using namespace detail_device_tasks_service;

// ---- DeviceTaskReport ----------------------------------------------------------------------------

std::optional<DeviceTaskReport> DeviceTaskReport::fromJson(const Json& value) {
    // nlohmann's value() throws on anything but an object, so this test comes first. After it, a
    // missing id, mid, log or replies reads as null and fails the type checks below.
    if (!value.is_object()) return std::nullopt;
    const Json id = value.value("id", Json());
    const Json mid = value.value("mid", Json());
    const std::optional<qint64> attempt = taskNumber(value.value("attempt", Json()));
    const std::optional<qint64> createdAt = taskNumber(value.value("createdAtMs", Json()));
    const Json log = value.value("log", Json());
    const Json replies = value.value("replies", Json());
    if (!id.is_string() || !mid.is_string() || !attempt || !createdAt || !log.is_array() || !replies.is_array())
        return std::nullopt;
    DeviceTaskReport report;
    report.id = QString::fromStdString(id.get<std::string>());
    report.mid = QString::fromStdString(mid.get<std::string>());
    report.attempt = *attempt;
    report.createdAtMs = *createdAt;
    for (const Json& event : log)
        if (event.is_object()) report.log.append(event);
    for (const Json& reply : replies) report.replies.append(reply);
    return report;
}

Json DeviceTaskReport::toJson() const {
    Json map = Json::object();
    map["id"] = id;
    map["mid"] = mid;
    map["attempt"] = attempt;
    map["log"] = listOf(log);
    map["replies"] = listOf(replies);
    map["createdAtMs"] = createdAtMs;
    return map;
}

Json DeviceTaskReport::toParams(const QString& appVersion, const QString& os) const {
    // A copy (the kept report never changes), without raw RF codes even where a report was kept
    // before its replies were filtered.
    Json kept = Json::array();
    for (const Json& reply : replies) kept.push_back(PacketLogger::scrub(reply));
    const Json events = listOf(log);
    // Encodes, measures and drops one reply per round. With a short log and encoded replies of
    // 50000, 30000 and 100 ASCII characters, the first round exceeds 65536 bytes and the longest
    // becomes null; the second comes to a little over 30100 bytes and is returned.
    for (;;) {
        Json params = Json::object();
        params["id"] = id;
        params["mid"] = mid;
        params["app"] = appVersion;
        params["os"] = os;
        params["attempt"] = attempt;
        params["log"] = events;
        params["replies"] = kept;
        if (printJson(params).size() <= kMaxParamsBytes) return params;
        std::optional<std::size_t> longest;
        qsizetype longestLength = -1;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (kept[i].is_null()) continue;
            const qsizetype length = QString::fromUtf8(printJson(kept[i])).size();
            if (length > longestLength) {
                longest = i;
                longestLength = length;
            }
        }
        if (!longest) return params;  // only replies are ever dropped
        // Null instead of removal, so the replies after it keep the index of their step.
        kept[*longest] = Json();
    }
}

// ---- store and cloud -----------------------------------------------------------------------------

Task<std::optional<QString>> _SecureDeviceTaskStore::read(QString userId) {
    co_return co_await SecureStorage::read(_key(userId));
}

Task<> _SecureDeviceTaskStore::write(QString userId, QString text) {
    co_await SecureStorage::write(_key(userId), std::move(text));
}

Task<Json> _BackendDeviceTaskCloud::fetch() {
    Json request = Json::object();
    request["method"] = "module.tasks";
    request["params"] = Json::object();
    RPC_Remote_Service::Options options;
    options.redactBody = true;
    const Json reply = co_await RPC_Remote_Service::I().post_raw_v1(std::move(request), options);
    const Json params = reply.is_object() ? reply.value("params", Json()) : Json();
    if (!params.is_object()) co_return Json::array();
    const Json items = params.value("items", Json());
    co_return items.is_array() ? items : Json::array();
}

Task<> _BackendDeviceTaskCloud::report(Json params) {
    Json request = Json::object();
    request["method"] = "module.tasks_report";
    request["params"] = std::move(params);
    RPC_Remote_Service::Options options;
    options.redactBody = true;
    bool rejected = false;
    // Sorts failures in two for _sendReports(): an HttpError travels on and keeps the report for
    // later, while any other exception becomes DeviceTaskReportRejected and lets the report be
    // dropped.
    try {
        co_await RPC_Remote_Service::I().post_raw_v1(std::move(request), options);
    } catch (const HttpError&) {
        throw;  // no connection, a time-out or an error status: kept for a later sync
    } catch (...) {
        rejected = true;
    }
    if (rejected) throw DeviceTaskReportRejected();
}

// ---- the service ---------------------------------------------------------------------------------

DeviceTasksService::Collaborators DeviceTasksService::Collaborators::defaults() {
    Collaborators c;
    c.store = std::make_shared<_SecureDeviceTaskStore>();
    c.cloud = std::make_shared<_BackendDeviceTaskCloud>();
    c.transportFor = [](QString mid) { return std::make_shared<_VerifiedRouteTransport>(std::move(mid)); };
    c.engineFor = [](std::shared_ptr<_VerifiedRouteTransport> transport) {
        return std::make_unique<DeviceTaskEngine>(std::move(transport));
    };
    c.userId = []() -> std::optional<QString> {
        const Auth* auth = Registry::tryFind<Auth>();
        return auth ? auth->currentUserId() : std::nullopt;
    };
    c.verifiedIp = [](QString mid) -> std::optional<QString> {
        const WsHub* hub = Registry::tryFind<WsHub>();
        return hub ? hub->verifiedLocalIpFor(mid) : std::nullopt;
    };
    // The hub keeps the account's module list, fetched after every connect of the cloud socket and
    // followed by the cloud's pushed changes; before it first arrives no module counts.
    c.inAccount = [](QString mid) {
        const WsHub* hub = Registry::tryFind<WsHub>();
        if (!hub || !hub->accessPolicy().accountModulesKnown()) return false;
        return hub->accessPolicy().accountModules().contains(normalizeAccountModuleId(mid));
    };
    c.cloudConnected = [] {
        const WsHub* hub = Registry::tryFind<WsHub>();
        return hub && hub->status() == WSReconnectStatus::connected;
    };
    c.appVersion = &DeviceTasksService::_appVersion;
    c.osVersion = &DeviceTasksService::_osVersion;
    return c;
}

DeviceTasksService::DeviceTasksService(Collaborators collaborators) : c_(std::move(collaborators)) {}

DeviceTasksService::~DeviceTasksService() {
    // Set before anything is woken: suspended work shares life_ and reads gone to learn that the
    // service may not be touched any more. Completing both waits keeps their callers from hanging.
    life_->gone = true;
    if (engine_) engine_->cancel();
    if (pendingLoad_) pendingLoad_->succeed();
    if (running_) running_->succeed();
}

DeviceTasksService& DeviceTasksService::I() { return Registry::find<DeviceTasksService>(); }

void DeviceTasksService::stop() {
    ++life_->generation;
    if (engine_) engine_->cancel();
    loadedUserId_.reset();
    tasks_.clear();
    reports_.clear();
    finished_.clear();
    runAgain_ = false;
    syncing_ = false;
    // Each member is emptied before its waiters are released, so one that resumes does not join
    // the wait that has just ended.
    if (const auto load = std::exchange(pendingLoad_, nullptr)) load->succeed();
    if (const auto sequence = std::exchange(running_, nullptr)) sequence->succeed();
}

bool DeviceTasksService::stale(const DeviceTasksService* self, const Mark& mark) {
    if (mark.life->gone) return true;  // `self` is gone too: not read
    return mark.life->generation != mark.generation || self->loadedUserId_ != mark.user;
}

QString DeviceTasksService::_appVersion() {
    const QString* version = Registry::tryFind<QString>(QStringLiteral("version"));
    return version ? *version : QString();
}

QString DeviceTasksService::_osVersion() {
    return (WsHub::cloudPlatform() + QLatin1Char(' ') + QSysInfo::productVersion()).left(64);
}

// True only when memory holds the store of the user signed in at the end of the call. Callers that
// arrive while a load runs share it through pendingLoad_ rather than reading the store twice.
Task<bool> DeviceTasksService::_load() {
    const std::optional<QString> userId = c_.userId();
    if (!userId || userId->isEmpty()) co_return false;
    if (loadedUserId_ == userId) co_return true;
    const Mark started = mark();
    std::shared_ptr<Completion<>> load = pendingLoad_;
    if (!load) {
        load = pendingLoad_ = std::make_shared<Completion<>>();
        detach(runLoad(*userId, load), "DeviceTasksService::_loadFor");
    }
    co_await Completion<>::wait(load);
    // stale() would not do here: the load itself changes loadedUserId_, which the mark holds with
    // its earlier value.
    if (started.life->gone || started.life->generation != started.generation) co_return false;
    // The load waited for may have been started for another user, so it counts only if it matches
    // who is signed in now.
    co_return loadedUserId_.has_value() && loadedUserId_ == c_.userId();
}

Task<> DeviceTasksService::runLoad(QString userId, std::shared_ptr<Completion<>> load) {
    const std::shared_ptr<Life> life = life_;
    std::exception_ptr failure;
    try {
        co_await _loadFor(std::move(userId));
    } catch (...) {
        failure = std::current_exception();
    }
    // After a stop() pendingLoad_ may already be a newer load, which has to stay. It is cleared
    // before the completion, so a released caller does not join a finished load.
    if (!life->gone && pendingLoad_ == load) pendingLoad_.reset();
    if (failure) load->fail(failure);
    else load->succeed();
}

Task<> DeviceTasksService::_loadFor(QString userId) {
    // Nothing of the account loaded before stays, and its work on the way sees itself stale.
    loadedUserId_.reset();
    tasks_.clear();
    reports_.clear();
    finished_.clear();
    // Taken after the reset, so its user is empty: the check after reading then also catches
    // another load having filled memory in between.
    const Mark started = mark();
    QList<DeviceTask> tasks;
    QList<DeviceTaskReport> reports;
    QHash<QString, qint64> finishedAt;
    try {
        const std::optional<QString> text = co_await c_.store->read(userId);
        if (text && !text->isEmpty()) {
            const Json record = parseJson(text->toUtf8());
            if (record.is_object()) {
                const Json stored = record.value("tasks", Json::array());
                for (const Json& element : stored) {
                    std::optional<DeviceTask> task = DeviceTask::fromBackend(element);
                    if (!task) continue;
                    if (const auto attempts = taskNumber(element.value("attempts", Json()))) task->attempts = *attempts;
                    tasks.append(std::move(*task));
                }
                for (const Json& element : record.value("reports", Json::array()))
                    if (auto report = DeviceTaskReport::fromJson(element)) reports.append(std::move(*report));
                const Json finished = record.value("finished", Json());
                if (finished.is_object())
                    for (const auto& [id, at] : finished.items())
                        if (const auto ms = taskNumber(at)) finishedAt.insert(QString::fromStdString(id), *ms);
            }
        }
    } catch (...) {
        LogA::d(QStringLiteral("device tasks store unreadable: ") + typeNameOf(std::current_exception()));
    }
    if (stale(this, started)) co_return;  // stopped while reading
    tasks_ = std::move(tasks);
    reports_ = std::move(reports);
    finished_ = std::move(finishedAt);
    loadedUserId_ = userId;
    _prune();
}

void DeviceTasksService::_prune() {
    const Instant now = Clock::I().now();
    // 90 days are 7776000000 ms. A report or finished mark exactly that old stays, one a
    // millisecond older goes; tasks go by their own expiry. Once a mark is gone, _merge() would
    // accept that id again.
    const qint64 cutoff = now.millis() - kKeepMs;
    tasks_.removeIf([&](const DeviceTask& task) { return task.isExpired(now); });
    reports_.removeIf([&](const DeviceTaskReport& report) { return report.createdAtMs < cutoff; });
    finished_.removeIf([&](const QHash<QString, qint64>::iterator& it) { return it.value() < cutoff; });
}

// The whole record is encoded before the wait, so changes made during the write need a save of
// their own. A failed write is only logged: memory stays ahead of the store until a later save.
Task<> DeviceTasksService::_save() {
    if (!loadedUserId_) co_return;
    Json tasks = Json::array();
    for (const DeviceTask& task : tasks_) tasks.push_back(task.toJson());
    Json reports = Json::array();
    for (const DeviceTaskReport& report : reports_) reports.push_back(report.toJson());
    Json finished = Json::object();
    for (auto it = finished_.cbegin(); it != finished_.cend(); ++it) finished[it.key().toStdString()] = it.value();
    Json record = Json::object();
    record["tasks"] = std::move(tasks);
    record["reports"] = std::move(reports);
    record["finished"] = std::move(finished);
    try {
        co_await c_.store->write(*loadedUserId_, QString::fromUtf8(printJson(record)));
    } catch (...) {
        LogA::d(QStringLiteral("device tasks store write failed: ") + typeNameOf(std::current_exception()));
    }
}

// The cloud's list replaces the open tasks: one it no longer holds is dropped, and an empty list
// clears them all. Ids in finished_ are left out, so an ended task does not come back while its
// mark is kept.
void DeviceTasksService::_merge(const Json& items) {
    const qint64 nowSec = Clock::I().now().secs();
    QList<DeviceTask> merged;
    for (const Json& item : items) {
        std::optional<DeviceTask> task = DeviceTask::fromBackend(item);
        if (!task || nowSec >= task->exp || finished_.contains(task->id)) continue;
        for (const DeviceTask& old : tasks_) {
            if (old.id != task->id) continue;
            // The local count wins: a task with 2 attempts behind it that arrives again keeps 2,
            // and its next run is attempt 3.
            task->attempts = old.attempts;
            break;
        }
        merged.append(std::move(*task));
    }
    tasks_ = std::move(merged);
}

Task<> DeviceTasksService::onCloudConnected() {
    if (syncing_) co_return;
    syncing_ = true;
    const std::shared_ptr<Life> life = life_;
    const quint64 generation = life->generation;
    bool noUser = false;
    bool dropped = false;
    try {
        const bool loaded = co_await _load();
        noUser = !loaded;
        if (loaded && !life->gone) {
            const Mark synced = mark();
            co_await _sendReports();
            dropped = stale(this, synced);
            if (!dropped) {
                const Json items = co_await c_.cloud->fetch();
                // The list of an account that signed out meanwhile is not taken into another's.
                dropped = stale(this, synced);
                if (!dropped) {
                    _merge(items);
                    co_await _save();
                }
            }
        }
    } catch (...) {
        LogA::d(QStringLiteral("device tasks sync skipped: ") + typeNameOf(std::current_exception()));
    }
    // A newer sync may have set syncing_ since, and clearing it here would let a third one run
    // beside it.
    if (life->gone || life->generation != generation) co_return;  // stop() has cleared the flag
    syncing_ = false;
    // After an exception caught above both flags are still false, so tasks already in the store
    // can run even when the cloud could not be asked.
    if (noUser || dropped) co_return;
    co_await _runReachable();
}

Task<> DeviceTasksService::_runReachable(std::optional<QString> onlyMid) {
    std::shared_ptr<Completion<>> sequence = running_;
    if (sequence) {
        runAgain_ = true;
    } else {
        sequence = running_ = std::make_shared<Completion<>>();
        detach(runSequence(std::move(onlyMid), sequence), "DeviceTasksService::_runPasses");
    }
    co_await Completion<>::wait(sequence);
}

Task<> DeviceTasksService::runSequence(std::optional<QString> onlyMid, std::shared_ptr<Completion<>> sequence) {
    const std::shared_ptr<Life> life = life_;
    try {
        co_await _runPasses(std::move(onlyMid));
    } catch (...) {
        LogA::d(QStringLiteral("device task passes failed: ") + typeNameOf(std::current_exception()));
    }
    // As in runLoad(), running_ may belong to a newer sequence after a stop(). Failed passes still
    // succeed the completion, so waiting callers see no error.
    if (!life->gone && running_ == sequence) running_.reset();
    sequence->succeed();
}

Task<> DeviceTasksService::_runPasses(std::optional<QString> onlyMid) {
    const bool loaded = co_await _load();
    if (!loaded) co_return;
    const Mark started = mark();
    do {
        // Cleared at the start, so a call that arrives during this pass sets it again and leads to
        // another one.
        runAgain_ = false;
        _prune();
        // Gives a task one attempt per pass. Without this set a failing task, which stays in
        // tasks_, would be picked again at once until its attempts ran out.
        QSet<QString> tried;
        for (;;) {
            std::optional<DeviceTask> next;
            std::optional<QString> address;
            // The search starts over after every run and takes a copy of the task, since tasks_
            // may be replaced or shortened while _runOne() waits.
            for (const DeviceTask& task : tasks_) {
                if (tried.contains(task.id)) continue;
                if (onlyMid && WsHub::_normalizeMid(task.mid) != WsHub::_normalizeMid(*onlyMid)) continue;
                if (!c_.inAccount(task.mid)) continue;
                address = c_.verifiedIp(task.mid);
                if (!address) continue;
                next = task;
                break;
            }
            if (!next) break;
            tried.insert(next->id);
            co_await _runOne(*next, *address);
            if (stale(this, started)) co_return;
        }
        onlyMid.reset();
    } while (runAgain_);

    if (!reports_.isEmpty() && c_.cloudConnected()) {
        const bool stillLoaded = co_await _load();  // the user may have changed meanwhile
        if (stillLoaded && !started.life->gone) co_await _sendReports();
    }
}

Task<> DeviceTasksService::_runOne(DeviceTask task, QString address) {
    qint64 attempt = task.attempts + 1;
    // The count is raised in tasks_ itself, because task is a copy and _save() writes tasks_.
    for (DeviceTask& open : tasks_) {
        if (open.id != task.id) continue;
        attempt = ++open.attempts;
        break;
    }
    task.attempts = attempt;
    const Mark started = mark();
    co_await _save();  // the attempt counts before it runs
    if (stale(this, started)) co_return;

    DeviceTaskRun run;
    bool failed = false;
    std::unique_ptr<DeviceTaskEngine> engine;
    try {
        engine = c_.engineFor(c_.transportFor(task.mid));
        engine_ = engine.get();
        run = co_await engine->run(task, address);
    } catch (...) {
        LogA::d(QStringLiteral("device task run failed: ") + typeNameOf(std::current_exception()));
        failed = true;
    }
    if (started.life->gone) co_return;
    // A newer run may have set its own engine after a stop(), so only this run's pointer, about to
    // dangle, is cleared.
    if (engine_ == engine.get()) engine_ = nullptr;
    if (stale(this, started)) co_return;  // stopped, or another account's store is loaded now
    if (failed) {
        // Stands in for the engine's result when it threw: a single failed end event, and one null
        // reply per step so that the slots still line up. The attempt is then reported like any
        // other.
        Json end = Json::object();
        end["t"] = nowMs();
        end["ev"] = "end";
        end["ok"] = false;
        run = DeviceTaskRun();
        run.log = {end};
        run.replies = QList<Json>(task.steps.size(), Json());
    }

    DeviceTaskReport report;
    report.id = task.id;
    report.mid = task.mid;
    report.attempt = attempt;
    report.log = std::move(run.log);
    report.replies = std::move(run.replies);
    report.createdAtMs = nowMs();
    reports_.append(std::move(report));
    // With kMaxAttempts at 3, a task that had 2 attempts behind it ends here even if not done; one
    // that had 1 stays open for another pass.
    if (run.done || attempt >= kMaxAttempts) {
        tasks_.removeIf([&](const DeviceTask& open) { return open.id == task.id; });
        finished_.insert(task.id, nowMs());
    }
    co_await _save();
}

Task<> DeviceTasksService::_sendReports() {
    if (reports_.isEmpty()) co_return;
    const QString app = c_.appVersion();
    const QString os = c_.osVersion();
    // Iterates over a copy, because a run may add reports, or another sender remove some, while a
    // report is on its way.
    const QList<DeviceTaskReport> pending = reports_;
    const Mark started = mark();
    bool removed = false;
    for (const DeviceTaskReport& report : pending) {
        bool drop = false;
        bool stop = false;
        try {
            co_await c_.cloud->report(report.toParams(app, os));
            drop = true;
        } catch (const DeviceTaskReportRejected&) {
            drop = true;  // refused for good
        } catch (...) {
            stop = true;  // kept, with every later one, for the next occasion
        }
        if (stale(this, started)) co_return;
        if (stop) break;
        if (drop) {
            // Looked up again by value, since positions may have moved during the wait; -1 means
            // the report is already gone.
            const qsizetype at = reports_.indexOf(report);
            if (at >= 0) {
                reports_.removeAt(at);
                removed = true;
            }
        }
    }
    // With three reports pending, the first accepted and the second timing out, the loop stops
    // there and the record is written with the second and third.
    if (removed) co_await _save();
}
