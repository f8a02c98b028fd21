#include "runner/plugins/register_all_plugins.h"

#include "engine/engine.h"

void registerAllPlugins(Engine& engine) {
    // The plugins come with their own libraries; until then the engine runs without any.
    Q_UNUSED(engine);
}
