/*
 * Flips one bit in a module's stored output mask, then rebuilds and announces the module list
 * whether or not the bit changed.
 */
#include "services/demo_switch.h"

#include "daos/state_dao.h"
#include "models/module_state.h"
#include "services/home_modules.h"
#include "utils/refresh_notifier.h"

#include <optional>

Task<bool> DemoSwitch::_demoSwitchToggle(QString mid, int id, int target) {
    std::optional<StateM> state = co_await StateDao::I().get(mid);
    bool changed = false;
    if (state && id >= 0 && id < 63) {
        // The 64-bit cast keeps shifts past bit 31 defined. Switching off id 2 gives bit 4, so 5
        // becomes 1.
        const qint64 bit = qint64(1) << id;
        const qint64 before = state->douts.value_or(0);
        const qint64 after = target ? before | bit : before & ~bit;
        if (after != before) {
            state->douts = after;
            co_await StateDao::I().set(*state);
            changed = true;
        }
    }
    co_await HomeModules::rebuild();
    RefreshNotifier::notify();
    co_return changed;
}
