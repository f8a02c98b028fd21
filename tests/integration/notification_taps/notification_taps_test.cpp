// Taps on notifications: the target read from a tap's data (one table), routing by screen name for a
// signed-in user, the slot that waits for a sign-in, a seeded run of random payload texts, and the
// desktop's notifications posted through the component and activated by a fake Notifications service.

#include "views/device_details/module_routes.h"
#include "views/support/support_ticket_v.h"
#include "sharing_world.h"

#include "fake_notifications.h"
#include "models/inbox_notification.h"
#include "services/notification_service.h"

#include <QRegularExpression>

#include <random>

namespace detail_notification_taps_test {

using namespace sharing_world;

// Versions 4 and 6 differ here in the first digit of the third group ("41d3" against "6b00"). The
// ticket checks below accept kV4 in either letter case and refuse kV6.
const QString kV4 = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
const QString kV4Caps = kV4.toUpper();
const QString kV6 = QStringLiteral("1ec9414c-232a-6b00-b3c8-9e6bdeced846");
const QString kLink = QStringLiteral("https://ops.ivra.invalid/c");

// Builds a JSON object from key and value pairs. It starts from an empty object, so no entries
// give {}, and a repeated key keeps its last value.
Json map(std::initializer_list<std::pair<const char*, Json>> entries) {
    Json m = Json::object();
    for (const auto& [key, value] : entries) m[key] = value;
    return m;
}

// The helpers return an optional, so that a table row can hold either an expected destination or
// kNone in the same column.
std::optional<InboxDestination> events(const char* mid) { return InboxDestination{DeviceEventsDestination{QString::fromLatin1(mid)}}; }
std::optional<InboxDestination> ticket(const QString& id) { return InboxDestination{SupportTicketDestination{id}}; }
const std::optional<InboxDestination> kInvites = InboxDestination{DeviceInvitesDestination{}};
const std::optional<InboxDestination> kNone = std::nullopt;

// Each row is parsed without any sign-in or screen. The notification id and the destination are
// compared separately, because either can be present without the other: a numeric nid gives "42"
// with no destination, and a bare mid gives a destination with no id.
TEST(NotificationTapData, TheTargetOfATap) {
    struct Case {
        const char* name;
        Json data;
        // The expected id after trimming: " a1 " becomes "a1". A blank id counts as absent.
        std::optional<QString> nid;
        std::optional<InboxDestination> destination;
    };
    // The longest id that is accepted. The row with one more character expects no id at all, not
    // one cut to 200.
    const QString nid200(200, QLatin1Char('n'));
    // The rows fix the order of precedence. A nested destination wins over the flat fields. A
    // refused nested customer link ends the search even though valid flat fields follow, while an
    // unknown nested kind lets them be used. A flat ticket id of "42" likewise gives nothing,
    // although the same map holds a usable mid.
    const QList<Case> cases = {
        {"nested destination first", map({{"nid", " a1 "}, {"destination", map({{"kind", "device_invites"}})}, {"destinationKind", "device_events"}, {"mid", "M-1"}}),
         QStringLiteral("a1"), kInvites},
        {"a refused nested customer link stops there",
         map({{"destination", map({{"kind", "customer_link"}, {"url", (kLink + "?q=1").toStdString()}})}, {"destinationKind", "device_invites"}}), std::nullopt, kNone},
        {"an unknown nested kind falls through", map({{"destination", map({{"kind", "party"}})}, {"destinationKind", "device_invites"}}), std::nullopt, kInvites},
        {"flat customer link", map({{"destinationKind", "customer_link"}, {"url", kLink.toStdString()}}), std::nullopt,
         InboxDestination{CustomerLinkDestination{kLink}}},
        {"flat customer link to another host", map({{"destinationKind", "customer_link"}, {"url", "https://evil.invalid/c"}}), std::nullopt, kNone},
        {"flat customer link with a user part", map({{"destinationKind", "customer_link"}, {"url", "https://u@ops.ivra.invalid/c"}}), std::nullopt, kNone},
        {"flat customer link with a trailing slash", map({{"destinationKind", "customer_link"}, {"url", "https://ops.ivra.invalid/c/"}}), std::nullopt, kNone},
        {"flat support ticket", map({{"destinationKind", "support_ticket"}, {"ticketId", (" " + kV4 + " ").toStdString()}}), std::nullopt, ticket(kV4)},
        {"flat support ticket that is no UUID", map({{"destinationKind", "support_ticket"}, {"ticketId", "42"}, {"mid", "M-1"}}), std::nullopt, kNone},
        {"flat device events", map({{"destinationKind", "device_events"}, {"mid", " M-1 "}}), std::nullopt, events("M-1")},
        {"flat device events with a path in the id", map({{"destinationKind", "device_events"}, {"mid", "M/1"}}), std::nullopt, kNone},
        {"flat device invites", map({{"destinationKind", "device_invites"}}), std::nullopt, kInvites},
        {"legacy deeplink in capitals",
         map({{"type", "support"}, {"deeplink", ("/support/tickets/" + kV4Caps + "?from=push").toStdString()}}), std::nullopt, ticket(kV4Caps)},
        {"legacy ticket id first", map({{"type", "support"}, {"ticketId", kV4.toStdString()}, {"deeplink", "/support/tickets/x"}}), std::nullopt, ticket(kV4)},
        {"legacy deeplink of a version-6 UUID", map({{"type", "support"}, {"deeplink", ("/support/tickets/" + kV6).toStdString()}}), std::nullopt, kNone},
        {"a deeplink without the support type", map({{"type", "news"}, {"deeplink", ("/support/tickets/" + kV4).toStdString()}}), std::nullopt, kNone},
        {"a bare mid", map({{"mid", " M-2 "}}), std::nullopt, events("M-2")},
        {"a numeric nid", map({{"nid", 42}}), QStringLiteral("42"), kNone},
        {"a nid of 200 characters", map({{"nid", nid200.toStdString()}}), nid200, kNone},
        {"a nid of 201 characters", map({{"nid", (nid200 + "x").toStdString()}}), std::nullopt, kNone},
        {"a blank nid", map({{"nid", "   "}}), std::nullopt, kNone},
        {"not a map", Json::array({"nid", "x"}), std::nullopt, kNone},
    };
    for (const Case& c : cases) {
        const NotificationTapTarget target = notificationTapTargetFromData(c.data);
        EXPECT_EQ(target.notificationId, c.nid) << c.name;
        EXPECT_EQ(target.destination, c.destination) << c.name;
    }
}

class Taps : public SharingWorld {
protected:
    void SetUp() override {
        SharingWorld::SetUp();
        init_auth(&context_);
    }
    // Passed by address to init_auth. As a fixture member it lives through the whole test body and
    // is destroyed before the SharingWorld base.
    QObject context_;
};

TEST_F(Taps, ASignedInTapMarksItsItemReadAndOpensItsDestinationByName) {
    startAccountServices();
    signIn();
    // Lets the inbox work started by signing in finish before the first tap, so that the requests
    // examined below come from the taps.
    ASSERT_TRUE(waitUntil([this] { return inboxIdle(); }));
    struct Case {
        Json data;
        QString route;  // empty: nothing opens
        QString id;
        std::optional<QUrl> url;
    };
    // Each row has its own nid, so a leftover "inbox.read" request from the row before cannot
    // satisfy the check on the last one. The t5 row has no destination and must still be marked
    // read.
    const QList<Case> cases = {
        {map({{"nid", "t1"}, {"destinationKind", "support_ticket"}, {"ticketId", kV4.toStdString()}}), "SupportTicketV", kV4, std::nullopt},
        {map({{"nid", "t2"}, {"mid", "M-7"}}), "EventsV", "M-7", std::nullopt},
        {map({{"nid", "t3"}, {"destinationKind", "device_invites"}}), "DeviceInvitesV", QString(), std::nullopt},
        {map({{"nid", "t4"}, {"destinationKind", "customer_link"}, {"url", kLink.toStdString()}}), QString(), QString(), QUrl(kLink)},
        {map({{"nid", "t5"}}), QString(), QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        // A new host for each row makes opened[0] the screen of this tap. The list of opened URLs
        // is shared between rows and has to be cleared by hand.
        SharingHost host(600, 500);
        openedUrls().clear();
        runTask(handleRemoteNotificationData(c.data), 10s);
        ::settle(20ms);
        EXPECT_EQ(cloud_.rpc().receivedParams("inbox.read").last(), Json::object({{"nids", Json::array({c.data["nid"]})}}));
        EXPECT_EQ(host.openedNames(), c.route.isEmpty() ? QStringList() : QStringList({c.route})) << printJson(c.data).toStdString();
        if (!c.route.isEmpty()) {
            EXPECT_EQ(host.opened[0].args.id, c.id);
        }
        // Each screen reads its own typed arguments back from what the tap handed over.
        if (c.route == u"SupportTicketV") {
            EXPECT_EQ(SupportTicketArgs::fromRoute(host.opened[0].args), (SupportTicketArgs{c.id, false}));
        }
        if (c.route == u"EventsV") {
            EXPECT_EQ(ModuleIdArgs::fromRoute(host.opened[0].args), (ModuleIdArgs{c.id}));
        }
        // Compares the whole list, so the rows that open a screen or nothing also prove that no
        // URL was opened beside it.
        EXPECT_EQ(openedUrls(), c.url ? QList<QUrl>({*c.url}) : QList<QUrl>());
    }
    // A customer link outside the operations origin is refused with a warning; nothing opens.
    EXPECT_EQ(logged(QStringLiteral("Ignoring a customer link outside the operations origin")), 0);
    openedUrls().clear();
    // Same host as kLink but another path. The opener is called directly to reach its own check,
    // since parsing already drops links that differ from kLink, as the table above shows for
    // another host or a trailing slash.
    runTask(NotificationTaps::_openCustomerLink(QStringLiteral("https://ops.ivra.invalid/d")), 5s);
    EXPECT_EQ(logged(QStringLiteral("[Push] Ignoring a customer link outside the operations origin")), 1);
    EXPECT_TRUE(openedUrls().isEmpty());
}

// The waiting slot holds one tap. The second replaces the first, and a payload with neither an id
// nor a destination leaves the slot alone.
TEST_F(Taps, TwoTapsWhileSignedOutOpenOnlyTheSecondAfterSignIn) {
    startAccountServices();
    SharingHost host(600, 500);
    runTask(handleNotificationPayload(QStringLiteral(R"({"nid": "first", "destinationKind": "device_invites"})")), 5s);
    runTask(handleNotificationPayload(QStringLiteral(R"({"nid": "second", "destination": {"kind": "device_events", "mid": "M-9"}})")), 5s);
    runTask(handleNotificationPayload(QStringLiteral(R"({"title": "nothing usable"})")), 5s);  // dropped, keeps the second
    // Stops the test when the slot is empty, because the next line dereferences it.
    ASSERT_TRUE(NotificationTaps::pending());
    EXPECT_EQ(NotificationTaps::pending()->notificationId, QStringLiteral("second"));
    // Two, not three: the unusable payload is never deferred.
    EXPECT_EQ(logged(QStringLiteral("[Push] Notification destination deferred until sign-in")), 2);
    EXPECT_TRUE(host.opened.isEmpty());

    signIn();
    // Waits for the first screen; the short settle after it gives a wrongly kept first tap time to
    // show up before the names are compared.
    ASSERT_TRUE(waitUntil([&] { return !host.opened.isEmpty(); }));
    ::settle(30ms);
    EXPECT_EQ(host.openedNames(), QStringList({"EventsV"}));
    EXPECT_EQ(host.opened[0].args.id, "M-9");
    EXPECT_FALSE(NotificationTaps::pending());
    // Compares every "inbox.read" request so far: the replaced tap is not even marked read.
    EXPECT_EQ(cloud_.rpc().receivedParams("inbox.read"), QList<Json>({Json::object({{"nids", Json::array({"second"})}})}));

    // A tap with nothing to open only marks its item read.
    runTask(handleNotificationPayload(QStringLiteral(R"({"nid": "later"})")), 5s);
    ::settle(20ms);
    EXPECT_EQ(host.opened.size(), 1);
    EXPECT_EQ(cloud_.rpc().receivedParams("inbox.read").last(), Json::object({{"nids", Json::array({"later"})}}));
}

// Random payload texts, seeded: none fails, and whatever opens passed its checks.
TEST_F(Taps, RandomPayloadTextsNeverFailAndOpenOnlyCheckedTargets) {
    // The fixed seed repeats the same payloads on each run with the same standard library. The
    // distribution's mapping may differ between libraries, so nothing below depends on exact
    // payloads.
    std::mt19937 random(20261215);
    const std::vector<std::string> keys = {"nid", "destination", "destinationKind", "url", "ticketId", "mid", "type", "deeplink", "kind", "x"};
    // Mixes valid values with near misses, such as a link with a query, an id with a slash, and a
    // text longer than the 200 characters a nid may have, plus other JSON types.
    const std::vector<Json> values = {
        "customer_link", "support_ticket", "device_events", "device_invites", "support", kV4.toStdString(), kV6.toStdString(),
        kV4Caps.toStdString(), kLink.toStdString(), "https://ops.ivra.invalid/c?x", "http://ops.ivra.invalid/c", "M-1", " M-2 ", "M/3",
        "a#b", "", "   ", std::string(300, 'z'), ("/support/tickets/" + kV4.toStdString() + "#x"), "/support/tickets/../../etc",
        42, -1, 3.5, true, nullptr, Json::array(), Json::object(), "\xe2\x80\xae\x00", "\xff\xfe"};
    // Returns an index from 0 to size - 1. The size must be at least 1, because 0 would wrap round
    // to a huge upper bound.
    const auto pick = [&random](auto size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    // A std::function, because the lambda calls itself. At depths 0 and 1 one value in four is an
    // object of up to three entries; at depth 2 a plain value is always taken, which ends the
    // recursion.
    std::function<Json(int)> value = [&](int depth) -> Json {
        if (depth < 2 && pick(std::size_t(4)) == 0) {
            Json nested = Json::object();
            for (std::size_t i = pick(std::size_t(4)); i > 0; --i) nested[keys[pick(keys.size())]] = value(depth + 1);
            return nested;
        }
        return values[pick(values.size())];
    };
    QStringList payloads;
    for (int i = 0; i < 400; ++i) {
        Json data = Json::object();
        // Draws zero to five entries. A key drawn twice overwrites the earlier value, so the
        // object may end up smaller.
        for (std::size_t k = pick(std::size_t(6)); k > 0; --k) data[keys[pick(keys.size())]] = value(0);
        QString text = QString::fromUtf8(printJson(data));
        // Of the 400 texts, 80 are cut, 80 are wrapped in an array and 240 stay as printed.
        switch (i % 5) {
        // The + 1 allows every length from 0 to the full text, so the result can be empty or
        // uncut.
        case 0: text.truncate(int(pick(std::size_t(text.size() + 1)))); break;  // cut anywhere
        case 1: text = QStringLiteral("[") + text + QStringLiteral("]"); break;  // valid JSON, not a map
        default: break;
        }
        payloads.append(text);
    }
    // Fixed edge cases added to the random ones: empty text, valid JSON that is no map, and 70
    // brackets that are never closed.
    payloads.append({QString(), QStringLiteral("null"), QStringLiteral("\"text\""), QString(70, QLatin1Char('['))});

    // Signing in first makes each payload route at once. Signed out, they would replace one
    // another in the single waiting slot.
    signIn();
    SharingHost host(600, 500);
    for (const QString& text : payloads) runTask(handleNotificationPayload(text), 10s);
    ::settle(50ms);
    // Written out here rather than taken from the app, so the check is independent: versions 1 to
    // 5 only, in either letter case.
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(host.opened.isEmpty());  // the run reaches every kind of target
    for (const PageHost::Opened& opened : host.opened) {
        if (opened.name == u"EventsV") {
            EXPECT_TRUE(InboxNotification::_validMid(opened.args.id)) << opened.args.id.toStdString();
        } else if (opened.name == u"SupportTicketV") {
            EXPECT_TRUE(uuid.match(opened.args.id).hasMatch()) << opened.args.id.toStdString();
        } else {
            EXPECT_EQ(opened.name, "DeviceInvitesV");
        }
    }
    // Customer links open as URLs and not as screens, so they never appear in host.opened and are
    // checked here.
    for (const QUrl& url : openedUrls()) EXPECT_TRUE(InboxNotification::allowedCustomerLinkUri(url.toString())) << url.toString().toStdString();
    EXPECT_GT(logged(QStringLiteral("[Push] Ignoring invalid notification payload: ")), 0);
}

TEST_F(Taps, ADesktopNotificationThisAppPostedOpensItsTargetWhenActivated) {
    NotificationService service;
    EXPECT_FALSE(service.didNotificationLaunchApp());
    runTask(service.init(), 5s);
    signIn();
    // No Notifications service on the bus: logged, not fatal.
    EXPECT_FALSE(runTask(service.show(QStringLiteral("Invite"), QStringLiteral("none here"), QStringLiteral("{}")), 10s));
    EXPECT_EQ(logged(QStringLiteral("[Push] Notification not shown: ")), 1);

    // Started only after the failed show, so the same NotificationService instance must reach a
    // service that appears later.
    FakeNotifications daemon(QStringLiteral("fake-notifications"));
    ASSERT_TRUE(daemon.registered);
    FakeNotifications impostor(QStringLiteral("impostor"), false);
    // The returned id is what ties a later activation to this payload.
    const std::optional<quint32> id = runTask(
        service.show(QStringLiteral("Device invite"), QStringLiteral("Sara shared Pump house"),
                     QStringLiteral(R"({"nid": "n-1", "destinationKind": "device_invites"})")),
        10s);
    ASSERT_TRUE(id);
    ASSERT_EQ(daemon.posted.size(), 1);
    EXPECT_EQ(daemon.posted[0].appName, "IVRA");
    EXPECT_EQ(daemon.posted[0].actions.value(0), "default");

    SharingHost host(600, 500);
    // Both wrong signals come before the right one. Nothing can be waited for when nothing should
    // happen, hence the fixed settle before the check.
    daemon.activate(*id + 1);    // not one of ours
    impostor.activate(*id);      // the right id from a sender that does not own the service
    ::settle(100ms);
    EXPECT_TRUE(host.opened.isEmpty());

    daemon.activate(*id);
    ASSERT_TRUE(waitUntil([&] { return !host.opened.isEmpty(); }));
    EXPECT_EQ(host.openedNames(), QStringList({"DeviceInvitesV"}));
    // The count of one shows that the two ignored signals were not logged as responses either.
    EXPECT_EQ(logged(QStringLiteral("[Push] onDidReceiveNotificationResponse NotificationResponse(id: ")), 1);

    daemon.closed(*id);  // closed: its payload is forgotten
    ::settle(50ms);
    daemon.activate(*id);
    ::settle(100ms);
    // Still the one screen from the first activation, though the same id came again from the real
    // service.
    EXPECT_EQ(host.opened.size(), 1);
}

}  // namespace detail_notification_taps_test
