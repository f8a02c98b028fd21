#pragma once

class PluginRegistry;

// Registers the native plugins with the engine, in their fixed order: push-services core, secure
// storage, local authentication, DNS-SD browse, share, URL launcher. Each gets the registrar of its
// registration name.
void registerAllPlugins(PluginRegistry& engine);
