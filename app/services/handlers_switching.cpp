// Switching an output: a tap, a timed command, a simulated module, and reloading a list afterwards.

#include "services/handlers.h"

#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "platform/clock.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/commands_in_flight.h"
#include "services/demo_mode_service.h"
#include "services/demo_switch.h"
#include "services/jrpc.h"
#include "services/local_rpc_client.h"
#include "services/packet_router.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

namespace detail_handlers_switching {

Handlers::DurationPicker& durationPicker() {
    static Handlers::DurationPicker picker;
    return picker;
}

bool isLockedOutput(const ModuleDOut& output) { return output.hidden.value_or(0) == 1 || output.locked.value_or(0) == 1; }

// Refuses a hidden or locked output with the lock dialog; true when it was refused.
Task<bool> refuseLocked(const ModuleVM& vm, qint64 id) {
    const std::optional<ModuleDOut> output = vm.getSwichById(id);
    if (!output || !isLockedOutput(*output)) co_return false;
    InfoRequest dialog;
    dialog.message = Handlers::tr("Output is locked by the security system");
    co_await Navigator::info(std::move(dialog));
    co_return true;
}

qint64 elapsedMs(std::chrono::microseconds since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::I().monotonic() - since).count();
}

}  // namespace detail_handlers_switching

using namespace detail_handlers_switching;

void Handlers::setDurationPicker(DurationPicker picker) { durationPicker() = std::move(picker); }

Task<> Handlers::onSwitchTap(ModuleVM vm, qint64 id) {
    const std::optional<ModuleDOut> output = vm.getSwichById(id);
    if (!output) co_return;
    // A switch of this output is on its way (from whichever tile): a second press sends nothing.
    if (CommandsInFlight::busy({vm.mid, CommandsInFlight::Kind::output, id})) co_return;
    const bool refused = co_await refuseLocked(vm, id);
    if (refused) co_return;
    const qint64 target = output->state == 0 ? 1 : 0;
    co_await _onSwitchCmdRaw(std::move(vm), id, target);
}

Task<> Handlers::onSwitchLongTap(ModuleVM vm, qint64 id) {
    if (!durationPicker()) co_return;
    const std::optional<std::chrono::seconds> chosen = co_await durationPicker()(std::chrono::seconds(0));
    if (!chosen || chosen->count() == 0) co_return;
    co_await _onSwitchCmdRaw(std::move(vm), id, 1, std::chrono::duration_cast<std::chrono::microseconds>(*chosen));
}

Task<> Handlers::_demoSwitchToggle(ModuleVM vm, qint64 id, qint64 target) {
    if (id < 0 || id > 62) co_return;
    co_await DemoSwitch::_demoSwitchToggle(vm.mid, static_cast<int>(id), target == 1 ? 1 : 0);
}

Task<> Handlers::_onSwitchCmdRaw(ModuleVM vm, qint64 id, qint64 target, std::optional<std::chrono::microseconds> duration) {
    // A timed command reaches here without the tap, so the lock is checked again.
    const bool refused = co_await refuseLocked(vm, id);
    if (refused) co_return;
    // The output is busy until the reply (or the time-out): every tile showing it reads this. A second
    // switch of a busy output is not sent; a timed command is, even while a tap's switch travels: the
    // user chose it and its duration after the tap, and it keeps the output busy until its own reply.
    const CommandsInFlight::Item item{vm.mid, CommandsInFlight::Kind::output, id};
    CommandsInFlight::Hold hold = duration ? CommandsInFlight::I().join(item) : CommandsInFlight::I().begin(item);
    if (!hold) co_return;
    const auto* demo = Registry::tryFind<DemoModeService>();
    if (demo && demo->isSimulatedDevice(vm.mid)) {
        co_await _demoSwitchToggle(std::move(vm), id, target);
        co_return;
    }

    std::exception_ptr failure;
    try {
        const Json request = JRPC::sw_set(id, target, duration);
        if (vm.schema == 0) {
            const std::optional<QString> ip = WsHub::I().verifiedLocalIpFor(vm.mid);
            if (!ip) {
                co_await CommunicationService(vm).send_old(request);
                co_return;
            }
            RestService rest(*ip, vm.mid, vm.name.value_or(vm.mid));
            const auto started = Clock::I().monotonic();
            const Json reply = co_await rest.jrpc_post(request);
            LogA::i(QStringLiteral("rest result in %1ms: ").arg(elapsedMs(started)), QString::fromUtf8(printJson(reply)));
            // A refusal of the module leaves the stored bit as it is.
            if (!CommunicationService::rpcResultOk(reply)) {
                _errorNotice(CommunicationService::rpcFailureMessage(reply).value_or(QString()));
                co_return;
            }
            std::optional<StateM> state = co_await StateDao::I().get(vm.mid);
            if (!state) co_return;
            if (applyOptimisticOutputState(*state, id, target)) {
                co_await StateDao::I().set(*state);
                LogA::i(QStringLiteral("status in %1ms: ").arg(elapsedMs(started)), QString::fromUtf8(printJson(state->toMap())));
            }
            co_await _rebuildAndRefresh();
        } else if (vm.schema == 1) {
            const bool local = isLocallyConnected(vm);
            SendOptions options;
            options.mid = vm.mid;
            options.local_method = LocalComMethodSelector::rest;
            const std::optional<Json> reply = co_await CommunicationService::send_v2(
                request, local, vm.isCloudAccessEnabled(), local ? vm.localIp.value_or(QString()) : QString(), std::move(options));
            if (!CommunicationService::rpcResultOk(reply)) {
                _errorNotice(CommunicationService::rpcFailureMessage(reply).value_or(QString()));
                co_return;
            }
            // A timed command changes no stored state: the module reports when the time is over.
            if (duration) co_return;
            std::optional<StateM> state = co_await StateDao::I().get(vm.mid);
            if (state && applyOptimisticOutputState(*state, id, target)) co_await StateDao::I().set(*state);
            co_await _rebuildAndRefresh();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString text = _failureText(failure);
        LogA::e(QStringLiteral("switch failed: ") + text);
        _errorNotice(text);
    }
}

Task<> Handlers::_reloadIo(ModuleVM vm, Json request) {
    const std::optional<Json> reply = co_await _send(vm, request);
    if (!reply || !reply->is_object()) co_return;
    const auto params = reply->find("params");
    if (params == reply->end() || !params->is_object()) co_return;
    // The answer names its own document; store it only as this module's list of the asked kind, so
    // a wrong answer cannot overwrite another module's data or another kind of document.
    const Json kind = request.value("method", Json()) == JRPC::douts_getAll()["method"] ? Json("douts") : Json("dins");
    if (params->value("mid", Json()) != Json(vm.mid.toStdString()) || params->value("t", Json()) != kind) {
        LogA::w(QStringLiteral("reload mid=") + vm.mid + QStringLiteral(": the answer is not this module's list"));
        co_return;
    }
    co_await DataDao::I().set(*params);
    co_await _rebuildAndRefresh();
}
