#include "views/security_system/security_entries.h"

#include "platform/checked_number.h"
#include "platform/json_read.h"
#include "platform/registry.h"
#include "services/accepted_config.h"
#include "services/communication_service.h"
#include "services/config_edit.h"
#include "services/demo_mode_service.h"
#include "services/home_modules.h"
#include "services/ws/ws_data.h"
#include "services/ws/ws_hub.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/refresh_notifier.h"

#include <QUrl>

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include <cmath>

namespace detail_security_entries {

bool sameMid(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// Sends a "config.set" of a whole entry list (see saveList).
Task<bool> sendList(ModuleVM module, Json request);

// The "config.set" request of a whole entry list.
Json configSet(Json list);

// Sends the module's stored entry list with `change` put in (saveEdit, saveChange); `shown` (the list
// shown with the change) when no list is stored. Nothing is sent when `change` gives none.
Task<bool> sendOverStored(ModuleVM module, QList<SSSensor> shown, std::function<std::optional<Json>(const Json&)> change);

}  // namespace detail_security_entries

using namespace detail_security_entries;

std::optional<qint64> SecurityEntries::_toInt(const Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        return truncatedInt(value.get<double>());
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 parsed = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok, 10);
        if (ok) return parsed;
    }
    return std::nullopt;
}

std::optional<qint64> SecurityEntries::pushedCode(const WSData& packet) {
    if (!packet.params || !packet.params->is_object()) return std::nullopt;
    const Json& params = *packet.params;
    auto found = params.find("c");
    if (found == params.end() || found->is_null()) found = params.find("code");
    if (found == params.end()) return std::nullopt;
    const std::optional<qint64> code = _toInt(*found);
    if (!code || *code <= 0) return std::nullopt;
    return code;
}

bool SecurityEntries::isFromModule(const WSData& packet, const ModuleVM& module) {
    return packet.isFrom(module.mid, module.localIp.value_or(QString()));
}

bool SecurityEntries::isFromVerifiedLink(const WSData& packet, const QString& mid) {
    const std::optional<QString> ip = verifiedIp(mid);
    if (!ip) return false;
    const QUrl source(packet.srcIp, QUrl::StrictMode);
    if (!source.isValid() || source.path() != QLatin1String("/ws") || source.host() != *ip) return false;
    // A local packet that names another module is not this one's.
    const std::optional<QString> named = packet.namedOrigin();
    return !named || sameMid(*named, mid);
}

std::optional<QString> SecurityEntries::verifiedIp(const QString& mid) {
    WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) return std::nullopt;
    return hub->verifiedLocalIpFor(mid);
}

Json SecurityEntries::listRequest(const QList<SSSensor>& entries) {
    Json list = Json::array();
    for (const SSSensor& entry : entries) list.push_back(entry.toMap());
    return configSet(std::move(list));
}

Task<bool> SecurityEntries::saveList(ModuleVM module, QList<SSSensor> entries) {
    co_return co_await detail_security_entries::sendList(std::move(module), listRequest(entries));
}

namespace detail_security_entries {

// The stored entry `entry` is the one `named` names: by "rid" when `named` has one, else by code, and
// of the same kind. An entry this app cannot read is never named: it was not shown.
bool names(const Json& entry, const SSSensor& named) {
    std::optional<SSSensor> read;
    try {
        read = SSSensor::fromMap(entry);
    } catch (const FormatError&) {
        return false;
    }
    const bool same = named.rid ? read->rid == named.rid : read->c == named.c;
    return same && read->type == named.type;
}

Json entryAsRead(const Json& held) { return SSSensor::fromMap(held).toMap(); }

Json configSet(Json list) {
    return Json::object({{"method", "config.set"}, {"params", Json::object({{"sss", std::move(list)}, {"reset", false}})}});
}

}  // namespace detail_security_entries

std::optional<Json> SecurityEntries::changedList(const Json& stored, const std::optional<SSSensor>& added,
                                                 const std::optional<SSSensor>& removed) {
    if (!stored.is_array()) return std::nullopt;
    if (removed) {
        const auto named = [&removed](const Json& entry) { return detail_security_entries::names(entry, *removed); };
        if (std::none_of(stored.begin(), stored.end(), named)) return std::nullopt;
        return heldListWithChange(stored, named, std::nullopt, &detail_security_entries::entryAsRead);
    }
    if (!added) return stored;
    return heldListWithChange(stored, [](const Json&) { return false; }, added->toMap(), &detail_security_entries::entryAsRead);
}

Task<bool> SecurityEntries::saveChange(ModuleVM module, QList<SSSensor> shown, std::optional<SSSensor> added,
                                       std::optional<SSSensor> removed) {
    std::function<std::optional<Json>(const Json&)> change = [added, removed](const Json& stored) { return changedList(stored, added, removed); };
    co_return co_await detail_security_entries::sendOverStored(std::move(module), std::move(shown), std::move(change));
}

std::optional<Json> SecurityEntries::editedList(const Json& stored, const SSSensor& original, const SSSensor& edited) {
    if (!stored.is_array()) return std::nullopt;
    Json list = stored;
    for (Json& entry : list) {
        if (!detail_security_entries::names(entry, original)) continue;  // an unreadable one goes back as it is
        entry = fieldsChangedOver(entry, original.toMap(), edited.toMap());
        return list;
    }
    return std::nullopt;
}

Task<bool> SecurityEntries::saveEdit(ModuleVM module, QList<SSSensor> shown, SSSensor original, SSSensor edited) {
    std::function<std::optional<Json>(const Json&)> change = [original, edited](const Json& stored) { return editedList(stored, original, edited); };
    co_return co_await detail_security_entries::sendOverStored(std::move(module), std::move(shown), std::move(change));
}

Task<bool> detail_security_entries::sendOverStored(ModuleVM module, QList<SSSensor> shown, std::function<std::optional<Json>(const Json&)> change) {
    const std::optional<Json> config = co_await storedModuleConfig(module.mid);
    if (!config || !config->contains("sss")) co_return co_await SecurityEntries::saveList(std::move(module), std::move(shown));
    const std::optional<Json> list = change((*config)["sss"]);
    if (!list) {
        LogA::w(QStringLiteral("security entries not saved: the stored list no longer holds the entry"));
        AppNotice::error(SecurityEntries::tr("This entry has changed on the module. Open the list again to edit it."));
        co_return false;
    }
    co_return co_await sendList(std::move(module), configSet(*list));
}

Task<bool> detail_security_entries::sendList(ModuleVM module, Json request) {
    // A sample module's list is the store's: no road carries it, and it is kept as sent.
    const DemoModeService* demo = Registry::tryFind<DemoModeService>();
    const bool sample = demo && demo->isSimulatedDevice(module.mid);
    const bool useLocal = module.localStatus == WSReconnectStatus::connected;
    // The cloud road takes raw codes out, and with them, for an entry the module has not numbered,
    // the whole list: such a save would be shown as done while nothing was written.
    const std::optional<Json> remote = CommunicationService::privacySafeRemotePacket(request);
    const bool cloudKeepsList = remote && remote->contains("params") && (*remote)["params"].contains("sss");
    if (!sample && !useLocal && !cloudKeepsList) {
        LogA::w(QStringLiteral("security entries not sent: the cloud road would drop the list"));
        AppNotice::error(SecurityEntries::tr("Connect to the module on the local network to save these entries."));
        co_return false;
    }
    SendOptions options;
    options.mid = module.mid;
    const std::optional<Json> reply =
        co_await CommunicationService::send_v2(request, useLocal, cloudKeepsList, module.localIp.value_or(QString()), options);
    LogA::i(QStringLiteral("RF security settings updated"));
    if (!CommunicationService::rpcResultOk(reply)) {
        if (const std::optional<QString> text = CommunicationService::rpcFailureMessage(reply)) Snackbars::error(*text);
        co_return false;
    }
    // A sample module's list is stored as sent. Of a module, only its own configuration in the reply
    // is stored; a reply without one stores nothing here (the list sent may have lost its raw codes on
    // the way).
    if (sample)
        co_await storeAcceptedConfig(module.mid, *reply, request["params"], true);
    else if (reply->contains("params") && (*reply)["params"].is_object())
        co_await storeAcceptedConfig(module.mid, *reply, Json::object(), useLocal);
    co_await HomeModules::rebuild();
    RefreshNotifier::notify();
    co_return true;
}
