// Inbox items from the cloud: the item checks, destinations (the customer link only on its origin,
// path "/c" and canonical spelling), the cache form and the page reader.

#include "../models/record_test_support.h"
#include "models/customer_link_origin.h"
#include "models/inbox_notification.h"
#include "fake_clock.h"

#include <gtest/gtest.h>

namespace detail_inbox_notification_test {

using namespace detail_record_test_support;

// The smallest item that is accepted, with no readAt and no destination. Tests overwrite one key
// at a time, so a refusal comes from that key. The padded nid and title and the +02:00 offset are
// there to show trimming and the change to UTC.
Json validItem() {
    return json(R"({"nid":" n1 ","sourceKind":"device_event","category":"device","title":" Alarm ","body":"Zone 1",
                    "createdAt":"2024-05-01T12:30:00+02:00"})");
}

// Links are built from the configured origin, so the tests hold whatever host it names.
QString origin() { return customerLinkOrigin().toString(); }

TEST(InboxNotification, ItemChecks) {
    const InboxNotification item = InboxNotification::fromMap(validItem());
    EXPECT_EQ(item.nid, "n1");
    EXPECT_EQ(item.title, "Alarm");
    EXPECT_EQ(item.readAt, std::nullopt);
    // 12:30 at +02:00 is written as 10:30 UTC with milliseconds. A missing readAt is written as
    // null, while a missing destination leaves no key.
    EXPECT_EQ(printed(item.toMap()),
              R"({"nid":"n1","sourceKind":"device_event","category":"device","title":"Alarm","body":"Zone 1","createdAt":"2024-05-01T10:30:00.000Z","readAt":null})");
    // The written form must read back to an equal item, which also needs the null readAt to be
    // accepted.
    EXPECT_EQ(InboxNotification::fromMap(item.toMap()), item);

    struct Case {
        const char* key;
        Json value;
        const char* error;  // "(read)" when accepted
    };
    // The nid may have up to 200 characters and may be a number. Source kind and category must
    // match exactly, so "Support" and "system " with its trailing space are refused. A null readAt
    // means unread, but one that is present and unusable has its own error text. A destination
    // that cannot be read does not refuse the item.
    const Case cases[] = {
        {"nid", Json(std::string(200, 'x')), "(read)"},
        {"nid", Json(std::string(201, 'x')), "Invalid inbox notification"},
        {"nid", Json("   "), "Invalid inbox notification"},
        {"nid", Json(42), "(read)"},
        {"sourceKind", Json("Support"), "Invalid inbox notification"},
        {"sourceKind", Json("ifttt"), "(read)"},
        {"category", Json("system "), "Invalid inbox notification"},
        {"title", Json(" "), "Invalid inbox notification"},
        {"body", Json(), "Invalid inbox notification"},
        {"createdAt", Json("yesterday"), "Invalid inbox notification"},
        {"readAt", Json(), "(read)"},
        {"readAt", Json("2024-05-02T08:00:00Z"), "(read)"},
        {"readAt", Json("soon"), "Invalid inbox notification read timestamp"},
        {"readAt", Json(5), "Invalid inbox notification read timestamp"},
        {"destination", Json("junk"), "(read)"},
    };
    for (const Case& c : cases) {
        Json map = validItem();
        map[c.key] = c.value;
        EXPECT_EQ(formatErrorOf([&] { InboxNotification::fromMap(map); }), c.error) << c.key << ' ' << printed(c.value);
    }
    // A value that is not an object gives the same error as a bad field.
    EXPECT_EQ(formatErrorOf([] { InboxNotification::fromMap(json("[]")); }), "Invalid inbox notification");
}

// A refused destination is dropped and the item is still read, so a null expectation means an item
// without a destination and not an error.
TEST(InboxNotification, Destinations) {
    const QString link = origin() + QStringLiteral("/c");
    struct Case {
        QString destination;  // JSON text
        std::optional<std::string> written;
    };
    const auto text = [](const char* s) { return QString::fromUtf8(s); };
    const QString uuid = QStringLiteral("123e4567-e89b-42d3-a456-426614174000");
    // A ticket id is trimmed but keeps its letter case. Its version digit 6 and variant digit c
    // are each refused with the rest of the id unchanged. A mid may have 128 characters but not
    // 129, nor any of "/", "+", "#" or NUL. Keys that the kind does not use, such as "extra" and
    // "x", are not written back, and the kind itself is case-sensitive.
    const Case cases[] = {
        {text(R"({"kind":"support_ticket","ticketId":" 123E4567-E89B-42D3-A456-426614174000 "})"),
         R"({"kind":"support_ticket","ticketId":"123E4567-E89B-42D3-A456-426614174000"})"},
        {text(R"({"kind":"support_ticket","ticketId":"123e4567-e89b-62d3-a456-426614174000"})"), std::nullopt},  // version 6
        {text(R"({"kind":"support_ticket","ticketId":"123e4567-e89b-42d3-c456-426614174000"})"), std::nullopt},  // variant
        {text(R"({"kind":"device_events","mid":"%1"})").arg(QString(128, u'm')),
         QStringLiteral(R"({"kind":"device_events","mid":"%1"})").arg(QString(128, u'm')).toStdString()},
        {text(R"({"kind":"device_events","mid":"%1"})").arg(QString(129, u'm')), std::nullopt},
        {text(R"({"kind":"device_events","mid":"a/b"})"), std::nullopt},
        {text(R"({"kind":"device_events","mid":"a+b"})"), std::nullopt},
        {text(R"({"kind":"device_events","mid":"a#b"})"), std::nullopt},
        {text(R"({"kind":"device_events","mid":"a\u0000b"})"), std::nullopt},
        {text(R"({"kind":"device_events"})"), std::nullopt},
        {text(R"({"kind":"device_invites","extra":1})"), R"({"kind":"device_invites"})"},
        {text(R"({"kind":"customer_link","url":"%1"})").arg(link),
         QStringLiteral(R"({"kind":"customer_link","url":"%1"})").arg(link).toStdString()},
        {text(R"({"kind":"customer_link","url":"%1#t=1"})").arg(link),
         QStringLiteral(R"({"kind":"customer_link","url":"%1#t=1"})").arg(link).toStdString()},
        {text(R"({"kind":"Device_invites"})"), std::nullopt},
        {text(R"({"kind":"support_ticket","ticketId":"%1","x":[1]})").arg(uuid),
         QStringLiteral(R"({"kind":"support_ticket","ticketId":"%1"})").arg(uuid).toStdString()},
    };
    for (const Case& c : cases) {
        Json map = validItem();
        // Set after validItem() is built, so the destination is the only part that varies between
        // rows.
        map["destination"] = parseJson(c.destination.toUtf8());
        const InboxNotification item = InboxNotification::fromMap(map);
        EXPECT_EQ(item.destination ? std::optional<std::string>(printed(item.destination->toMap())) : std::nullopt, c.written)
            << c.destination.toStdString();
    }
}

TEST(InboxNotification, CustomerLinkOnlyOnItsOriginPathAndCanonicalForm) {
    const QUrl base = customerLinkOrigin();
    // The links below are put together from the host alone, so an origin with another scheme or an
    // explicit port would make "good" a link to a different origin. These two checks stop the test
    // before such a misleading result.
    ASSERT_EQ(base.scheme(), "https");
    ASSERT_EQ(base.port(), -1);
    const QString host = base.host();
    const QString good = QStringLiteral("https://") + host + QStringLiteral("/c");
    EXPECT_EQ(InboxNotification::allowedCustomerLinkUri(good), QUrl(good));
    // A fragment is the one addition to the bare link that is accepted.
    EXPECT_TRUE(InboxNotification::allowedCustomerLinkUri(good + QStringLiteral("#section")));

    // Several of these lead to the same page as the good link once normalised: port 443, the
    // upper-case host and "/c/../c". They are refused because the text itself must already be
    // canonical. A bare "?" counts as a query even though it is empty. The host followed by
    // ".evil.example" would pass a plain prefix comparison. The last link differs from the
    // accepted "#section" only in the length of its fragment.
    const QStringList refused = {
        good + QStringLiteral("?x=1"),
        good + QStringLiteral("?"),
        QStringLiteral("https://") + host + QStringLiteral(":443/c"),  // explicit default port
        QStringLiteral("https://") + host + QStringLiteral(":8443/c"),
        good + QStringLiteral("/"),
        QStringLiteral("https://") + host + QStringLiteral("/C"),
        QStringLiteral("https://") + host + QStringLiteral("/c/../c"),
        QStringLiteral("https://") + host.toUpper() + QStringLiteral("/c"),  // not canonical
        QStringLiteral("https://user@") + host + QStringLiteral("/c"),
        QStringLiteral("http://") + host + QStringLiteral("/c"),
        QStringLiteral("https://evil.example/c"),
        QStringLiteral("https://") + host + QStringLiteral(".evil.example/c"),
        QStringLiteral(" ") + good,
        QString(),
        good + QStringLiteral("#") + QString(2048, u'a'),
    };
    for (const QString& link : refused) EXPECT_EQ(InboxNotification::allowedCustomerLinkUri(link), std::nullopt) << link.toStdString();
}

// The item already has a read time in 2024, so this shows that marking it again replaces that time
// with the current one instead of keeping the first.
TEST(InboxNotification, MarkReadMovesReadAtToNow) {
    FakeClock clock(Instant::fromSecs(1800000000));
    ScopedClock scoped(clock);
    Json map = validItem();
    map["readAt"] = "2024-05-02T08:00:00Z";
    const InboxNotification read = InboxNotification::fromMap(map).markRead();
    EXPECT_EQ(read.readAt, Instant::fromSecs(1800000000));
    EXPECT_EQ(read.nid, "n1");
}

TEST(InboxPage, ReadsItemsOneByOne) {
    Json reply = json(R"({"items":[7,{"nid":"bad"}],"unread":3.9,"nextCursor":"c2"})");
    // The valid item comes after two unusable ones, so it is only found if reading carries on past
    // them.
    reply["items"].push_back(validItem());
    const InboxPage page = InboxPage::fromMap(reply);
    // Stops the test here when the list is empty, since the next line reads its first item.
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items[0].nid, "n1");
    // A fractional count is cut down, not rounded: 3.9 gives 3.
    EXPECT_EQ(page.unread, 3);
    EXPECT_EQ(page.nextCursor, "c2");

    // The count is held between 0 and 4294967296: -5 is raised to 0 and 1e12 is lowered to the top
    // value. A string such as "7" is not parsed and counts as 0, the same as a missing count.
    const std::pair<const char*, qint64> unread[] = {
        {R"({"items":[],"unread":-5})", 0}, {R"({"items":[],"unread":"7"})", 0},
        {R"({"items":[],"unread":1e12})", 4294967296}, {R"({"items":[]})", 0},
    };
    for (const auto& [text, count] : unread) EXPECT_EQ(InboxPage::fromMap(json(text)).unread, count) << text;
    EXPECT_EQ(InboxPage::fromMap(json(R"({"items":[]})")).nextCursor, std::nullopt);
    // Single bad items are skipped, but a reply that is not an object, or whose "items" is missing
    // or not a list, fails as a whole. That keeps a broken reply distinct from an empty inbox.
    for (const char* text : {R"({"unread":1})", R"({"items":{}})", "[]"})
        EXPECT_EQ(formatErrorOf([&] { InboxPage::fromMap(json(text)); }), "Invalid inbox response") << text;
}

}  // namespace detail_inbox_notification_test
