#pragma once

// Where a tap on a notification leads. A tap arrives as a JSON text from the desktop notifications
// this app posted, or as a map from a card of the inbox screen; both name the inbox item ("nid") and
// a destination (a support ticket, a module's events, the device invites, a customer page). Every
// part is checked before use; a part that fails its check is ignored. A tap while nobody is signed
// in waits in one slot until the next sign-in (a later one replaces it).

#include "models/inbox_destination.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

struct NotificationTapTarget {
    std::optional<QString> notificationId;
    std::optional<InboxDestination> destination;
    bool operator==(const NotificationTapTarget&) const = default;
};

// "nid" as text, trimmed, when it has 1 to 200 characters.
std::optional<QString> notificationIdFromData(const Json& data);
// The nested "destination" first; a refused nested customer link ends there; then the flat
// "destinationKind"; then a legacy support notification; then a bare "mid".
std::optional<InboxDestination> notificationDestinationFromData(const Json& data);
// The ticket of a legacy support notification ("type" "support"): its "ticketId", else the one in
// its "deeplink" ("/support/tickets/<uuid>" with an optional "/", "?" or "#" tail).
std::optional<QString> supportTicketIdFromNotificationData(const Json& data);
NotificationTapTarget notificationTapTargetFromData(const Json& data);

// A tap on a posted notification: its payload text (none or empty: nothing). A JSON map is journalled
// and routed; anything else is ignored. Never fails: a failure is logged as a warning.
Task<> handleNotificationPayload(std::optional<QString> payload);
// Routes one tap: opens it for the signed-in user, or keeps it until the next sign-in.
Task<> handleRemoteNotificationData(Json data);
// Follows sign-ins for the life of `context`: logs each change, and at a sign-in opens the tap that
// waited for it.
void init_auth(QObject* context);

namespace NotificationTaps {

inline const QString kLogTag = QStringLiteral("[Push] ");

// Opens a destination inside the app (a ticket's conversation, a module's events, the invites): the
// screens and their arguments are the UI's, which installs this when the shell is built. Without it a
// tap opens nothing (logged).
using DestinationOpener = std::function<void(const InboxDestination& destination)>;
void setDestinationOpener(DestinationOpener opener);

// The tap waiting for a sign-in, if any.
const std::optional<NotificationTapTarget>& pending();
void _clearPending();

// Marks the item read (when the inbox is registered), then opens the destination.
Task<> _openNotificationTarget(NotificationTapTarget target);
// Opens a customer page in the browser only when the link is allowed; otherwise a warning.
Task<> _openCustomerLink(QString url);

}  // namespace NotificationTaps
