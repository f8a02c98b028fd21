// The settings hub's own actions: the local guard, the reads of the local configuration before a
// settings form opens, the internet and sharing rules, the local password and the device time.

#include "views/device_details/module_settings_v.h"
#include "platform/page_guard.h"

#include "daos/data_dao.h"
#include "dialogs/d_confirmation.h"
#include "models/lconfig.h"
#include "platform/errors.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/handlers.h"
#include "services/local_auth_service.h"
#include "services/local_rpc_client.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/device_details/local_password_dialog.h"
#include "views/device_details/module_page_parts.h"
#include "views/device_details/module_routes.h"
#include "views/route_args.h"
#include "views/security_system/security_routes.h"
#include "views/settings/network/network_settings_routes.h"

#include <QPointer>

namespace detail_module_settings_actions {

// The asking counterpart of ModulePageParts::requireVerifiedIp: without a hub it gives no address
// instead of throwing, so it can serve as a plain test.
std::optional<QString> verifiedIp(const QString& mid) {
    const WsHub* hub = Registry::tryFind<WsHub>();
    return hub ? hub->verifiedLocalIpFor(mid) : std::nullopt;
}

// Opens a screen that needs nothing but the module: the id and the extra data stay empty.
void open(const QString& route, const ModuleVM& module) { Navigator::pushNamed(route, RouteArgs{module, QString(), Json()}); }

}  // namespace detail_module_settings_actions

using namespace detail_module_settings_actions;

// With a verified route this answers at once; otherwise it answers false only after the dialog has
// been closed, so callers simply stop on false. The answer holds for the moment of the check only,
// which is why handlers that need the address ask for it again afterwards.
Task<bool> ModuleSettingsV::_ensureLocalConnection() {
    if (verifiedIp(module_.mid)) co_return true;
    co_await dInfo(tr("To change this setting, connect to the device local Wi‑Fi"));
    co_return false;
}

void ModuleSettingsV::_notifyUnreachable() {
    Utils::toast(tr("The device is unreachable: only Sharing and Device info are available until it is back."));
}

Task<> ModuleSettingsV::_onTapNetworkSettings() {
    // The page may be closed while the dialog or the read is pending. The guard tells whether it
    // still exists, and the copy of the module spares any use of module_ after a wait.
    const PageGuard self(this);
    const ModuleVM module = module_;
    if (!co_await _ensureLocalConnection()) co_return;
    try {
        // Throws when the route is gone by now or the read takes longer than its 5 s; both end in
        // the log, and no screen opens.
        const ModuleNetworkSettingsArgs args = co_await ModulePageParts::networkSettingsArgs(module);
        if (self) Navigator::pushNamed(ModuleRoutes::kModuleNetworkSettingsV, args.toRoute());
    } catch (const std::exception& e) {
        // Only what failed, never the configuration it carried.
        LogA::w(QStringLiteral("network settings: local configuration not read: ") + QString::fromUtf8(e.what()));
    }
}

Task<> ModuleSettingsV::_onTapNetworkConnection() {
    const ModuleVM module = module_;
    if (!co_await _ensureLocalConnection()) co_return;
    QString ip;
    try {
        // The check above only said yes, so the address itself is fetched here. The route can be
        // missing by now, and then the call throws.
        ip = ModulePageParts::requireVerifiedIp(module.mid);
    } catch (const std::exception& e) {
        LogA::w(QString::fromUtf8(e.what()));
        co_return;
    }
    // A module reached at this address is asked to join a router first, unless it has SIM
    // hardware. With any other verified address the cloud settings open directly.
    if (ip == QLatin1String("192.168.4.1") && !module.hasSimHardware()) {
        co_await dInfo(tr("First connect the device to a router/modem"));
        co_return;
    }
    open(ModuleRoutes::kCloudSettingsV, module);
}

// Reads the module's local configuration first and hands it to the MQTT screen. Unlike the network
// settings, no time limit is given to the read here.
Task<> ModuleSettingsV::_onTapMqtt() {
    const PageGuard self(this);
    const ModuleVM module = module_;
    if (!co_await _ensureLocalConnection()) co_return;
    try {
        RestService rest(ModulePageParts::requireVerifiedIp(module.mid), module.mid, module.name);
        const LConfigM config = co_await rest.jrpc_lconfig_get();
        // The read may outlast the page; nothing is opened over whatever the user has moved on to.
        if (!self) co_return;
        // The MQTT screen saves through Handlers::on_lconfig_save with the module and what it edited.
        Navigator::pushNamed(ModuleRoutes::kMQTTEV, MQTTEArgs{module, config}.toRoute());
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("MQTT settings: local configuration not read: ") + QString::fromUtf8(e.what()));
    }
}

Task<> ModuleSettingsV::_onTapModbus() {
    const ModuleVM module = module_;
    if (co_await _ensureLocalConnection()) open(ModuleRoutes::kModbusSettingsV, module);
}

// Sharing depends on cloud access rather than on a local route, so _ensureLocalConnection is not
// asked.
void ModuleSettingsV::_onTapSharing() {
    if (module_.isCloudAccessEnabled()) {
        Navigator::pushNamed(ModuleRoutes::kShareWithV, ModuleIdArgs{module_.mid}.toRoute());
        return;
    }
    // This handler is no coroutine and cannot await the dialog, so the task is detached and runs
    // on by itself after the return.
    detach(dInfo(tr("This device is not connected to the internet. First go to Internet Connection settings.")), "sharing info");
}

Task<> ModuleSettingsV::_onTapRf() {
    const ModuleVM module = module_;
    if (co_await _ensureLocalConnection()) open(ModuleRoutes::kRFSensorsV, module);
}

Task<> ModuleSettingsV::_onTapSecurity() {
    const PageGuard self(this);
    const ModuleVM module = module_;
    // The configuration comes from the local store, not from the module, so no local route is
    // needed to open this screen. When several are stored, the first one is used.
    const QList<ConfigM> configs = co_await DataDao::I().queryConfigs(module.mid);
    if (!self) co_return;
    // The settings edit the stored configuration: without one yet the tap says so, not nothing.
    if (configs.isEmpty()) {
        Utils::toast(Handlers::tr("The device's settings have not been loaded yet. Try again in a moment."), true);
        co_return;
    }
    Navigator::pushNamed(ModuleRoutes::kSSSettingsV, SSSettingsArgs{module, configs.first()}.toRoute());
}

// Opens without the check for a local route that the RF screens make.
void ModuleSettingsV::_onTapIr() { open(ModuleRoutes::kIRRemotesV, module_); }

Task<> ModuleSettingsV::_onTapRfSignals() {
    const ModuleVM module = module_;
    if (co_await _ensureLocalConnection()) open(ModuleRoutes::kRFSignalsV, module);
}

Task<> ModuleSettingsV::_onTapSimUsers() {
    const ModuleVM module = module_;
    if (co_await _ensureLocalConnection()) open(ModuleRoutes::kSimUsersV, module);
}

Task<> ModuleSettingsV::_onTapUpdate() {
    const ModuleVM module = module_;
    // Tested before the connection, so a module without this kind of update gets no request to
    // join its Wi‑Fi for a screen that would not open.
    if (!module.supportsCustomerFirmwareUpdate()) co_return;
    if (co_await _ensureLocalConnection()) open(ModuleRoutes::kModuleUpdateV, module);
}

void ModuleSettingsV::_onTapEvents() { Navigator::pushNamed(ModuleRoutes::kEventsV, ModuleIdArgs{module_.mid}.toRoute()); }

// Names the module so that its id is always visible. With id "A1B2", the name "Garage" gives
// "Garage (A1B2)", "Garage A1B2" stays as it is, and a blank name gives "A1B2". The comparison is
// case-sensitive, so "Garage a1b2" still gets the id appended.
QString ModuleSettingsV::_localPasswordTargetLabel(const ModuleVM& module) {
    const QString name = module.name.value_or(QString()).trimmed();
    if (name.isEmpty()) return module.mid;
    if (name.contains(module.mid)) return name;
    return name + QStringLiteral(" (") + module.mid + QLatin1Char(')');
}

Task<std::optional<QString>> ModuleSettingsV::_localPasswordDialog(QString ip) {
    Q_UNUSED(ip);
    // The address handed to the dialog is the one the module view carries: ip if set, else
    // localIp, else an empty text. The password itself is sent by _onTapLocalPassword to the
    // verified address.
    const QString reported = module_.ip.value_or(module_.localIp.value_or(QString()));
    co_return co_await dLocalPassword(_localPasswordTargetLabel(module_), module_.mid, reported);
}

// Takes the verified address before asking for the password, then sends the password to that
// address together with the module's id. The address can be out of date by the time the dialog
// closes, so a lost route is handled separately from other failures.
Task<> ModuleSettingsV::_onTapLocalPassword() {
    const ModuleVM module = module_;
    const std::optional<QString> ip = verifiedIp(module.mid);
    if (!ip) {
        co_await dInfo(tr("To change this setting, connect to the device local Wi‑Fi"));
        co_return;
    }
    const std::optional<QString> password = co_await _localPasswordDialog(*ip);
    // No value means the dialog gave no password, and nothing is sent. An empty password is a
    // value: it goes on to setPassword and is reported as clearing the password.
    if (!password) co_return;
    // Remembers the lost route until after the handlers, since the dialog must be awaited and
    // co_await is not allowed in a catch block.
    bool routeLost = false;
    try {
        co_await LocalAuthService::I().setPassword(*ip, *password, module.mid, module.name);
        Utils::toast(password->isEmpty() ? tr("Local password cleared") : tr("Local password saved"));
        // Has the hub read the module's configuration again after the change; without a hub this
        // step is skipped and the password stays set.
        if (WsHub* hub = Registry::tryFind<WsHub>()) co_await hub->refreshConfigFor(module.mid);
    } catch (const CredentialRouteError& e) {
        // The route lost its verification while the dialog was open: nothing was sent.
        LogA::e(QStringLiteral("local password update failed: ") + QString::fromUtf8(e.what()));
        routeLost = true;
    } catch (const std::exception& e) {
        // The error's own text: the password never goes into it.
        LogA::e(QStringLiteral("local password update failed: ") + QString::fromUtf8(e.what()));
        Utils::toast(tr("Error configuring module"));
    }
    if (routeLost) co_await dInfo(tr("To change this setting, connect to the device local Wi‑Fi"));
}

Task<> ModuleSettingsV::_onTapSetTime() {
    const ModuleVM module = module_;
    // confirmAndSetTime looks up the address again after the user's yes, so this first check only
    // spares the question when there is no route to begin with.
    if (co_await _ensureLocalConnection()) co_await ModulePageParts::confirmAndSetTime(module);
}
