#pragma once

#include "runner/win32/engine_api.h"

// Each native plugin's registration function takes the registrar the engine gives for its name.
using PluginRegistration = void (*)(IvraPluginRegistrar);

// Registers the six native plugins with the engine, in this fixed order: push-services core, secure
// storage, local authentication, network-service discovery, share, URL launcher.
void registerAllPlugins(IvraEngine engine);
