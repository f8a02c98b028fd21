#pragma once

// Reads a module's schedule list ("sched.get_all" through the command router) and stores it as a
// pushed list is stored. Until that list is in the app, a new schedule could take the id of one the
// app has never seen and overwrite it on the module, so the list screen reads it first.

#include "models/module_vm.h"
#include "platform/task.h"

// True once the module's list is stored (the module list is rebuilt and the refresh signal fired);
// false when nothing usable came back. No notice of its own: the screen shows its unread state.
Task<bool> readScheduleList(ModuleVM vm);
