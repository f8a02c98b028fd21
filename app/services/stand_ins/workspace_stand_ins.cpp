/*
 * Holds the choice between workspace and classic home; the stored flag is the inverse of the one
 * in memory. The constructor reads it once, and setEnabled changes memory, informs observers and
 * then stores.
 */
#include "services/stand_ins/workspace_stand_ins.h"

#include "platform/preference_container.h"
#include "platform/preference_store.h"

#include <nlohmann/json.hpp>

namespace detail_workspace_stand_ins {

const QString kClassicHomeKey = QStringLiteral("classic_home_v1");

PreferenceContainer* defaults() { return PreferenceStore::I().opened(PreferenceStore::kDefault); }

}  // namespace detail_workspace_stand_ins

DeviceWorkspaceSwitch::DeviceWorkspaceSwitch() {
    if (PreferenceContainer* container = detail_workspace_stand_ins::defaults()) {
        const Json stored = container->read(detail_workspace_stand_ins::kClassicHomeKey).value_or(Json());
        // Just a stored true selects the classic home; a missing value or one of another type
        // leaves the workspace on.
        enabled_ = !(stored.is_boolean() && stored.get<bool>());
    }
}

DeviceWorkspaceSwitch& DeviceWorkspaceSwitch::I() {
    static DeviceWorkspaceSwitch* instance = new DeviceWorkspaceSwitch;  // lives until the process ends
    return *instance;
}

Task<> DeviceWorkspaceSwitch::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        emit enabledChanged(enabled);
    }
    // Runs even when nothing changed, so a flag not stored so far gets written. Observers have
    // already been told by then and do not wait for the store.
    if (PreferenceContainer* container = detail_workspace_stand_ins::defaults())
        co_await container->write(detail_workspace_stand_ins::kClassicHomeKey, Json(!enabled));
}
