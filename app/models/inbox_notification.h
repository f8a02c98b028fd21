#pragma once

#include "models/inbox_destination.h"
#include "platform/instant.h"
#include "platform/json.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One item of the account's cloud inbox. Everything it carries comes from the cloud and is checked
// before use.
struct InboxNotification {
    QString nid;         // 1 to 200 characters; key of the cached document
    QString sourceKind;  // "device_event", "support", "ifttt", "admin" or "marketing"
    QString category;    // "device", "support", "account", "marketing" or "system"
    QString title;
    QString body;
    std::optional<InboxDestination> destination;  // absent when missing or refused
    Instant createdAt;
    std::optional<Instant> readAt;  // absent while unread

    // Throws FormatError("Invalid inbox notification") or FormatError("Invalid inbox notification
    // read timestamp").
    static InboxNotification fromMap(const Json& map);
    // The cache form: times as ISO-8601 UTC text ending in "Z", "readAt" null while unread.
    Json toMap() const;
    // A copy read now.
    InboxNotification markRead() const;

    // The link when it may be opened: https, canonical spelling, no user information, no query, the
    // customer-link origin (an explicit default port is another spelling and is refused) and the path
    // "/c"; none otherwise.
    static std::optional<QUrl> allowedCustomerLinkUri(const QString& text);
    static bool _validMid(const QString& mid);

    bool operator==(const InboxNotification&) const = default;
};

// One page of the cloud's "inbox.list" reply.
struct InboxPage {
    QList<InboxNotification> items;  // the readable items, in reply order
    qint64 unread = 0;               // 0 to 4294967296
    std::optional<QString> nextCursor;

    // FormatError("Invalid inbox response") when "items" is not a list; unreadable items are skipped.
    static InboxPage fromMap(const Json& map);
};
