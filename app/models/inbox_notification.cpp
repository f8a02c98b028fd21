/*
 * Turns the cloud's inbox replies into checked items and writes items back in the form used for
 * the cache. Data passes from page to item to destination, and each level handles bad input
 * differently. A page without an item list throws, a bad item throws but the page drops it and
 * goes on, and a refused destination is merely absent, so the item can still be shown.
 */
#include "models/inbox_notification.h"

#include "models/customer_link_origin.h"
#include "platform/clock.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace detail_inbox_notification {

// The value's text form; empty when missing.
QString textForm(const Json& map, const char* key) { return jsonLooseText(jsonField(map, key)).value_or(QString()); }

// Counts code points, not UTF-16 units: an emoji stored as a surrogate pair counts as one here but
// as two in QString::size().
qsizetype characters(const QString& text) { return text.toUcs4().size(); }

// Compiled once, on first use. The pattern ends in \z because $ would also match before a final
// line break.
const QRegularExpression& uuidPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\z"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

}  // namespace detail_inbox_notification

std::optional<InboxDestination> InboxDestination::fromMap(const Json& value) {
    using detail_inbox_notification::textForm;
    if (!value.is_object()) return std::nullopt;
    // The kind is compared exactly, without trimming or ignoring case.
    const QString kind = textForm(value, "kind");
    if (kind == u"support_ticket") {
        // Only the surrounding space is removed; the letter case of the id is kept as received.
        const QString id = textForm(value, "ticketId").trimmed();
        if (!detail_inbox_notification::uuidPattern().match(id).hasMatch()) return std::nullopt;
        return InboxDestination{SupportTicketDestination{id}};
    }
    if (kind == u"device_events") {
        const QString mid = textForm(value, "mid").trimmed();
        if (!InboxNotification::_validMid(mid)) return std::nullopt;
        return InboxDestination{DeviceEventsDestination{mid}};
    }
    if (kind == u"device_invites") return InboxDestination{DeviceInvitesDestination{}};
    if (kind == u"customer_link") {
        const Json& url = jsonField(value, "url");
        // The other fields accept any value with a text form, but a link must be a JSON string and
        // is not trimmed.
        if (!url.is_string()) return std::nullopt;
        const QString text = QString::fromStdString(url.get_ref<const std::string&>());
        // Only the outcome of the check is used. The destination keeps the text, so code that
        // needs a QUrl has to parse it again.
        if (!InboxNotification::allowedCustomerLinkUri(text)) return std::nullopt;
        return InboxDestination{CustomerLinkDestination{text}};
    }
    return std::nullopt;
}

// Kinds and keys mirror fromMap, so a stored destination passes the same checks when it is read
// back.
Json InboxDestination::toMap() const {
    Json map = Json::object();
    if (const auto* ticket = std::get_if<SupportTicketDestination>(&value)) {
        map["kind"] = "support_ticket";
        map["ticketId"] = ticket->ticketId;
    } else if (const auto* events = std::get_if<DeviceEventsDestination>(&value)) {
        map["kind"] = "device_events";
        map["mid"] = events->mid;
    } else if (std::holds_alternative<DeviceInvitesDestination>(value)) {
        map["kind"] = "device_invites";
    } else if (const auto* link = std::get_if<CustomerLinkDestination>(&value)) {
        map["kind"] = "customer_link";
        map["url"] = link->url;
    }
    return map;
}

InboxNotification InboxNotification::fromMap(const Json& map) {
    using namespace detail_inbox_notification;
    static const QStringList sourceKinds = {QStringLiteral("device_event"), QStringLiteral("support"),
                                            QStringLiteral("ifttt"), QStringLiteral("admin"), QStringLiteral("marketing")};
    static const QStringList categories = {QStringLiteral("device"), QStringLiteral("support"), QStringLiteral("account"),
                                           QStringLiteral("marketing"), QStringLiteral("system")};
    if (!map.is_object()) throw FormatError("Invalid inbox notification");
    InboxNotification item;
    // Trimming comes before the length check, so an id of spaces alone has length 0 and is
    // refused. Title and body are trimmed first for the same reason.
    item.nid = textForm(map, "nid").trimmed();
    item.sourceKind = textForm(map, "sourceKind");
    item.category = textForm(map, "category");
    item.title = textForm(map, "title").trimmed();
    item.body = textForm(map, "body").trimmed();
    const std::optional<Instant> createdAt = Instant::parseIso(textForm(map, "createdAt"));
    const qsizetype idLength = characters(item.nid);
    if (idLength < 1 || idLength > 200 || !sourceKinds.contains(item.sourceKind) || !categories.contains(item.category) ||
        item.title.isEmpty() || item.body.isEmpty() || !createdAt)
        throw FormatError("Invalid inbox notification");
    item.createdAt = *createdAt;
    // Null or missing means unread. A value that is present but not a time rejects the item, so
    // that damaged data is not shown as unread.
    if (!jsonField(map, "readAt").is_null()) {
        item.readAt = Instant::parseIso(textForm(map, "readAt"));
        if (!item.readAt) throw FormatError("Invalid inbox notification read timestamp");
    }
    // A missing destination arrives as null, which is not a map, and so gives none just as a
    // refused one does.
    item.destination = InboxDestination::fromMap(jsonField(map, "destination"));
    return item;
}

Json InboxNotification::toMap() const {
    Json map = Json::object();
    map["nid"] = nid;
    map["sourceKind"] = sourceKind;
    map["category"] = category;
    map["title"] = title;
    map["body"] = body;
    if (destination) map["destination"] = destination->toMap();
    map["createdAt"] = createdAt.toIsoUtc();
    map["readAt"] = readAt ? Json(readAt->toIsoUtc()) : Json();
    return map;
}

// The item itself is unchanged, so the caller must keep the copy. An item already read gets the
// new time in place of the earlier one.
InboxNotification InboxNotification::markRead() const {
    InboxNotification copy = *this;
    copy.readAt = Clock::I().now();
    return copy;
}

std::optional<QUrl> InboxNotification::allowedCustomerLinkUri(const QString& text) {
    if (text.isEmpty() || text.size() > 2048) return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.toString(QUrl::FullyEncoded) != text) return std::nullopt;
    if (url.scheme() != u"https" || !url.userInfo().isEmpty() || url.hasQuery()) return std::nullopt;
    const QUrl origin = customerLinkOrigin();
    // port() is -1 when the text names no port, so ":443" does not match an origin written without
    // one.
    if (url.scheme() != origin.scheme() || url.host() != origin.host() || url.port() != origin.port()) return std::nullopt;
    // The whole path must match: "/c/" and "/c/5" are refused.
    if (url.path(QUrl::FullyEncoded) != u"/c") return std::nullopt;
    return url;
}

bool InboxNotification::_validMid(const QString& mid) {
    const qsizetype length = detail_inbox_notification::characters(mid);
    if (length < 1 || length > 128) return false;
    // Scanning UTF-16 units is enough, since no half of a surrogate pair equals one of these four
    // characters.
    return !std::any_of(mid.cbegin(), mid.cend(), [](QChar c) { return c == u'\0' || c == u'/' || c == u'#' || c == u'+'; });
}

InboxPage InboxPage::fromMap(const Json& map) {
    if (!map.is_object()) throw FormatError("Invalid inbox response");
    const Json& items = jsonField(map, "items");
    if (!items.is_array()) throw FormatError("Invalid inbox response");
    InboxPage page;
    for (const Json& element : items) {
        if (!element.is_object()) continue;
        try {
            page.items.append(InboxNotification::fromMap(element));
        } catch (const FormatError&) {
            // one unusable item never hides the others
        }
    }
    if (const Json& unread = jsonField(map, "unread"); unread.is_number()) {
        const double count = unread.get<double>();
        // The value is clamped while still a double, because converting one outside the range of
        // qint64 is undefined. So 3.9 gives 3, -2 gives 0 and 1e300 gives 4294967296.
        if (std::isfinite(count)) page.unread = static_cast<qint64>(std::clamp(std::trunc(count), 0.0, 4294967296.0));
    }
    page.nextCursor = jsonLooseText(jsonField(map, "nextCursor"));
    return page;
}
