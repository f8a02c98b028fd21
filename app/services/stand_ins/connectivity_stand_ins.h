#pragma once

// The connection hub has landed: this header only forwards to it until the last includer names
// services/ws/ws_hub.h itself.
#include "services/ws/ws_hub.h"
