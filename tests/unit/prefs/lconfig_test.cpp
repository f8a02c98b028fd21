// The module's local configuration: read rules, the patch form it writes (with the SIM users always
// written, also when the last one was removed), equality by list identity, and no secret in its text.

#include "../models/record_test_support.h"
#include "models/lconfig.h"
#include "models/phone_digits.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

namespace detail_lconfig_test {

using namespace detail_record_test_support;

// A known key comes back out of toMap() as it was read, while "unknown" is dropped. A value of the
// wrong type makes fromMap() fail and name the field, but a list of the wrong shape does not.
TEST(LConfigM, ReadRules) {
    const LConfigM full = LConfigM::fromMap(json(R"({"ssid":"Home","password":"wifi-secret","baseIp":"10.0.0.1","ips":"",
        "ipg":"10.0.0.254","isAp":0,"rc":2,"token":"t0k","tokenm":"tm","msb":9600,"msi":1,"mqe":1,"mqs":"mq.example",
        "mqo":3,"mqu":"u","mqp":"mq-secret","wp":"local-secret","nm":2,"rt":1,"susers":[{"ph":"0912","n":"A"}],
        "dnotifs":[{"t":"SS_ARM","ms":[{"m":"dsms","u":["0912"]}]}],"unknown":true})"));
    // Compared as one text, so key order and number form count too. The empty "ips" and the zero
    // "isAp" are still written: a field is left out when it is absent, not when it is empty or 0.
    EXPECT_EQ(printed(full.toMap()),
              R"({"ssid":"Home","password":"wifi-secret","baseIp":"10.0.0.1","ips":"","ipg":"10.0.0.254","isAp":0,"rc":2,"token":"t0k","tokenm":"tm","msb":9600,"msi":1,"mqe":1,"mqs":"mq.example","mqo":3,"mqu":"u","mqp":"mq-secret","wp":"local-secret","nm":2,"rt":1,"susers":[{"ph":"0912","n":"A"}],"dnotifs":[{"t":"SS_ARM","ms":[{"m":"dsms","u":["0912"]}]}]})");

    // Only 1 and 2 have a meaning of their own. A number outside the known range, null and a
    // missing key read as undefined instead of failing; only a value of another type is refused,
    // as the "2" in the table below shows.
    const std::pair<const char*, RemoteConnection> connections[] = {
        {R"({"rc":1})", RemoteConnection::disabled}, {R"({"rc":2})", RemoteConnection::enabled},
        {R"({"rc":0})", RemoteConnection::undefined}, {R"({"rc":7})", RemoteConnection::undefined},
        {"{}", RemoteConnection::undefined}, {R"({"rc":null})", RemoteConnection::undefined},
    };
    for (const auto& [map, rc] : connections) EXPECT_EQ(LConfigM::fromMap(json(map)).remoteConnection(), rc) << map;
    EXPECT_EQ(RemoteConnection(RemoteConnection::enabled).toString(), "RemoteConnection.enabled");
    EXPECT_EQ(printed(LConfigM::fromMap(json("{}")).toMap()), "{}");  // no "rc" sent that was never there

    // The second text is the field the error has to name. Inside a SIM user it is the inner key,
    // "ph" or "n", not "susers". 1.0 is refused for "isAp" although it equals 1, because it is no
    // integer in the JSON.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"rc":"2"})", "rc"},       {R"({"isAp":1.0})", "isAp"},   {R"({"msb":"9600"})", "msb"},
        {R"({"ssid":5})", "ssid"},     {R"({"wp":true})", "wp"},      {R"({"susers":[{"ph":912}]})", "ph"},
        {R"({"susers":[{"ph":"1","n":[]}]})", "n"},
    };
    for (const auto& [map, field] : refused) EXPECT_EQ(formatErrorOf([&] { LConfigM::fromMap(json(map)); }), field) << map;

    // malformed lists never fail
    EXPECT_EQ(LConfigM::fromMap(json(R"({"susers":{"ph":"1"},"dnotifs":"x"})")).susers, nullptr);
    // Elements that are not maps are skipped one by one: of 5, a user and "x" only the user stays,
    // and of null and a rule only the rule.
    const LConfigM mixed = LConfigM::fromMap(json(R"({"susers":[5,{"ph":"0912"},"x"],"dnotifs":[null,{"t":"SS_ARM"}]})"));
    EXPECT_EQ(mixed.susers->size(), 1);
    EXPECT_EQ(mixed.dnotifs->size(), 1);
}

// toMap() writes only the fields that are set, so a patch with just a token leaves the module's
// other settings unmentioned.
TEST(LConfigM, WrittenForm) {
    LConfigM tokenOnly;
    tokenOnly.token = QStringLiteral("abc");
    EXPECT_EQ(printed(tokenOnly.toMap()), R"({"token":"abc"})");

    LConfigM users;
    // Numbers are cut down to ASCII digits on writing: the first loses its plus, spaces, brackets
    // and dash, the third has its Persian digits converted. Names are trimmed, and one that is
    // blank after that is left out like a missing one.
    users = users.copyWith(QList<SimUserM>{{"+98 (912) 345-67", " Ali "}, {"0912", "   "}, {"۰۹۱۲ ۵۵۵", std::nullopt}});
    EXPECT_EQ(printed(users.toMap()), R"({"susers":[{"ph":"9891234567","n":"Ali"},{"ph":"0912"},{"ph":"0912555"}]})");

    // removing the last SIM user must reach the module
    EXPECT_EQ(printed(users.copyWith(QList<SimUserM>()).toMap()), R"({"susers":[]})");
    // a SIM user whose number has no digit is refused with a message, never left out silently
    try {
        (void)users.copyWith(QList<SimUserM>{{"0912", "A"}, {"call me", "B"}}).toMap();
        // Reached only if toMap() returned. Without it the test would pass when nothing is thrown.
        ADD_FAILURE() << "a number without digits was written";
    } catch (const PhoneNumberError& e) {
        // The message must quote the number as it was typed, so that the user can tell which entry
        // to correct.
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("call me"), -1) << e.what();
    }
    // A missing number is refused in the same way as one without digits.
    EXPECT_THROW((void)users.copyWith(QList<SimUserM>{{std::nullopt, "A"}}).toMap(), PhoneNumberError);

    LConfigM rules;
    // A rule with nothing after its type is left out without an error, unlike a SIM user without
    // digits. The list itself is still written, as [].
    rules.dnotifs = std::make_shared<const QList<DirectNotifRuleM>>(QList<DirectNotifRuleM>{{"SS_ARM", {}}});
    EXPECT_EQ(printed(rules.toMap()), R"({"dnotifs":[]})");

    // The helper itself does not throw: no number gives an empty text. The refusal tested above
    // happens when the map is written.
    EXPECT_EQ(SimUserM::_normalizeDigits(std::nullopt), "");
    EXPECT_EQ(SimUserM::_normalizeDigits(QStringLiteral("+٩٨ 912")), "98912");
    // copyWith takes the name first and the number second, the reverse of the order in the braces.
    // A null argument keeps the old value, so the name "A" survives here.
    EXPECT_EQ((SimUserM{"1", "A"}.copyWith(std::nullopt, "2")), (SimUserM{"2", "A"}));
    EXPECT_EQ((SimUserM{"1", "A"}.copyWith("B", "2")), (SimUserM{"2", "B"}));
    EXPECT_EQ(qHash(SimUserM{"1", "A"}), qHash(SimUserM{"1", "A"}));
}

// susers is a shared pointer, and equality looks at the pointer, not at the users behind it. Code
// that compares two configurations to find a change therefore sees one whenever a list was built
// anew.
TEST(LConfigM, EqualityComparesListsByIdentity) {
    const Json map = json(R"({"ssid":"Home","token":"a","wp":"x","susers":[{"ph":"1"}]})");
    const LConfigM a = LConfigM::fromMap(map);
    const LConfigM b = LConfigM::fromMap(map);
    EXPECT_NE(a, b);  // two lists, even with the same users
    // copyWith() without arguments shares the list pointer, so the copy stays equal and has the
    // same hash.
    EXPECT_EQ(a, a.copyWith());
    EXPECT_EQ(qHash(a), qHash(a.copyWith()));
    // The new list holds the same single user as a's, yet it is another object, which is enough to
    // make the two differ.
    EXPECT_NE(a, a.copyWith(QList<SimUserM>{{"1", std::nullopt}}));

    // No list in this map: both pointers are null and equal, so only the plain fields decide the
    // comparisons below.
    LConfigM c = LConfigM::fromMap(json(R"({"ssid":"Home","token":"a","wp":"x"})"));
    LConfigM d = c;
    d.token = QStringLiteral("other");
    d.wp = QStringLiteral("other");
    EXPECT_EQ(c, d);  // token and wp take no part
    // The hash has to leave out the same fields as the comparison, or equal configurations could
    // land in different buckets of a hash table.
    EXPECT_EQ(qHash(c), qHash(d));
    // The Wi-Fi password does take part, unlike token and wp.
    d.password = QStringLiteral("p");
    EXPECT_NE(c, d);
}

TEST(LConfigM, TextFormHoldsNoSecret) {
    const LConfigM config = LConfigM::fromMap(json(R"({"ssid":"Home","password":"wifi-secret","ips":"10.0.0.9","isAp":1,
        "token":"cloud-token","tokenm":"mqtt-token","mqp":"mq-secret","wp":"local-secret"})"));
    const QString text = config.toString();
    // Secrets are left out altogether rather than masked, so the text does not even show that one
    // is set. Fields without a value are printed as null.
    EXPECT_EQ(text, "LConfigM(ssid: Home, baseIp: null, static_ip: 10.0.0.9, gateway: null, isAp: 1)");
    for (const char* secret : {"wifi-secret", "cloud-token", "mqtt-token", "mq-secret", "local-secret"}) {
        EXPECT_EQ(text.indexOf(QLatin1String(secret)), -1) << secret;
        // and a log line of the written form keeps none of them either
        LogA::w(QString::fromUtf8(printJson(config.toMap())));
        // toMap() does write the secrets, so here it is the logger that has to remove them from
        // the JSON text. last() is the line logged just before in the same round.
        EXPECT_EQ(LogA::getLogs().last().msg.indexOf(QLatin1String(secret)), -1) << secret;
    }
}

}  // namespace detail_lconfig_test
