/*
 * Registers the one opener that turns the typed destination of a tapped notification into a named
 * route, with each alternative it knows supplying its own route arguments.
 */
#include "views/notification/notification_tap_routes.h"

#include "platform/navigator.h"
#include "services/notification_taps.h"
#include "views/device_details/module_routes.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "views/support/support_routes.h"
#include "views/support/support_ticket_v.h"

#include <variant>

void NotificationTapRoutes::install() {
    NotificationTaps::setDestinationOpener([](const InboxDestination& destination) {
        if (const auto* ticket = std::get_if<SupportTicketDestination>(&destination.value)) {
            // A tapped ticket was not just created.
            Navigator::pushNamed(SupportRoutes::kSupportTicketV, SupportTicketArgs{ticket->ticketId, false}.toRoute());
        } else if (const auto* events = std::get_if<DeviceEventsDestination>(&destination.value)) {
            Navigator::pushNamed(ModuleRoutes::kEventsV, ModuleIdArgs{events->mid}.toRoute());
        } else if (std::holds_alternative<DeviceInvitesDestination>(destination.value)) {
            // The invites route is pushed without arguments, so only the alternative's type is
            // tested; a destination of another type matches no branch and opens nothing.
            Navigator::pushNamed(ScreenRoutes::kDeviceInvitesV);
        }
    });
}
