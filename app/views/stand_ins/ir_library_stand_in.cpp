/*
 * Opens the IR preset page by name, passing it the module, the free places and the blasters as
 * JSON, and answers false without waiting for the page.
 */
#include "views/stand_ins/ir_library_stand_in.h"

#include "platform/navigator.h"
#include "platform/route_args.h"
#include "views/device_details/module_routes.h"

#include <nlohmann/json.hpp>

Task<bool> openIrPresetCatalog(ModuleVM module, int freeSlots, QList<IrBlasterM> blasters) {
    // Starts as an explicit array, so that no blasters are sent as [] rather than null.
    Json choices = Json::array();
    for (const IrBlasterM& blaster : blasters) choices.push_back(Json::object({{"id", blaster.id}, {"label", blaster.label.toStdString()}}));
    Navigator::pushNamed(ModuleRoutes::kIrPresetCatalogV, RouteArgs{std::move(module), QString(), Json::object({{"freeSlots", freeSlots}, {"blasters", choices}})});
    co_return false;
}
