/*
 * Passes each touch on a control tile on to its command handler and finishes when the handler
 * does.
 */
#include "views/home/components/tile_actions.h"

#include "services/handlers.h"

// The module comes by value, so the coroutine keeps its own copy while suspended; a reference
// could outlive the caller's object.
Task<> TileActions::switchTap(ModuleVM module, qint64 outputId) { co_await Handlers::onSwitchTap(std::move(module), outputId); }

Task<> TileActions::switchLongTap(ModuleVM module, qint64 outputId) { co_await Handlers::onSwitchLongTap(std::move(module), outputId); }

// The handler's result goes back to the caller unchanged.
Task<bool> TileActions::doutSave(ModuleVM module, DoutM1 output) { co_return co_await Handlers::on_dout_save(std::move(module), std::move(output)); }

Task<bool> TileActions::dinSave(ModuleVM module, DinM1 input) { co_return co_await Handlers::on_din_save(std::move(module), std::move(input)); }

Task<> TileActions::submoduleOutputLongTap(ModuleVM module, qint64 outputId) {
    co_await Handlers::onSubmoduleOutputLongTap(std::move(module), outputId);
}

Task<> TileActions::submoduleInputLongTap(ModuleVM module, qint64 inputId) {
    co_await Handlers::onSubmoduleInputLongTap(std::move(module), inputId);
}
