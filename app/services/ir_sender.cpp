/*
 * Sends a module's IR requests through CommunicationService, either once with send() or repeatedly
 * with hold(), and builds the labels of its blasters. Both ways read failures with rpcError(), but
 * send() throws them while hold() shows a notice and ends. A counter shared by the sender and its
 * holds decides which hold is current: startHold() counts up and passes the new number on, and the
 * loop runs only while the counter still equals it. Counting up again, by stopHold() or a newer
 * hold, is therefore enough to end it.
 */
#include "services/ir_sender.h"

#include "platform/clock.h"
#include "utils/app_notice.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace detail_ir_sender {

QString textOf(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromUtf8(printJson(value));
}

// "msg", else "message", else "code" of an error map, as text.
std::optional<QString> mapError(const Json& error) {
    // A null entry is passed over, so {"msg": null, "code": 5} gives "5". A map with none of the
    // three counts as no error.
    for (const char* key : {"msg", "message", "code"})
        if (error.contains(key) && !error[key].is_null()) return textOf(error[key]);
    return std::nullopt;
}

std::optional<QString> errorOf(const Json& error) {
    if (error.is_object()) return mapError(error);
    if (!error.is_null()) return textOf(error);
    return std::nullopt;
}

bool busyCode(const Json& error) { return error.is_object() && error.contains("code") && textOf(error["code"]) == QLatin1String("409"); }

bool localAllowed(const ModuleVM& vm) { return vm.localStatus == WSReconnectStatus::connected; }

SendOptions optionsFor(const ModuleVM& vm) {
    SendOptions options;
    options.mid = vm.mid;
    options.local_method = LocalComMethodSelector::rest;
    return options;
}

// Takes everything by value, so the coroutine's frame owns it and needs no IrSender once started.
Task<> hold(ModuleVM vm, std::shared_ptr<int> generation, int mine, std::function<Json()> build, std::function<bool()> keepGoing,
            QString connectionError) {
    Clock& clock = Clock::I();
    while (keepGoing() && *generation == mine) {
        const auto started = clock.monotonic();
        // A fresh slot for each round, so an old error cannot carry over. The callback shares its
        // ownership.
        auto reported = std::make_shared<std::optional<Json>>();
        SendOptions options = optionsFor(vm);
        // The router's prompts are off because the hold reports a failure itself, once, instead of
        // at each repetition.
        options.prompt_device_errors = false;
        options.prompt_connection_errors = false;
        options.on_device_error = [reported](const Json& error) { *reported = error; };
        const std::optional<Json> reply =
            co_await CommunicationService::send_v2(build(), localAllowed(vm), vm.isCloudAccessEnabled(), vm.localIp.value_or(QString()), options);
        // The button may have been released during the wait; the outcome is then dropped, even if
        // it was an error.
        if (!keepGoing() || *generation != mine) co_return;
        std::optional<QString> error;
        if (reply) error = IrSender::rpcError(*reply);
        else if (*reported) error = errorOf(**reported);
        else error = connectionError;
        // A 409 does not end the hold: the round counts as done and the next one follows on
        // schedule.
        const bool busy = IrSender::isBusy(reply) || (!reply && *reported && busyCode(**reported));
        if (error && !busy) {
            // Marks this hold's number as spent, so generation() shows that it is over.
            ++*generation;
            AppNotice::error(*error, IrSender::kHoldNotice);
            co_return;
        }
        // A round that took 50 ms waits another 70; one that took 200 ms is followed at once.
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(clock.monotonic() - started);
        if (spent < IrSender::kHoldPeriod) co_await clock.sleep(IrSender::kHoldPeriod - spent);
    }
}

}  // namespace detail_ir_sender

using namespace detail_ir_sender;

QList<int> irBlasterIdsOf(const QList<int>& ids) {
    QList<int> distinct;
    for (int id : ids)
        if (!distinct.contains(id)) distinct.append(id);
    return distinct;
}

QString irBlasterName(int id) {
    if (id == 0) return IrSender::tr("Built-in");
    return IrSender::tr("Blaster %1").arg(id);
}

// For example, id 2 with " TV ", "AC", "TV" and "" gives "Blaster 2 · AC, TV".
QString irBlasterLabel(int id, const QStringList& deviceNames) {
    QStringList names;
    for (const QString& name : deviceNames) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty() && !names.contains(trimmed)) names.append(trimmed);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    if (names.isEmpty()) return irBlasterName(id);
    return irBlasterName(id) + QStringLiteral(" \u00b7 ") + names.join(QStringLiteral(", "));
}

std::optional<QString> IrSender::rpcError(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    // A top-level "error" decides alone, even when null; "payload" is looked at only without one.
    // isBusy() searches in the same order, so both judge the same error.
    if (reply.contains("error")) return errorOf(reply["error"]);
    const Json payload = reply.value("payload", Json());
    if (!payload.is_object() || !payload.contains("error")) return std::nullopt;
    return errorOf(payload["error"]);
}

bool IrSender::isBusy(const std::optional<Json>& reply) {
    if (!reply || !reply->is_object()) return false;
    if (reply->contains("error")) return busyCode((*reply)["error"]);
    const Json payload = reply->value("payload", Json());
    return payload.is_object() && payload.contains("error") && busyCode(payload["error"]);
}

Task<Json> IrSender::send(Json request, QString connectionError) {
    // A copy in the coroutine's frame, so nothing after the wait reads the sender's members.
    const ModuleVM vm = vm_;
    const std::optional<Json> reply = co_await CommunicationService::send_v2(std::move(request), localAllowed(vm), vm.isCloudAccessEnabled(),
                                                                             vm.localIp.value_or(QString()), optionsFor(vm));
    if (!reply) throw IrSendError(connectionError.toStdString());
    if (const std::optional<QString> error = rpcError(*reply)) throw IrSendError(error->toStdString());
    co_return reply->is_object() ? reply->value("params", Json()) : Json();
}

Task<> IrSender::startHold(std::function<Json()> build, std::function<bool()> keepGoing, QString connectionError) {
    // Returns before counting up, so a refused start does not end a hold that is already running.
    if (!vm_.hasIrTransmitCapability()) co_return;
    // Everything of the sender is copied before the first wait: the screen may close during a hold.
    const int mine = ++*generation_;
    co_await hold(vm_, generation_, mine, std::move(build), std::move(keepGoing), std::move(connectionError));
}
