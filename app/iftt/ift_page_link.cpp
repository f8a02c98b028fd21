/*
 * Passes a request for a rule screen on to PageLink::open, with the module packed into the route
 * arguments.
 */
#include "iftt/ift_page_link.h"

#include "platform/navigator.h"
#include "views/route_args.h"

void IftPageLink::open(const QString& name, ModuleVM module, std::any given, QObject* context, std::function<void(std::any)> onResult) {
    PageLink::open(name, RouteArgs{std::move(module), QString(), Json()}, context, std::move(given), std::move(onResult));
}
