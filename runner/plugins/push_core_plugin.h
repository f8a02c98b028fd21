#pragma once

class PluginRegistrar;

// The push-services core. Push messages are not delivered on this platform, so the plugin takes its
// registrar and opens no channel; the application skips messaging here.
namespace PushCorePlugin {
inline constexpr char kRegistrationName[] = "PushCorePlugin";

void registerWithRegistrar(PluginRegistrar& registrar);
}  // namespace PushCorePlugin
