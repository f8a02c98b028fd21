#pragma once

// The fill of a legacy level sensor's tank in percent, from its distance reading.

#include "models/module_vm_items.h"

#include <optional>

namespace ModuleQELvo {

// From the reading d, the full distance min, the empty distance max and the tank's shape (all in one
// unit). None without both limits, with equal ones or with the full distance beyond the empty one, and
// for a reading that is not a number. The reading is held between the limits; a cube or standing
// cylinder fills in proportion, a lying cylinder by its circular segment divided by 3.1415 (so a full
// one gives 100.0029, as the devices' own figures do); any other shape gives none.
std::optional<double> getQELvosorPercent(const ModuleSensorV0& sensor);

}  // namespace ModuleQELvo
