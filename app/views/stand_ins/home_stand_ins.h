#pragma once

// STAND-INS until the special-mode and cloud dialogs land: the least that the classic home needs of
// them. Each is replaced by its real screen or component.

#include "models/module_vm.h"
#include "models/ws_reconnect_status.h"

// STAND-IN: the explanation of demo or offline mode.
void showSpecialModeDialog(bool demo);
// STAND-IN: what the cloud indicator says when tapped; in a disconnected state it also asks the hub
// to connect the cloud socket.
void onCloudIconTap(WSReconnectStatus status);
