/*
 * Holds the choice of home page in memory, filled from the preference store when the singleton is
 * built. set() updates memory and observers first and the store afterwards, so the interface does
 * not wait for the write.
 */
#include "services/device_workspace_switch.h"

#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace detail_device_workspace_switch {

const QString kClassicHomeKey = QStringLiteral("classic_home_v1");

PreferenceContainer* defaults() { return PreferenceStore::I().opened(PreferenceStore::kDefault); }

}  // namespace detail_device_workspace_switch

bool DeviceWorkspaceSwitch::_read() {
    PreferenceContainer* container = detail_device_workspace_switch::defaults();
    const std::optional<Json> stored = container ? container->read(detail_device_workspace_switch::kClassicHomeKey) : std::nullopt;
    // No container, no stored value or a value that is not a boolean all give true, the workspace.
    return !(stored && stored->is_boolean() && stored->get<bool>());
}

DeviceWorkspaceSwitch::DeviceWorkspaceSwitch() : enabled_(_read()) {}

DeviceWorkspaceSwitch& DeviceWorkspaceSwitch::I() {
    static DeviceWorkspaceSwitch* instance = new DeviceWorkspaceSwitch;  // lives until the process ends
    return *instance;
}

Task<> DeviceWorkspaceSwitch::set(bool enabled) {
    // Setting the current value again emits nothing but still writes it, which can make up for an
    // earlier failed write.
    if (enabled_ != enabled) {
        enabled_ = enabled;
        emit enabledChanged(enabled);
    }
    PreferenceContainer* container = detail_device_workspace_switch::defaults();
    if (!container) co_return;
    try {
        co_await container->write(detail_device_workspace_switch::kClassicHomeKey, Json(!enabled));
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("workspace preference not stored: ") + QString::fromUtf8(e.what()));
    }
}
