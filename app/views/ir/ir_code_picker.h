#pragma once

// Choosing one of the IR codes a module has stored (a scene step, a rule action), with how many times
// to send it. The codes are read fresh from the module each time, locally or through the cloud.

#include "models/ir_code.h"
#include "models/module_vm.h"
#include "platform/task.h"

#include <memory>
#include <optional>
#include <utility>

class QWidget;

struct PickedIrCode {
    IRCodeM code;
    int repeats = 1;  // 1 to 5
};

// The dialog "Select IR code" over every stored code, `currentId` marked; a code without an id
// cannot be picked. With `repeats` given, a row "Times to send" (1 to 5, starting at `repeats` held
// within 1 to 5) stands above the list; without it the answer sends once. None when cancelled or
// dismissed. Loading failures show in the dialog.
Task<std::optional<PickedIrCode>> pickIrCode(ModuleVM module, std::optional<int> repeats = std::nullopt,
                                             std::optional<qint64> currentId = std::nullopt);

// The picker's "Times to send" row: five toggle buttons 1 to 5 that set `repeats`, each reachable
// with Tab.
QWidget* irTimesToSendRow(std::shared_ptr<int> repeats);
