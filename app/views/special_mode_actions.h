#pragma once

// The demo and offline mode dialog and the cloud indicator, bound to the running services: sign-out
// through Auth, the sample devices of DemoModeService, the cloud link of WsHub.

#include "dialogs/d_special_mode.h"
#include "models/ws_reconnect_status.h"

SpecialModeActions specialModeActions();
// The dialog for demo (true) or offline mode with the services' actions.
void openSpecialModeDialog(bool isDemo);
// What a tap on the cloud indicator says and starts.
void tapCloudIndicator(WSReconnectStatus status);
