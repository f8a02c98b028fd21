// Acting on a module as a whole: its pages, removal from the account or from this app, hiding it,
// switching its cloud access, and saving an edited output, input or local configuration.

#include "services/handlers.h"

#include "daos/config_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/data_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/state_dao.h"
#include "db/idb.h"
#include "platform/errors.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/cloud_http_client.h"
#include "services/held_items.h"
#include "services/home_modules.h"
#include "services/jrpc.h"
#include "services/local_rpc_client.h"
#include "services/pending_enrollment_service.h"
#include "services/rpc_remote_service.h"
#include "services/ws/ws_hub.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"
#include "utils/refresh_notifier.h"
#include "utils/utils.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace detail_handlers_module {

Handlers::ModulePages& modulePages() {
    static Handlers::ModulePages pages;
    return pages;
}

QString displayName(const ModuleVM& vm) { return vm.name && !vm.name->isEmpty() ? *vm.name : vm.mid; }

// The dynamic type of a failure, readable in a log line.
QString typeName(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        const char* mangled = typeid(e).name();
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
        return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

// Drops a pending claim of the module, when the claim queue runs.
Task<> cancelPendingClaim(const QString& mid) {
    if (auto* pending = Registry::tryFind<PendingEnrollmentService>()) co_await pending->cancel(mid);
}

// Only an explicit "yes" goes on.
Task<bool> confirmed(QString message) {
    ConfirmRequest request;
    request.message = std::move(message);
    request.confirmLabel = Handlers::tr("Yes");
    const std::optional<bool> answer = co_await Navigator::confirm(std::move(request));
    co_return answer.value_or(false);
}

// Saves an edited output or input on the module and, once accepted, in its stored list of the
// given kind ("douts" or "dins"). True once the module accepted it.
// The request's params are the output or input as the module holds it (the stored one) with only the
// form's changes put in (`heldItemSent`); the store keeps the same map, and every other item of the
// stored list stays as it was.
template <typename Item>
Task<bool> saveIo(ModuleVM vm, Item edited, Json request, QString kind) {
    try {
        QList<Collection<RawMap>> stored = co_await DataDao::I().queryCollections<RawMap>(kind, vm.mid, &RawMap::fromMap);
        const std::optional<Collection<RawMap>> held = stored.isEmpty() ? std::nullopt : std::optional<Collection<RawMap>>(stored.first());
        const Json sent = heldItemSent(held, edited);
        request["params"] = sent;
        const std::optional<Json> reply = co_await Handlers::_send(vm, std::move(request));
        if (!Handlers::_rpc_accepted(reply)) co_return false;
        LogA::i(QStringLiteral("result=") + QString::fromUtf8(printJson(PacketLogger::scrub(*reply))));
        if (!held) {
            // Nothing stored to put it into: the notice alone, and the form stays open.
            Utils::toast(Handlers::tr("Saved"));
            co_return false;
        }
        Collection<RawMap> collection = *held;
        putHeldItem(collection, sent);
        co_await DataDao::I().set(collection.toMap());
        // The store, the module list and every view drawn from it show the saved values before the
        // notice says so; a form opened next starts from them.
        co_await Handlers::_rebuildAndRefresh();
        Utils::toast(Handlers::tr("Saved"));
        co_return true;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("saving an output or input failed: ") + QString::fromUtf8(e.what()));
        Utils::toast(Handlers::tr("Error sending data"), true);
    }
    co_return false;
}

// The module answered a request with a refusal.
class ModuleRefusal : public AppError {
public:
    using AppError::AppError;
};

// The module's reply to a change of its local configuration; a refusal is a failure.
Task<> postLconfig(RestService& rest, LConfigM config, std::optional<bool> reset) {
    // The request carries a token: its body is kept out of the logs.
    // The reply may echo the configuration: only whether it was taken reaches the log.
    const HttpResponse response = co_await rest._postRpc(JRPC::lconfig_set(config, reset), true, true);
    if (!CommunicationService::rpcResultOk(response.data)) {
        LogA::d(QStringLiteral("lconfig.set refused"));
        const QString text = CommunicationService::rpcFailureMessage(response.data).value_or(QString());
        throw ModuleRefusal((text.isEmpty() ? Handlers::tr("Error sending data") : text).toStdString());
    }
}

QString tokenOf(const Json& token) {
    if (!token.is_string()) throw FormatError("token");
    return QString::fromStdString(token.get<std::string>());
}

}  // namespace detail_handlers_module

using namespace detail_handlers_module;

void Handlers::setModulePages(ModulePages pages) { modulePages() = std::move(pages); }

Task<> Handlers::onModuleTap(ModuleVM vm) {
    const ModulePages& pages = modulePages();
    if (vm.schema == 0) {
        if (pages.details) {
            // Named before the wait: a temporary inside the awaited call is destroyed twice by g++ 12.
            std::function<Task<>()> openSettings = [module = vm] { return onModuleSettingsTap(module); };
            Task<> page = pages.details(std::move(vm), std::move(openSettings));
            co_await std::move(page);
        } else {
            LogA::w(QStringLiteral("no module page is installed"));
        }
    } else if (vm.schema == 1) {
        LogA::d(QStringLiteral("module.api_version == 1"));
        if (pages.detailsV2)
            co_await pages.detailsV2(std::move(vm));
        else
            LogA::w(QStringLiteral("no module page is installed"));
    }
    RefreshNotifier::notify();
}

Task<> Handlers::onModuleSettingsTap(ModuleVM vm) {
    std::optional<ConfigM> config;
    if (vm.schema == 0) {
        config = co_await ConfigDao::I().getByMid(vm.mid);
    } else if (vm.schema == 1) {
        const QList<ConfigM> configs = co_await DataDao::I().queryConfigs(vm.mid);
        if (!configs.isEmpty()) config = configs.first();
    }
    // Module settings change only over the local link.
    if (!WsHub::I().verifiedLocalIpFor(vm.mid)) {
        Utils::toast(tr("Local connection required"), true);
        co_return;
    }
    // The page edits the stored configuration; without one there is nothing to start from yet (the
    // module sends it over the local link shortly).
    if (!config) {
        Utils::toast(tr("The device's settings have not been loaded yet. Try again in a moment."), true);
        co_return;
    }
    if (!modulePages().settings) {
        LogA::w(QStringLiteral("no settings page is installed"));
        co_return;
    }
    const std::optional<Json> result = co_await modulePages().settings(std::move(*config), false, std::move(vm));
    if (result) LogA::d(QStringLiteral("DeviceSettingsV res= ") + QString::fromUtf8(printJson(*result)));
}

Task<bool> Handlers::onDeleteModuleRemote(ModuleVM vm) {
    const QString name = displayName(vm);
    const bool confirm = co_await confirmed(
        tr("This will remove your remote access to %1 from IVRA servers and delete this device's local cache from this app. "
           "Restoring access may require being physically near the device and adding it again. Continue?")
            .arg(name));
    if (!confirm) co_return false;
    co_await cancelPendingClaim(vm.mid);
    std::exception_ptr failure;
    try {
        co_await RPC_Remote_Service::I().v1_module_delete(vm.mid);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        LogA::w(QStringLiteral("Device removal failed (%1)").arg(typeName(failure)));
        bool setupRequired = false;
        try {
            std::rethrow_exception(failure);
        } catch (const ModuleRemovalException& e) {
            setupRequired = e.cloudSetupRequired;
        } catch (...) {
        }
        if (setupRequired)
            _errorNotice(tr("To keep this device recoverable, finish its account setup in Internet settings before removing it. "
                            "Contact support if setup cannot finish."),
                         std::chrono::seconds(6));
        else
            Snackbars::error(tr("Removal was not confirmed. Your saved device has been kept. Check your connection and try again."));
        co_return false;
    }
    co_await _deleteModuleLocalCache(std::move(vm), false);
    Snackbars::info(tr("Deleted"));
    co_return true;
}

Task<> Handlers::onForgetModuleLocal(ModuleVM vm) {
    const bool confirm = co_await confirmed(tr("Remove?"));
    if (!confirm) co_return;
    co_await cancelPendingClaim(vm.mid);
    co_await _deleteModuleLocalCache(std::move(vm), true);
    Snackbars::info(tr("Deleted"));
}

Task<> Handlers::onHideModuleLocal(ModuleVM vm) {
    co_await WsHub::I().hideDevice(vm.mid, _moduleRegistryConfig(vm), vm.localIp);
    co_await _rebuildAndRefresh();
    Snackbars::info(tr("Saved"));
}

Task<> Handlers::_deleteModuleLocalCache(ModuleVM vm, bool keepHidden) {
    const ConfigM registry = _moduleRegistryConfig(vm);
    co_await deleteModuleLocalCacheByMid(vm.mid, keepHidden, vm.localIp, registry);
}

Task<> Handlers::deleteModuleLocalCacheByMid(QString mid, bool keepHidden, std::optional<QString> ip,
                                             std::optional<ConfigM> registryConfig) {
    co_await ConfigDao::I().delete_by_id(mid);
    co_await StateDao::I().delete_by_id(mid);
    co_await DataDao::I().delete_by_mid(mid);
    co_await DashboardPrefsDao::I().removeDevice(mid);
    co_await HomeLocationsPrefsDao::I().removeDevice(mid);
    if (keepHidden)
        co_await WsHub::I().hideDevice(mid, std::move(registryConfig), std::move(ip));
    else
        co_await WsHub::I().removeDevice(mid);
    co_await _rebuildAndRefresh();
}

ConfigM Handlers::_moduleRegistryConfig(const ModuleVM& vm) {
    ConfigM config;
    config.mid = vm.mid;
    config.type = vm.type;
    config.part_number = vm.part_number;
    config.nodeName = vm.name;
    config.v = vm.v;
    config.hv = vm.hv;
    return config;
}

Task<> Handlers::onRemoteNetworkSet(ModuleVM vm, bool enable) {
    LogA::i(QStringLiteral("setting remote access token for ") + vm.mid);
    std::exception_ptr failure;
    try {
        const QString ip = WsHub::I().requireVerifiedLocalIp(vm.mid);
        RestService rest(ip, vm.mid, vm.name.value_or(vm.mid));
        // Unlocks the module first (its password prompt) when it asks for one.
        const std::optional<ConfigM> unlocked = co_await rest.jrpc_config_get();
        (void)unlocked;
        if (vm.schema == 0) {
            LConfigM config;
            if (enable) {
                config.token = co_await RPC_Remote_Service::I().v1_module_get_new_token(vm.mid);
                LogA::i(QStringLiteral("received a new cloud token for ") + vm.mid);
            } else {
                config.token = QStringLiteral("local");
            }
            co_await postLconfig(rest, std::move(config), std::nullopt);
            co_await _remote_network_apply_cache_v0(std::move(vm), enable);
        } else if (vm.schema == 1) {
            if (vm.firmwareAtLeast(QStringLiteral("4.03+100"))) {
                LConfigM config;
                config.rc = enable ? RemoteConnection::enabled : RemoteConnection::disabled;
                co_await postLconfig(rest, std::move(config), false);
                // Until the module's next state push only the view model knows.
                QList<ModuleVM> modules = HomeModules::modules();
                for (ModuleVM& module : modules) {
                    if (module.mid != vm.mid) continue;
                    if (enable)
                        module.status.set();
                    else
                        module.status.clear();
                }
                HomeModules::setModules(std::move(modules));
                co_return;
            }
            LConfigM config;
            if (enable) {
                const Json token = co_await RPC_Remote_Service::I().v1_module_get_token_for_mqtt(vm.mid);
                config.tokenm = tokenOf(token);
                LogA::i(QStringLiteral("received a new MQTT token for ") + vm.mid);
            } else {
                config.tokenm = QStringLiteral("local");
            }
            co_await postLconfig(rest, std::move(config), true);
            co_await _remote_network_apply_cache_v0(std::move(vm), enable);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    std::optional<QString> shown;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError&) {
        shown = Utils::generateErrorMessage(failure);
    } catch (const ModuleRefusal& refusal) {
        shown = QString::fromUtf8(refusal.what());
    } catch (...) {
    }
    if (shown) {
        LogA::e(QStringLiteral("cloud access change failed: ") + *shown);
        _errorNotice(*shown);
    }
    std::rethrow_exception(failure);
}

Task<> Handlers::_remote_network_apply_cache_v0(ModuleVM vm, bool enabled) {
    const NetworkConnection_t network = enabled ? NetworkConnection_t::Local_Remote : NetworkConnection_t::Local;
    co_await _set_config_network_cache_v0(vm, network);
    QList<ModuleVM> modules = HomeModules::modules();
    for (ModuleVM& module : modules) {
        if (module.mid == vm.mid) module.network = network;
    }
    HomeModules::setModules(std::move(modules));
    co_await _rebuildAndRefresh();
}

Task<> Handlers::_set_config_network_cache_v0(ModuleVM vm, NetworkConnection_t network) {
    if (vm.schema == 0) {
        ConfigM config;
        config.mid = vm.mid;
        config.network = network;
        co_await ConfigDao::I().set(std::move(config));
    } else if (vm.schema == 1) {
        const Json data = Json::object({{"mid", vm.mid.toStdString()}, {"t", "config"}, {"network", static_cast<int>(network)}});
        co_await IDb::I().setData(QStringLiteral("datas"), data, vm.mid + QStringLiteral("-config"), true);
    }
}

Task<bool> Handlers::on_dout_save(ModuleVM vm, DoutM1 output) {
    Json request = JRPC::dout_upsert(output);
    co_return co_await saveIo(std::move(vm), std::move(output), std::move(request), QStringLiteral("douts"));
}

Task<bool> Handlers::on_din_save(ModuleVM vm, DinM1 input) {
    Json request = JRPC::din_upsert(input);
    co_return co_await saveIo(std::move(vm), std::move(input), std::move(request), QStringLiteral("dins"));
}

Task<bool> Handlers::on_lconfig_save(ModuleVM vm, LConfigM config) {
    // The whole local configuration carries the Wi-Fi and MQTT passwords and the module's tokens: it
    // goes to the module itself over its verified local route, never through the cloud.
    const WsHub* hub = Registry::tryFind<WsHub>();
    const std::optional<QString> ip = hub ? hub->verifiedLocalIpFor(vm.mid) : std::nullopt;
    if (!ip) {
        InfoRequest refusal;
        refusal.message = tr("To change this setting, connect to the device local Wi‑Fi");
        co_await Navigator::info(std::move(refusal));
        co_return false;
    }
    try {
        RestService rest(*ip, vm.mid, vm.name);
        co_await postLconfig(rest, std::move(config), true);
    } catch (const ModuleRefusal& refusal) {
        Utils::toast(QString::fromUtf8(refusal.what()), true);
        co_return false;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("lconfig.set failed: ") + QString::fromUtf8(e.what()));
        Utils::toast(tr("Error sending data"), true);
        co_return false;
    }
    Utils::toast(tr("Saved, restarting..."), true);
    co_return true;
}
