#pragma once

// Switching an output of a simulated demo module: nothing is sent anywhere; the output's bit in the
// module's stored state follows the switch, and the module list is rebuilt and announced as after a
// real switch. The switching handler takes this road for every module DemoModeService simulates.

#include "platform/task.h"

#include <QString>

class DemoSwitch {
public:
    // Sets (`target` 1) or clears (0) bit `id` of the stored "douts" of `mid`. A module without a
    // stored state, or an output id outside 0..62, changes nothing. Gives whether the state changed.
    static Task<bool> _demoSwitchToggle(QString mid, int id, int target);
};
