/*
 * Turns the data of a tapped notification into a target, which is an inbox id to mark as read and
 * a destination to open, either of which may be absent. A tap's text payload is parsed and then
 * takes the same path as remote data. With a signed-in user the target is opened at once;
 * otherwise it waits in a process-wide slot until `init_auth`'s listener sees a user. That
 * listener must therefore be connected for a deferred tap to open, and an opener must be set
 * before any destination other than a customer link can be shown.
 */
#include "services/notification_taps.h"

#include "models/inbox_notification.h"
#include "platform/json_read.h"
#include "platform/registry.h"
#include "platform/resume.h"
#include "services/auth.h"
#include "services/home_modules.h"
#include "services/notification_inbox_service.h"
#include "services/push_diagnostics.h"
#include "services/user_model.h"
#include "utils/log_a.h"
#include "utils/utils.h"

#include <nlohmann/json.hpp>

#include <QObject>
#include <QRegularExpression>

#include <exception>

namespace detail_notification_taps {

// The value's text form ("as text"): empty when absent or null.
QString tapText(const Json& data, const char* key) {
    // A non-object reads as empty text, so callers can compare fields without checking the shape
    // first.
    if (!data.is_object()) return QString();
    return jsonLooseText(jsonField(data, key)).value_or(QString());
}

NotificationTaps::DestinationOpener& destinationOpener() {
    static NotificationTaps::DestinationOpener opener;
    return opener;
}

// The pattern ends in `\z` because `$` would also accept a trailing newline. The third group must
// start with 1 to 5 and the fourth with 8, 9, a or b, in either case.
const QRegularExpression& ticketIdPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\z"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The capture is loose: 36 hex digits or dashes in any arrangement, so the caller must still check
// it against `ticketIdPattern`. After the id only the end, `/`, `?` or `#` may follow: an id
// followed by `?x=1` matches, one followed by `abc` does not.
const QRegularExpression& deeplinkPattern() {
    static const QRegularExpression pattern(QStringLiteral("^/support/tickets/([0-9a-f-]{36})(?:[/?#].*)?\\z"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

std::optional<InboxDestination> ticketDestination(const QString& id) {
    if (!ticketIdPattern().match(id).hasMatch()) return std::nullopt;
    return InboxDestination{SupportTicketDestination{id}};
}

// Rebuilds flat fields in the nested form, so that both go through the same
// `InboxDestination::fromMap` checks.
Json withKind(const char* kind, const char* key, const Json& value) {
    Json map = Json::object();
    map["kind"] = kind;
    map[key] = value;
    return map;
}

// Holds one target at most: a later deferred tap replaces the earlier one.
std::optional<NotificationTapTarget>& pendingSlot() {
    static std::optional<NotificationTapTarget> slot;
    return slot;
}

// Resumes on a later turn of the event loop, once the frame in progress has been drawn.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { resumeLater(handle); }
    void await_resume() const noexcept {}
};

}  // namespace detail_notification_taps

std::optional<QString> notificationIdFromData(const Json& data) {
    const QString id = detail_notification_taps::tapText(data, "nid").trimmed();
    // Counts code points, not UTF-16 units: 200 emoji outside the basic plane take 400 units and
    // still pass. An id that is too long is refused, not cut.
    const qsizetype length = id.toUcs4().size();
    if (length < 1 || length > 200) return std::nullopt;
    return id;
}

std::optional<QString> supportTicketIdFromNotificationData(const Json& data) {
    using namespace detail_notification_taps;
    if (tapText(data, "type") != u"support") return std::nullopt;
    const QString ticketId = tapText(data, "ticketId").trimmed();
    // A valid `ticketId` wins; a missing or malformed one falls back to the deeplink.
    if (ticketIdPattern().match(ticketId).hasMatch()) return ticketId;
    const QRegularExpressionMatch link = deeplinkPattern().match(tapText(data, "deeplink").trimmed());
    if (!link.hasMatch()) return std::nullopt;
    const QString captured = link.captured(1);
    if (!ticketIdPattern().match(captured).hasMatch()) return std::nullopt;
    return captured;
}

// Sources are tried in order: the nested destination, the flat `destinationKind`, support data,
// then a bare `mid`. An unknown flat kind falls through to the last two, but a known kind decides
// the result even when its value is invalid. For example, `support_ticket` with a malformed
// `ticketId` gives nothing, and the deeplink is not consulted.
std::optional<InboxDestination> notificationDestinationFromData(const Json& data) {
    using namespace detail_notification_taps;
    if (!data.is_object()) return std::nullopt;
    const Json& nested = jsonField(data, "destination");
    if (auto destination = InboxDestination::fromMap(nested)) return destination;
    // A nested customer link that failed its checks refuses the whole tap's destination.
    if (nested.is_object() && tapText(nested, "kind") == u"customer_link") return std::nullopt;

    const QString kind = tapText(data, "destinationKind");
    if (kind == u"customer_link") return InboxDestination::fromMap(withKind("customer_link", "url", jsonField(data, "url")));
    if (kind == u"support_ticket") return ticketDestination(tapText(data, "ticketId").trimmed());
    if (kind == u"device_events") return InboxDestination::fromMap(withKind("device_events", "mid", jsonField(data, "mid")));
    if (kind == u"device_invites") return InboxDestination{DeviceInvitesDestination{}};

    if (const auto ticket = supportTicketIdFromNotificationData(data)) return InboxDestination{SupportTicketDestination{*ticket}};
    const QString mid = tapText(data, "mid").trimmed();
    if (!mid.isEmpty()) return InboxDestination::fromMap(withKind("device_events", "mid", Json(mid)));
    return std::nullopt;
}

NotificationTapTarget notificationTapTargetFromData(const Json& data) {
    return {notificationIdFromData(data), notificationDestinationFromData(data)};
}

Task<> handleNotificationPayload(std::optional<QString> payload) {
    if (!payload || payload->isEmpty()) co_return;
    std::exception_ptr failure;
    try {
        const Json data = parseJson(payload->toUtf8());
        if (data.is_object()) {
            detach(PushDiagnostics::shared().record(PushDecision::opened, PushPhase::localTap, std::nullopt, data),
                   "PushDiagnostics::record");
            co_await handleRemoteNotificationData(data);
        }
    } catch (...) {
        // Also catches what the awaited handling throws, so a failed tap ends in a log line
        // instead of reaching the caller.
        failure = std::current_exception();
    }
    if (failure)
        LogA::w(NotificationTaps::kLogTag + QStringLiteral("Ignoring invalid notification payload: ") + describeError(failure).text);
}

Task<> handleRemoteNotificationData(Json data) {
    NotificationTapTarget target = notificationTapTargetFromData(data);
    const Auth* auth = Registry::tryFind<Auth>();
    if (auth && auth->currentUser()) {
        co_await NotificationTaps::_openNotificationTarget(std::move(target));
        co_return;
    }
    // An empty target must not be stored, as it would overwrite an earlier tap still waiting for
    // sign-in.
    if (!target.notificationId && !target.destination) co_return;
    detail_notification_taps::pendingSlot() = std::move(target);
    LogA::i(NotificationTaps::kLogTag + QStringLiteral("Notification destination deferred until sign-in"));
}

// Has no effect unless `Auth` is already registered. `context` bounds both the connection and the
// queued opening: once it is destroyed, neither runs.
void init_auth(QObject* context) {
    Auth* auth = Registry::tryFind<Auth>();
    if (!auth) return;
    QObject::connect(auth, &Auth::userChanges, context, [context](std::shared_ptr<const UserModel> user) {
        if (!user) {
            LogA::i(QStringLiteral("User is currently signed out!"));
            return;
        }
        LogA::i(QStringLiteral("User ") + user->uid.value_or(QString()) + QStringLiteral(" is signed in!"));
        std::optional<NotificationTapTarget>& slot = detail_notification_taps::pendingSlot();
        if (!slot) return;
        NotificationTapTarget target = std::move(*slot);
        // Moving the value out leaves the optional engaged, so it has to be reset. Doing so before
        // the opening is queued keeps a further user change from opening the same target twice.
        slot.reset();
        // Opened on the next turn, once every service has taken the new user in (the inbox among them).
        QMetaObject::invokeMethod(
            context,
            [target = std::move(target)]() mutable {
                detach(NotificationTaps::_openNotificationTarget(std::move(target)), "NotificationTaps::_openNotificationTarget");
            },
            Qt::QueuedConnection);
    });
}

const std::optional<NotificationTapTarget>& NotificationTaps::pending() { return detail_notification_taps::pendingSlot(); }

void NotificationTaps::_clearPending() { detail_notification_taps::pendingSlot().reset(); }

Task<> NotificationTaps::_openNotificationTarget(NotificationTapTarget target) {
    if (target.notificationId) {
        // The id is marked as read even when there is no destination to open.
        if (auto* inbox = Registry::tryFind<NotificationInboxService>()) co_await inbox->markRead(*target.notificationId);
    }
    if (!target.destination) co_return;
    const InboxDestination destination = *target.destination;
    // Customer links leave through the external launcher, so they need neither the opener nor the
    // wait for a frame.
    if (const auto* link = std::get_if<CustomerLinkDestination>(&destination.value)) {
        co_await _openCustomerLink(link->url);
        co_return;
    }
    // The rebuild is awaited so that it has finished before the opener receives a device
    // destination.
    if (std::holds_alternative<DeviceEventsDestination>(destination.value)) co_await HomeModules::rebuild();
    co_await detail_notification_taps::NextFrame{};
    // Looked up only after the waits above, so an opener set in the meantime is still used.
    const DestinationOpener& opener = detail_notification_taps::destinationOpener();
    if (!opener) {
        LogA::w(kLogTag + QStringLiteral("No screens to open a notification's destination"));
        co_return;
    }
    opener(destination);
}

void NotificationTaps::setDestinationOpener(DestinationOpener opener) { detail_notification_taps::destinationOpener() = std::move(opener); }

Task<> NotificationTaps::_openCustomerLink(QString url) {
    // The URL is checked again at the moment of opening, and what is launched is the checked
    // result, not the raw text.
    const std::optional<QUrl> allowed = InboxNotification::allowedCustomerLinkUri(url);
    if (!allowed) {
        LogA::w(kLogTag + QStringLiteral("Ignoring a customer link outside the operations origin"));
        co_return;
    }
    co_await Utils::launchExternalUrl(*allowed, true);
}
