/*
 * Turns a screen name into a new widget without a parent, so the caller has to place or delete it.
 * An unknown name gives null, as does a ticket route whose arguments yield no ticket.
 */
#include "views/support/support_routes.h"

#include "utils/log_a.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "views/support/new_support_ticket_v.h"
#include "views/support/support_hub_v.h"
#include "views/support/support_ticket_v.h"

QWidget* SupportRoutes::build(const QString& name, const RouteArgs& args) {
    if (name == ScreenRoutes::kSupportHubV) return new SupportHubV;
    if (name == kSupportTicketV) {
        const std::optional<SupportTicketArgs> ticket = SupportTicketArgs::fromRoute(args);
        return ticket ? new SupportTicketV(ticket->ticketId, ticket->justCreated) : nullptr;
    }
    if (name == kNewSupportTicketV) return new NewSupportTicketV(NewSupportTicketArgs::fromRoute(args));
    return nullptr;
}
