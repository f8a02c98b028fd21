// Changing an output's or input's name and icon from a long press.

#include "services/handlers.h"

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "models/din.h"
#include "models/dout.h"
#include "platform/errors.h"
#include "services/config_edit.h"
#include "services/held_items.h"
#include "services/home_modules.h"
#include "services/jrpc.h"
#include "services/ws/websocket_service.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"
#include "utils/utils.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace detail_handlers_io {

Handlers::NameIconEditor& nameIconEditor() {
    static Handlers::NameIconEditor editor;
    return editor;
}

// The shared module list shows the new name at once, until the next rebuild replaces it.
template <typename Apply>
void renameInList(const QString& mid, Apply apply) {
    QList<ModuleVM> modules = HomeModules::modules();
    for (ModuleVM& module : modules) {
        if (module.mid == mid) apply(module);
    }
    HomeModules::setModules(std::move(modules));
}

// Output `id` as the module's stored list of outputs holds it; none when the list or the entry is not stored.
Task<std::optional<Json>> storedOutput(QString mid, qint64 id) {
    const std::optional<QString> of = std::move(mid);
    const QList<Collection<RawMap>> lists = co_await DataDao::I().queryDouts<RawMap>(of);
    for (const Collection<RawMap>& list : lists)
        if (std::optional<Json> found = heldItemById(list, id)) co_return found;
    co_return std::nullopt;
}

// The parameters that rename item `id` of a legacy module's configuration list `key` ("relays",
// "inputs") as `chosen` says: the item as the module gave it with only the name and the icon the user
// changed put in (`shown`: the icon the dialog opened with). None when no such item is stored.
template <typename Record>
Task<std::optional<Json>> legacyRename(QString mid, const char* key, qint64 id, Handlers::NameAndIcon chosen, std::optional<CIcon> shown) {
    const std::optional<Json> config = co_await ConfigDao::I().heldByMid(std::move(mid));
    const Json* list = config && config->is_object() && config->contains(key) ? &(*config)[key] : nullptr;
    if (!list || !list->is_array() || id < 0 || std::cmp_greater_equal(id, list->size())) co_return std::nullopt;
    const Json held = (*list)[static_cast<std::size_t>(id)];
    Record record = Record::fromMap(held);
    record.n = heldLabel(chosen.name, record.n);
    if (chosen.icon != shown) record.ic = chosen.icon;
    co_return Json::object({{"i", id}, {"data", heldItemWithEdit(held, record.toMap(), &heldItemAsRead<Record>)}});
}

// A legacy module takes its configuration's changes only over the local socket; false when that is down.
bool sentLegacy(const ModuleVM& vm, const Json& request) {
    if (!Handlers::isLocallyConnected(vm)) return false;
    WebsocketService::local_send_raw(vm.mid, request);
    return true;
}

}  // namespace detail_handlers_io

using namespace detail_handlers_io;

void Handlers::setNameIconEditor(NameIconEditor editor) { nameIconEditor() = std::move(editor); }

Task<> Handlers::onSubmoduleOutputLongTap(ModuleVM vm, qint64 id) {
    std::optional<ModuleDOut> output;
    for (const ModuleDOut& candidate : vm.douts.value_or(QList<ModuleDOut>())) {
        if (candidate.id == id) output = candidate;
    }
    if (!output || !nameIconEditor()) co_return;
    try {
        const std::optional<NameAndIcon> chosen = co_await nameIconEditor()(output->icon, output->name);
        if (!chosen) co_return;
        renameInList(vm.mid, [&](ModuleVM& module) {
            if (!module.douts) return;
            for (ModuleDOut& entry : *module.douts) {
                if (entry.id == id) entry.name = chosen->name;
            }
        });
        if (!vm.supportsIoUpsert()) {
            const std::optional<Json> params = co_await legacyRename<RelayM>(vm.mid, "relays", id, *chosen, output->icon);
            if (!params) co_return;
            Json request = JRPC::dout_set(id, RelayM{});
            request["params"] = *params;
            if (!sentLegacy(vm, request)) Utils::toast(tr("Unable to send data to module"));
            co_return;
        }
        // The module takes the parameters as the output's whole record: what is left out (the
        // startup state, the inversion) would be reset. The record starts from the module's own list
        // as stored (fetched first when it is not), else from the module view.
        std::optional<Json> stored = co_await storedOutput(vm.mid, id);
        if (!stored) {
            Json listRequest = JRPC::douts_getAll();
            co_await _reloadIo(vm, std::move(listRequest));
            stored = co_await storedOutput(vm.mid, id);
        }
        // The stored output with only the name and icon changed: every other field, those this app
        // does not read too, goes back as the module holds it.
        std::optional<DoutM1> read;
        if (stored) {
            try {
                read = DoutM1::fromMap(*stored);
            } catch (const FormatError&) {
                stored.reset();  // not read here: the record starts from the module view
            }
        }
        DoutM1 record = read.value_or(output->record());
        record.n = chosen->name;
        record.ic = chosen->icon;
        Json request = JRPC::dout_upsert(record);
        request["params"] = heldItemWithEdit(stored, record.toMap(), &heldItemAsRead<DoutM1>);
        const std::optional<Json> reply = co_await _send(vm, std::move(request));
        _rpc_accepted(reply);
        co_await _reloadIo(vm, JRPC::douts_getAll());
        LogA::i(QStringLiteral("result = ") + (reply ? QString::fromUtf8(printJson(PacketLogger::scrub(*reply))) : QStringLiteral("null")));
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("output rename failed: ") + QString::fromUtf8(e.what()));
        Utils::toast(tr("Error sending data"));
    }
}

Task<> Handlers::onSubmoduleInputLongTap(ModuleVM vm, qint64 id) {
    std::optional<ModuleDIn> input;
    for (const ModuleDIn& candidate : vm.dins) {
        if (candidate.id == id) input = candidate;
    }
    if (!input || !nameIconEditor()) co_return;
    try {
        const std::optional<NameAndIcon> chosen = co_await nameIconEditor()(input->icon, input->name);
        if (!chosen) co_return;
        renameInList(vm.mid, [&](ModuleVM& module) {
            for (ModuleDIn& entry : module.dins) {
                if (entry.id == id) entry.name = chosen->name;
            }
        });
        if (!vm.firmwareAtLeast(QStringLiteral("4.00+32"))) {
            const std::optional<Json> params = co_await legacyRename<InputM>(vm.mid, "inputs", id, *chosen, input->icon);
            if (!params) co_return;
            Json request = JRPC::din_set(id, InputM{});
            request["params"] = *params;
            if (!sentLegacy(vm, request)) Utils::toast(tr("Unable to send data to module"));
            co_return;
        }
        DinM1 record;
        record.i = id;
        record.n = chosen->name;
        // The symbol shown for an input without an icon is no icon of the module's: it is not sent.
        if (chosen->icon && chosen->icon->inCatalogue()) record.ic = chosen->icon;
        Json request = JRPC::din_upsert(record);
        // Only the id, name and icon change: the input's type, bound output and timing stay as the
        // module has them.
        for (const char* kept : {"t", "o", "inv", "it"}) request["params"].erase(kept);
        const std::optional<Json> reply = co_await _send(vm, std::move(request));
        _rpc_accepted(reply);
        co_await _reloadIo(vm, JRPC::dins_getAll());
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("input rename failed: ") + QString::fromUtf8(e.what()));
        Utils::toast(tr("Error sending data"));
    }
}
