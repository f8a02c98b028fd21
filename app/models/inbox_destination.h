#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>
#include <variant>

struct SupportTicketDestination {
    QString ticketId;  // a UUID of versions 1 to 5
    bool operator==(const SupportTicketDestination&) const = default;
};
struct DeviceEventsDestination {
    QString mid;
    bool operator==(const DeviceEventsDestination&) const = default;
};
struct DeviceInvitesDestination {
    bool operator==(const DeviceInvitesDestination&) const = default;
};
struct CustomerLinkDestination {
    QString url;  // exactly as received; allowed by InboxNotification::allowedCustomerLinkUri
    bool operator==(const CustomerLinkDestination&) const = default;
};

// Where opening an inbox item leads: a support ticket, a module's event history, the device invites
// or a page of the operations service.
struct InboxDestination {
    std::variant<SupportTicketDestination, DeviceEventsDestination, DeviceInvitesDestination, CustomerLinkDestination>
        value;

    // None for anything but a map of a known "kind" whose field passes its check; never throws.
    static std::optional<InboxDestination> fromMap(const Json& value);
    // {"kind", and "ticketId", "mid" or "url"}.
    Json toMap() const;

    bool operator==(const InboxDestination&) const = default;
};
