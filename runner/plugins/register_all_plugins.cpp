/*
 * Registers six plugins in a fixed sequence, looking up a registrar in the engine under each
 * plugin's own name constant and handing it to that plugin's static registration function.
 */
#include "runner/plugins/register_all_plugins.h"

#include "engine/plugin_registrar.h"
#include "runner/plugins/dns_sd_plugin.h"
#include "runner/plugins/local_auth_plugin.h"
#include "runner/plugins/push_core_plugin.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "runner/plugins/share_plugin.h"
#include "runner/plugins/url_launcher_plugin.h"

void registerAllPlugins(PluginRegistry& engine) {
    // The explicit reference return type matters: with a deduced type the lambda would return a
    // copy of the registrar instead of the engine's own.
    auto registrar = [&engine](const char* name) -> PluginRegistrar& {
        return engine.registrarForPlugin(QString::fromLatin1(name));
    };
    PushCorePlugin::registerWithRegistrar(registrar(PushCorePlugin::kRegistrationName));
    SecureStoragePlugin::registerWithRegistrar(registrar(SecureStoragePlugin::kRegistrationName));
    LocalAuthPlugin::registerWithRegistrar(registrar(LocalAuthPlugin::kRegistrationName));
    DnsSdPlugin::registerWithRegistrar(registrar(DnsSdPlugin::kRegistrationName));
    SharePlugin::registerWithRegistrar(registrar(SharePlugin::kRegistrationName));
    UrlLauncherPlugin::registerWithRegistrar(registrar(UrlLauncherPlugin::kRegistrationName));
}
