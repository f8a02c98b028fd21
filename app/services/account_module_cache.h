#pragma once

#include "platform/task.h"

// Deletes every stored module configuration, state and collection (the stores "configs", "states"
// and "datas", in that order): what an account leaves behind on this computer at sign-out.
Task<> clearAccountModuleCache();
