#pragma once

// What the control tiles do when touched, in one place: each goes to the command handlers. The
// tiles take these as their actions, so a screen that wants other behaviour passes its own.

#include "models/din.h"
#include "models/dout.h"
#include "models/module_vm.h"
#include "platform/task.h"

namespace TileActions {

// Switches the output to the opposite of its state (a locked output only tells so).
Task<> switchTap(ModuleVM module, qint64 outputId);
// The timed command: asks for a duration and switches the output on for that long.
Task<> switchLongTap(ModuleVM module, qint64 outputId);
Task<bool> doutSave(ModuleVM module, DoutM1 output);
Task<bool> dinSave(ModuleVM module, DinM1 input);
// Legacy modules: the name and icon editor of an output or input.
Task<> submoduleOutputLongTap(ModuleVM module, qint64 outputId);
Task<> submoduleInputLongTap(ModuleVM module, qint64 inputId);

}  // namespace TileActions
