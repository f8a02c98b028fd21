/*
 * Carries out one attempt of a device task and reports it as a log, reply slots and a done flag.
 * run() first checks the address against the task's module, settles tasks holding a refused step,
 * then passes the steps in order through _sendStep(), which adds retry and waiting around
 * _timedSend(). The transport turns network and HTTP trouble into short error words, and those
 * words decide whether the engine retries, waits or gives up. log_, replies_ and cancelled_ are
 * shared by these methods, so one engine serves one run at a time.
 */
#include "services/device_task_engine.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/json_read.h"
#include "platform/registry.h"
#include "platform/with_timeout.h"
#include "services/cloud_http_client.h"
#include "services/communication_service.h"
#include "services/local_rpc_client.h"
#include "services/rpc_remote_service.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"
#include "utils/redaction.h"

#include <vector>

#include <nlohmann/json.hpp>

#include <exception>
#include <utility>

namespace detail_device_task_engine {

using namespace std::chrono_literals;

DeviceTaskReply failed(const char* err, std::optional<int> http = std::nullopt) {
    DeviceTaskReply reply;
    reply.http = http;
    reply.err = QString::fromLatin1(err);
    return reply;
}

// Integer division cuts the rest off: 1999 microseconds count as 1 millisecond.
qint64 wholeMillis(std::chrono::microseconds span) { return span.count() / 1000; }

// The post keeps its client alive by itself: a time-out ends the wait, not the post.
Task<HttpResponse> taskPost(std::shared_ptr<RestService> rest, Json request) {
    co_return co_await rest->taskPost(std::move(request));
}

}  // namespace detail_device_task_engine

using namespace detail_device_task_engine;

std::optional<qint64> taskNumber(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    try {
        return jsonInt(value, "number", ReadRule{.realAsInt = true});
    } catch (const FormatError&) {
        return std::nullopt;  // beyond what a 64-bit integer holds
    }
}

std::optional<DeviceTask> DeviceTask::fromBackend(const Json& item) {
    if (!item.is_object()) return std::nullopt;
    const Json id = item.value("id", Json());
    const Json mid = item.value("mid", Json());
    const Json exp = item.value("exp", Json());
    const Json steps = item.value("steps", Json());
    if (!id.is_string() || id.get<std::string>().empty()) return std::nullopt;
    if (!mid.is_string() || mid.get<std::string>().empty()) return std::nullopt;
    if (!exp.is_number() || !steps.is_array() || steps.empty()) return std::nullopt;
    DeviceTask task;
    task.id = QString::fromStdString(id.get<std::string>());
    task.mid = QString::fromStdString(mid.get<std::string>());
    const std::optional<qint64> expiry = taskNumber(exp);
    // A number can still be out of range for 64 bits, and such an expiry rejects the whole task.
    if (!expiry) return std::nullopt;
    task.exp = *expiry;
    for (const Json& step : steps) {
        // One bad step rejects the task rather than being skipped, since running the others
        // without it would change the sequence.
        if (!step.is_object()) return std::nullopt;
        task.steps.append(step);
    }
    return task;
}

Json DeviceTask::toJson() const {
    Json map = Json::object();
    map["id"] = id;
    map["mid"] = mid;
    map["exp"] = exp;
    Json list = Json::array();
    for (const Json& step : steps) list.push_back(step);
    map["steps"] = std::move(list);
    map["attempts"] = attempts;
    return map;
}

DeviceTaskReply replyFromResponse(std::optional<int> status, const Json& body) {
    // Tested ahead of the general range because run() treats "auth" as final, while "http" leaves
    // the task open: 401 ends it, 500 does not. Without a status both tests are passed over and
    // the body alone decides.
    if (status && (*status == 401 || *status == 403)) return failed("auth", status);
    if (status && (*status < 200 || *status > 299)) return failed("http", status);
    DeviceTaskReply reply;
    reply.http = status;
    if (body.is_object()) {
        reply.reply = body;
        return reply;
    }
    if (body.is_string()) {
        try {
            Json decoded = parseJson(QByteArray::fromStdString(body.get<std::string>()));
            // Text that decodes to something other than an object, such as "[1]", falls through to
            // "parse" like text that cannot be decoded.
            if (decoded.is_object()) {
                reply.reply = std::move(decoded);
                return reply;
            }
        } catch (const FormatError&) {
        }
    }
    return failed("parse", status);
}

bool _VerifiedRouteTransport::verifiedAt(const QString& address) const {
    const WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) return false;
    const std::optional<QString> ip = hub->verifiedLocalIpFor(mid_);
    return ip && *ip == address;
}

Task<std::optional<QString>> _VerifiedRouteTransport::verifiedMid(QString address) {
    if (!verifiedAt(address)) co_return std::nullopt;
    const std::optional<QString> mid = mid_;  // a copy: g++ 12 moves from a member named in co_return
    co_return mid;
}

Task<bool> _VerifiedRouteTransport::alive(QString address) { co_return verifiedAt(address); }

Task<DeviceTaskReply> _VerifiedRouteTransport::send(QString address, Json request, std::chrono::milliseconds timeout) {
    // Asked again for each send, because the hub's verified address can change between two steps
    // of the same task.
    if (!verifiedAt(address)) co_return failed("refused");
    try {
        auto rest = std::make_shared<RestService>(address, mid_);
        auto abort = std::make_shared<CancelToken>();
        rest->setAbort(abort);
        const HttpResponse response = co_await withTimeout(taskPost(rest, std::move(request)), timeout,
                                                           QStringLiteral("The device task step"), cancelling(abort));
        co_return replyFromResponse(response.status, response.data);
    } catch (const TimeoutError&) {
        co_return failed("timeout");
    } catch (const HttpError& error) {
        // Without a response there is no status to judge. Both words chosen here count as
        // connectionLost(), so the engine will wait for the module to come back.
        if (!error.response) {
            const bool timedOut =
                error.kind == HttpErrorKind::connectionTimeout || error.kind == HttpErrorKind::receiveTimeout;
            co_return failed(timedOut ? "timeout" : "refused");
        }
        const int status = error.response->status;
        co_return failed(status == 401 || status == 403 ? "auth" : "http", status);
    } catch (const StateError&) {
        co_return failed("refused");  // the route lost its verification on the way
    }
}

bool DeviceTaskEngine::isRefusedStep(const Json& step) {
    if (!step.is_object()) return false;
    const Json method = step.value("method", Json());
    return method.is_string() && method.get<std::string>().starts_with("local_auth.");
}

Json DeviceTaskEngine::withoutSecrets(Json value) {
    // Members under secret keys are dropped; the redaction engine's walk then marks what remains and
    // cuts a value nested deeper than it follows.
    std::vector<std::pair<Json*, int>> pending{{&value, 0}};
    // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack. The
    // root has depth 0 and its members depth 1. The stored pointers stay valid because a
    // container's members are pushed only after its own erasures are finished, and it is not
    // changed again afterwards.
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        // Only containers are cut at the limit; a plain value at the same depth stays as it is.
        if (depth >= Redaction::kMaxDepth && (item->is_object() || item->is_array())) {
            *item = Json(Redaction::kTooDeep);
            continue;
        }
        if (item->is_object()) {
            for (auto it = item->begin(); it != item->end();) {
                if (Redaction::_isSecretKey(QString::fromStdString(it.key()))) it = item->erase(it);
                else ++it;
            }
        }
        if (item->is_object() || item->is_array())
            for (Json& inner : *item) pending.emplace_back(&inner, depth + 1);
    }
    return value;
}

void DeviceTaskEngine::add(const char* event, Json keys) {
    const bool end = qstrcmp(event, "end") == 0;
    // With kMaxLog at 100, other events fill at most 99 entries. Later ones are dropped without
    // stopping the run.
    if (!end && log_.size() >= kMaxLog - 1) return;  // room is always left for "end"
    Json entry = Json::object();
    entry["t"] = Clock::I().now().millis();
    entry["ev"] = event;
    for (auto& [key, item] : keys.items()) entry[key] = std::move(item);
    log_.append(std::move(entry));
}

DeviceTaskRun DeviceTaskEngine::finish(bool ok, bool done) {
    add("end", Json::object({{"ok", ok}}));
    DeviceTaskRun run;
    // Moves the results out and leaves both members empty for the next run.
    run.log = std::exchange(log_, {});
    run.replies = std::exchange(replies_, {});
    run.done = done;
    return run;
}

Task<DeviceTaskRun> DeviceTaskEngine::run(DeviceTask task, QString address) {
    log_.clear();
    // One null slot per step lets replies_[i] be assigned directly, and an early end still reports
    // a list as long as the steps. cancelled_ is not reset, so a cancel() made before the run
    // still counts.
    replies_ = QList<Json>(task.steps.size(), Json());
    add("reach", Json::object({{"ip", address}}));

    const std::optional<QString> seen = co_await transport_->verifiedMid(address);
    // An unverified address and a different module both end here; done stays false, so a later
    // attempt may still succeed.
    if (seen != std::optional<QString>(task.mid)) {
        Json keys = Json::object();
        if (seen) keys["seen"] = *seen;
        add("mid_mismatch", std::move(keys));
        co_return finish(false, false);
    }
    add("mid_ok");

    // A task that would read or change the module's local credentials is settled without sending
    // anything: none of its steps runs, not even the harmless ones before it.
    for (qsizetype i = 0; i < task.steps.size(); ++i) {
        if (!isRefusedStep(task.steps[i])) continue;
        add("step", Json::object({{"i", i}, {"ms", 0}, {"err", "refused"}, {"ok", false}}));
        // Done is true because the same step would be refused on any further attempt.
        co_return finish(false, true);
    }

    for (qsizetype i = 0; i < task.steps.size(); ++i) {
        if (i > 0) co_await Clock::I().sleep(timing_.stepGap);
        // Tested after the pause, so a cancel() that arrives during it stops the next step before
        // it is sent.
        if (cancelled_) co_return finish(false, false);
        const std::optional<DeviceTaskReply> sent = co_await _sendStep(task.steps[i], i, address);
        if (!sent) {
            add("back_timeout");
            co_return finish(false, false);
        }
        if (!sent->err) {
            // The conditional yields a temporary, and binding it to the reference keeps it alive
            // to the end of this block.
            const Json& reply = sent->reply ? *sent->reply : Json();
            // The report goes to the cloud: no secret and no raw RF code of the module travels in it.
            replies_[i] = CommunicationService::privacySafeRemoteReply(task.steps[i], withoutSecrets(reply));
            if (reply.is_object()) {
                const Json src = reply.value("src", Json());
                // A module names itself with or without the "ivra-" prefix of its network name.
                if (src.is_string() && !src.get<std::string>().empty() &&
                    WsHub::_normalizeMid(QString::fromStdString(src.get<std::string>())) != WsHub::_normalizeMid(task.mid)) {
                    add("mid_mismatch", Json::object({{"seen", src}}));
                    co_return finish(false, false);
                }
                // The module understood the request and reported an error: later steps are not
                // sent, and the task counts as done.
                if (!reply.value("error", Json()).is_null()) co_return finish(false, true);
            }
            continue;
        }
        // Only "auth" settles the task. With "http", "parse" or a connection lost again, another
        // attempt remains wanted.
        co_return finish(false, *sent->err == QLatin1String("auth"));
    }
    co_return finish(true, true);
}

Task<std::optional<DeviceTaskReply>> DeviceTaskEngine::_sendStep(Json step, qsizetype index, QString address) {
    // A step is sent at most three times: first, once more straight after a time-out, and once
    // after the module has come back. Two time-outs followed by a return give the log step, retry,
    // step, back, step. A "refused" skips the quick retry and goes directly to waiting.
    DeviceTaskReply reply = co_await _timedSend(step, index, address);
    if (reply.err == QLatin1String("timeout")) {
        add("retry", Json::object({{"i", index}}));
        reply = co_await _timedSend(step, index, address);
    }
    // A cancelled send also reports "refused", so the flag is needed here to keep a cancelled
    // attempt from waiting for the module.
    if (reply.connectionLost() && !cancelled_) {
        const std::optional<qint64> away = co_await _waitBack(address);
        if (!away) co_return std::nullopt;
        add("back", Json::object({{"ms", *away}}));
        // Whatever this send gives is final, even another lost connection.
        reply = co_await _timedSend(std::move(step), index, address);
    }
    co_return reply;
}

Task<DeviceTaskReply> DeviceTaskEngine::_timedSend(Json step, qsizetype index, QString address) {
    // The monotonic clock keeps the measured time right when the wall clock is adjusted.
    const auto started = Clock::I().monotonic();
    DeviceTaskReply reply;
    // Nothing reaches the transport in this case, yet the step is still logged with its error.
    if (!step.is_object() || cancelled_) {
        reply = failed("refused");
    } else {
        try {
            reply = co_await transport_->send(address, std::move(step), timing_.stepTimeout);
        } catch (const std::exception&) {
            LogA::d(QStringLiteral("device task step failed: ") + describeError(std::current_exception()).typeName);
            reply = failed("refused");
        }
    }
    Json keys = Json::object();
    keys["i"] = index;
    keys["ms"] = wholeMillis(Clock::I().monotonic() - started);
    if (reply.http) keys["http"] = *reply.http;
    if (reply.err) keys["err"] = *reply.err;
    // An answer carrying a non-null "error" has no err of its own, but the log must still show the
    // step as not ok.
    const bool refusedByModule = reply.reply && reply.reply->is_object() && !reply.reply->value("error", Json()).is_null();
    keys["ok"] = !reply.err && !refusedByModule;
    add("step", std::move(keys));
    co_return reply;
}

Task<std::optional<qint64>> DeviceTaskEngine::_waitBack(QString address) {
    const auto started = Clock::I().monotonic();
    for (;;) {
        // The limit is tested before each pause, not after it. With the default 90000 and 3000 ms,
        // and polls that take no time, the thirtieth poll at 90000 ms still counts and the next
        // round gives up.
        if (Clock::I().monotonic() - started >= timing_.backLimit) co_return std::nullopt;
        co_await Clock::I().sleep(timing_.pollEvery);
        if (cancelled_) co_return std::nullopt;
        bool back = false;
        try {
            back = co_await transport_->alive(address);
        } catch (const std::exception&) {
            // A failed check counts as not back yet, so polling goes on until the limit.
            back = false;
        }
        if (back) co_return wholeMillis(Clock::I().monotonic() - started);
    }
}
