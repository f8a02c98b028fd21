#include "views/home/components/tile_actions.h"

#include "services/handlers.h"
#include "utils/log_a.h"

// Switching goes to the command handlers. STAND-IN bodies for the configuration saves and the legacy
// editors until their handlers land: each logs what it would ask for; each becomes the one call to
// its handler.

namespace detail_tile_actions {

void pendingHandler(const char* what, const ModuleVM& module, qint64 id) {
    LogA::i(QStringLiteral("tile action %1 for %2 #%3 waits for the command handlers").arg(QLatin1String(what), module.mid).arg(id));
}

}  // namespace detail_tile_actions

Task<> TileActions::switchTap(ModuleVM module, qint64 outputId) { co_await Handlers::onSwitchTap(std::move(module), outputId); }

Task<> TileActions::switchLongTap(ModuleVM module, qint64 outputId) { co_await Handlers::onSwitchLongTap(std::move(module), outputId); }

Task<> TileActions::doutSave(ModuleVM module, DoutM1 output) {
    detail_tile_actions::pendingHandler("on_dout_save", module, output.i.value_or(-1));
    co_return;
}

Task<> TileActions::dinSave(ModuleVM module, DinM1 input) {
    detail_tile_actions::pendingHandler("on_din_save", module, input.i.value_or(-1));
    co_return;
}

Task<> TileActions::submoduleOutputLongTap(ModuleVM module, qint64 outputId) {
    detail_tile_actions::pendingHandler("onSubmoduleOutputLongTap", module, outputId);
    co_return;
}

Task<> TileActions::submoduleInputLongTap(ModuleVM module, qint64 inputId) {
    detail_tile_actions::pendingHandler("onSubmoduleInputLongTap", module, inputId);
    co_return;
}
