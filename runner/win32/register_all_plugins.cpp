#include "runner/win32/register_all_plugins.h"

#include "runner/win32/push_core_exports.h"

namespace {

// The plugins other than the push core are not built for this platform yet: their registration takes
// the registrar and opens no channel, so the application finds them missing, as it does on a desktop
// without the service.
void registerAbsentPlugin(IvraPluginRegistrar) {}

struct Plugin {
    const char* registrationName;  // the engine's key for the plugin's registrar
    PluginRegistration registerWith;
};

constexpr Plugin kPlugins[] = {
    {"PushCorePlugin", ivraPushCoreRegisterWithRegistrar},
    {"SecureStoragePlugin", registerAbsentPlugin},
    {"LocalAuthPlugin", registerAbsentPlugin},
    {"DnsSdPlugin", registerAbsentPlugin},
    {"SharePlugin", registerAbsentPlugin},
    {"UrlLauncherPlugin", registerAbsentPlugin},
};

}  // namespace

void registerAllPlugins(IvraEngine engine) {
    for (const Plugin& plugin : kPlugins) plugin.registerWith(ivraEngineRegistrarForPlugin(engine, plugin.registrationName));
}
