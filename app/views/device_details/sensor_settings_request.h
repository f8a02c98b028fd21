#pragma once

// The road of the sensor settings screens' device requests, and how a refused one is told.

#include "models/module_vm.h"
#include "platform/json.h"
#include "platform/task.h"

#include <optional>

namespace SensorSettingsRequest {

// Through the command router on the module's usual roads (local while its local link is connected,
// the cloud while its cloud access is enabled); the module's name labels a local password prompt.
Task<std::optional<Json>> send(ModuleVM module, Json request);

// True for an accepted reply; a refused one shows its failure text for 4 s. No reply gives false
// without a notice: the router has told the user.
bool accepted(const std::optional<Json>& reply);

}  // namespace SensorSettingsRequest
