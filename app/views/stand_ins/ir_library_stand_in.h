#pragma once

// STAND-IN until the IR code library screens land: opening the library by name shows its least page,
// and the answer is false (nothing was stored), so the IR remotes screen has nothing to reload.

#include "models/module_vm.h"
#include "platform/task.h"
#include "services/ir_sender.h"

#include <QList>

// STAND-IN for pushing IrPresetCatalogV with the module, the free library places and the blasters a
// code may be stored for (empty with the built-in one alone); true once the library stored codes.
Task<bool> openIrPresetCatalog(ModuleVM module, int freeSlots, QList<IrBlasterM> blasters);
