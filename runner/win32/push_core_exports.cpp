/*
 * Backs the exported push core calls with a process-wide name table.
 */
#include "runner/win32/push_core_exports.h"

#include <string>
#include <vector>

namespace {
std::vector<std::string>& pluginNames() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void ivraPushCoreRegisterWithRegistrar(IvraPluginRegistrar) {}

void ivraPushCoreAddPluginName(const char* pluginName) {
    // Null is ignored; other names are copied, duplicates included.
    if (pluginName) pluginNames().emplace_back(pluginName);
}
