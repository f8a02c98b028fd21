/*
 * Asks a module for its schedules, checks the reply, stores it and then has the module list
 * rebuilt. A failed check or a standard exception on the way ends in false.
 */
#include "schedule/schedule_list_reader.h"

#include "daos/data_dao.h"
#include "services/communication_service.h"
#include "services/handlers.h"
#include "services/jrpc.h"
#include "services/packet_router.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

Task<bool> readScheduleList(ModuleVM vm) {
    try {
        SendOptions options;
        options.prompt_device_errors = false;
        options.prompt_connection_errors = false;
        const std::optional<Json> reply = co_await Handlers::_send(vm, JRPC::sched_get_all(), std::move(options));
        if (!reply || !reply->is_object() || !CommunicationService::rpcResultOk(reply)) co_return false;
        const auto params = reply->find("params");
        // The lookups by name below need an object; value() throws on other JSON types.
        if (params == reply->end() || !params->is_object()) co_return false;
        if (vm.schema == 0) {
            // A schema 0 reply is normalized first and stored under a key built from the module's
            // id; the identity check of the other branch is not made for it.
            co_await DataDao::I().set(PacketRouter::_normalize_scheds_payload_v0(*params, vm.mid), vm.mid + QStringLiteral("-scheds"));
        } else {
            // Stored only as this module's schedules: a reply cannot overwrite another module's data or
            // another kind of document.
            if (params->value("t", Json()) != Json("scheds") || params->value("mid", Json()) != Json(vm.mid.toStdString())) {
                LogA::w(QStringLiteral("schedule list of mid=") + vm.mid + QStringLiteral(" not stored: the answer is not this module's schedules"));
                co_return false;
            }
            co_await DataDao::I().set(*params);
        }
        // Runs after the store, so that the rebuild can take in the new list.
        co_await Handlers::_rebuildAndRefresh();
        co_return true;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("schedule list read failed mid=") + vm.mid + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    co_return false;
}
