#pragma once

// Choosing one of the RF codes a module has stored (a scene step, a rule action). The codes are read
// fresh from the module each time, over its verified local route only: raw RF codes never travel
// through the cloud.

#include "models/module_vm.h"
#include "models/rf_code.h"
#include "platform/task.h"

#include <QString>

#include <optional>

// The code's trimmed name, else its trimmed device text, else "RF Code".
QString rfCodeLabel(const RFCodeM& code);

// The dialog "Select RF code" over the module's stored codes that have an id other than 0 and are
// not hidden, `currentId` marked; the picked code, or none when cancelled or dismissed. Loading
// failures ("Local connection required", "Connection error", the module's error text) show in the
// dialog.
Task<std::optional<RFCodeM>> pickRfCode(ModuleVM module, std::optional<qint64> currentId = std::nullopt);
