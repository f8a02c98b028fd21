// Reading a module's status, and setting the security system's arm state.

#include "services/handlers.h"

#include "daos/state_dao.h"
#include "platform/task.h"
#include "services/cloud_http_client.h"
#include "services/home_module_list_service.h"
#include "services/home_modules.h"
#include "services/jrpc.h"
#include "services/packet_router.h"
#include "utils/log_a.h"
#include "utils/utils.h"

#include <nlohmann/json.hpp>

namespace detail_handlers_status {

// The whole number under `key`; none when it is absent or of another type.
std::optional<qint64> integerField(const Json& map, const char* key) {
    // Only a JSON integer counts: {"state": 2} gives 2, while 2.0 and "2" give none.
    const auto value = map.find(key);
    if (value == map.end() || !value->is_number_integer()) return std::nullopt;
    return value->get<qint64>();
}

}  // namespace detail_handlers_status

using namespace detail_handlers_status;

// Sends the status request, stores the state in the reply, then rebuilds the view models. The
// result is true only after a state was stored. `silent` drops the toasts and error prompts;
// `quiet` drops the journal entry and the log line of the reply, and tries to rebuild this module
// alone.
Task<bool> Handlers::status_get(ModuleVM vm, bool localOnly, std::optional<Json> params, bool quiet, bool silent) {
    const bool connected = isLocallyConnected(vm);
    try {
        Json request = params ? JRPC::status_get(std::move(*params)) : JRPC::status_get();
        SendOptions options;
        options.mid = vm.mid;
        options.prompt_device_errors = !silent;
        options.prompt_connection_errors = !silent;
        options.journal = !quiet;
        const std::optional<Json> reply = co_await CommunicationService::send_v2(
            std::move(request), connected, localOnly ? false : vm.isCloudAccessEnabled(), vm.localIp.value_or(QString()),
            std::move(options));
        if (!reply) {
            if (!silent) Utils::toast(tr("Error sending data"), true);
            co_return false;
        }
        // For a reply that is not an object this is the end iterator, and hasParams is false then,
        // so it is never dereferenced below.
        const auto stateMap = reply->is_object() ? reply->find("params") : reply->end();
        const bool hasParams = reply->is_object() && stateMap != reply->end();
        if (!quiet) LogA::i(QStringLiteral("status_get = ") + (hasParams ? QString::fromUtf8(printJson(*stateMap)) : QStringLiteral("null")));
        // A reply without a state object ends here with false and no toast, whatever `silent`
        // says.
        if (!hasParams || !stateMap->is_object()) co_return false;

        // `connected` was read before the request went out, so the reply itself is consulted too
        // before the state is stored as local or not.
        const ConfigTransport transport = CommunicationService::resolvedResponseTransport(*reply, connected);
        const std::optional<StateM> stored =
            co_await PacketRouter::storeIncomingStateMap(*stateMap, transport == ConfigTransport::local, vm.mid);
        if (!stored) co_return false;

        // When the single rebuild reports false, control falls through to the full rebuild, and
        // the result is still true because the state is already stored.
        if (quiet) {
            const bool applied = co_await HomeModules::rebuildOne(vm.mid);
            if (applied) co_return true;
        }
        co_await _rebuildAndRefresh();
        co_return true;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("status_get failed: ") + QString::fromUtf8(e.what()));
    }
    // Reached only after the catch above, since each path through the try block returns by itself.
    if (!silent) Utils::toast(tr("Error sending data"), true);
    co_return false;
}

// For schemas other than 0 this waits for the reply and changes the stored arm state only once the
// module accepted the request. Only an HttpError becomes a notice; other exceptions leave through
// the task.
Task<> Handlers::on_security_system_state_tap(ModuleVM vm, SSState state) {
    const Json request = JRPC::ss_state_set(state);
    if (vm.schema == 0) {
        // Handed to the legacy sender; nothing waits for the module.
        ModuleVM legacy = vm;
        detach(CommunicationService(std::move(legacy)).send_old(request), "Handlers::on_security_system_state_tap");
        co_return;
    }
    std::exception_ptr failure;
    try {
        const std::optional<Json> reply = co_await _send(vm, request);
        if (!_rpc_accepted(reply)) co_return;
        std::optional<StateM> stored = co_await StateDao::I().get(vm.mid);
        if (stored) {
            const auto params = reply->find("params");
            if (params != reply->end() && params->is_object()) {
                // The module's own answer wins over the tapped state, which is kept only when
                // "state" gives no usable value.
                stored->sss = SSState::fromValue(integerField(*params, "state")).value_or(state);
                stored->ssr = SSRuntimeState::fromValue(integerField(*params, "runtime_state"));
            } else {
                // Accepted without details: the tapped state is taken as reached, with nothing
                // running.
                stored->sss = state;
                stored->ssr = SSRuntimeState(SSRuntimeState::idle);
            }
            co_await StateDao::I().set(*stored);
        }
        // Runs even when the module had no stored state to update.
        co_await _rebuildAndRefresh();
    } catch (const HttpError&) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString text = _failureText(failure);
        LogA::e(QStringLiteral("security state failed: ") + text);
        _errorNotice(text);
    }
}
