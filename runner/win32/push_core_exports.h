#pragma once

#include "runner/win32/engine_api.h"

// The push-services core plugin's two entry points, exported by the program itself so that code
// loaded later finds them by name. Push messages are not delivered on this platform: registration
// takes the registrar and opens no channel.
extern "C" __declspec(dllexport) void ivraPushCoreRegisterWithRegistrar(IvraPluginRegistrar registrar);

// Adds a plugin to the push core's own table of plugin names (kept for plugins that ask to be told
// about push messages; nothing calls it today).
extern "C" __declspec(dllexport) void ivraPushCoreAddPluginName(const char* pluginName);
