#pragma once

class Engine;

// Registers the native plugins with the engine, in their fixed order.
void registerAllPlugins(Engine& engine);
