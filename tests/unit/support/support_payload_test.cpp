// The support diagnostic payload: member order, bounds of the log and packet summaries, redaction
// before the cut, ages, and the identifiers that make uploads safe to retry.

#include "fake_clock.h"
#include "platform/json.h"
#include "print_qstring.h"
#include "services/support/support_payload.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <nlohmann/json.hpp>

namespace detail_support_payload_test {

using namespace std::chrono_literals;

// The same digits stand in the key pattern of the Identifiers test, so the two must change
// together.
const Instant kNow = Instant::fromMicros(1765800000000000);

// Json iterates in insertion order, so the list shows the order in which the builder added the
// members, not an alphabetical one.
QStringList keysOf(const Json& map) {
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys.append(QString::fromStdString(it.key()));
    return keys;
}

PacketLogger::Entry packet(Json data, const char* src, Instant at) {
    return std::make_shared<PacketM>(PacketM{std::move(data), at, QString::fromLatin1(src)});
}

// The smallest input the tests start from: subject, category, module, priority, logs and packets
// are left at their defaults. The blanks around the description are there to be trimmed by the
// builder.
SupportPayloadInput input() {
    SupportPayloadInput in;
    in.platform = QStringLiteral("linux");
    in.version = QStringLiteral("1.4.0");
    in.build = QStringLiteral("140");
    in.locale = QStringLiteral("fa-IR");
    in.environment = QStringLiteral("production");
    in.clientSnapshot = Json::object({{"schemaVersion", 2}});
    in.description = QStringLiteral("  The pump does not start  ");
    in.idempotencyKey = QStringLiteral("vxnx-ticket-1-000000000000000000000000");
    return in;
}

TEST(SupportPayload, MembersInOrder) {
    FakeClock clock(kNow);
    // Installed before anything is built, so that times are taken from the fixed clock. Being
    // declared after the clock, it is destroyed first and never outlasts it.
    ScopedClock installed(clock);
    SupportPayloadInput in = input();
    // Blank after trimming, so the member "subject" must be left out altogether. An unset category
    // is treated differently: its key stays in the payload with the value null.
    in.subject = QStringLiteral("   ");
    Json payload = SupportDiagnosticPayloadBuilder::build(in);
    EXPECT_EQ(keysOf(payload), QStringList({"mode", "description", "categoryKey", "moduleId", "priority", "channel", "idempotencyKey", "app",
                                            "connectivity", "logs", "packetSummaries", "clientSnapshot"}));
    EXPECT_EQ(printJson(payload["app"]), R"({"platform":"linux","version":"1.4.0","build":"140","locale":"fa-IR","environment":"production"})");
    EXPECT_EQ(payload["description"], "The pump does not start");
    EXPECT_EQ(payload["categoryKey"], Json());
    EXPECT_EQ(payload["connectivity"], Json::object({{"cloudAuthenticated", false}}));

    in.subject = QStringLiteral(" Pump ");
    in.categoryKey = QStringLiteral("device");
    in.priority = QStringLiteral("high");
    in.moduleId = QStringLiteral("AB12");
    payload = SupportDiagnosticPayloadBuilder::build(in);
    // With a subject given, it takes its place between "mode" and "description" and the other
    // members keep their order.
    EXPECT_EQ(keysOf(payload).mid(0, 6), QStringList({"mode", "subject", "description", "categoryKey", "moduleId", "priority"}));
    EXPECT_EQ(payload["subject"], "Pump");
    EXPECT_EQ(payload["moduleId"], "AB12");
}

TEST(SupportPayload, SummariesAreBoundedRedactedAndAged) {
    FakeClock clock(kNow);
    ScopedClock installed(clock);
    SupportPayloadInput in = input();
    for (int i = 1; i <= 150; ++i) in.logs.append(LogM{QStringLiteral("line %1").arg(i), kNow - std::chrono::seconds(i), i % 8 - 1});
    // A secret near the cut: redaction runs first, so the cut never leaves half of it.
    in.logs.last().msg = QString(900, QLatin1Char('x')) + QStringLiteral(" token=abcdefghijkl ") + QString(500, QLatin1Char('y'));
    in.logs.last().ts = kNow + 5s;
    // Index 148 of 150 becomes index 98 once the first 50 are dropped. Eight days would be
    // 691200000 ms; the expected 604800000 is the cap of seven days.
    in.logs[149 - 1].ts = kNow - std::chrono::hours(24 * 8);
    // These packets have no method, so the type is taken from "t" and the first one reads "0".
    for (int i = 0; i < 30; ++i) in.packets.append(packet(Json::object({{"t", i}}), "remote", kNow - 1s));
    in.packets.append(packet(Json::object({{"method", "config.get"}}), "local", kNow - 1500ms));
    // The method is used although a type is present too, and its space and slash turn into
    // underscores. The blank after "local" is deliberate.
    in.packets.append(packet(Json::object({{"method", "a b/c"}, {"type", "x"}}), "local ", kNow));
    in.packets.append(packet(Json::object({{"method", std::string(130, 'm')}}), "remote", kNow));
    // Holds nothing to name the packet by, so the summary falls back to "packet".
    in.packets.append(packet(Json::object({{"other", 1}}), "remote", kNow));
    const Json payload = SupportDiagnosticPayloadBuilder::build(in);

    const Json& logs = payload["logs"];
    ASSERT_EQ(logs.size(), 100u);
    EXPECT_EQ(logs[0]["message"], "line 51");
    EXPECT_EQ(printJson(logs[0]).left(8), R"({"level")");
    EXPECT_EQ(keysOf(logs[0]), QStringList({"level", "message", "ageMs"}));
    const QString last = QString::fromStdString(logs[99]["message"].get<std::string>());
    // The message goes in with 900 + 20 + 500 = 1420 characters and is still over the limit after
    // the replacement, so the cut at 1000 really takes place.
    EXPECT_EQ(last.size(), 1000);
    EXPECT_FALSE(last.contains(QStringLiteral("abcdefghijkl")));
    EXPECT_TRUE(last.contains(QStringLiteral("[removed credential]")));
    EXPECT_EQ(logs[99]["ageMs"], 0);           // stamped after the build
    EXPECT_EQ(logs[98]["ageMs"], 604800000);   // 8 days old
    EXPECT_EQ(logs[0]["ageMs"], 51000);
    // Level names by code: -1, 0 and 1 are errors, 2 a warning, 3 info, anything higher debug.
    const std::pair<int, const char*> levels[] = {{-1, "error"}, {0, "error"}, {1, "error"}, {2, "warning"}, {3, "info"}, {4, "debug"}, {6, "debug"}};
    // One entry per build, so the result is always at index 0 and the limit of 100 plays no part.
    for (const auto& [code, name] : levels) {
        SupportPayloadInput one = input();
        one.logs = {LogM{QStringLiteral("m"), kNow, code}};
        EXPECT_EQ(SupportDiagnosticPayloadBuilder::build(one)["logs"][0]["level"], name) << code;
    }

    const Json& packets = payload["packetSummaries"];
    ASSERT_EQ(packets.size(), 34u);
    // Index 30 is the first packet after the thirty made in the loop.
    EXPECT_EQ(printJson(packets[30]), R"({"direction":"inbound","transport":"local_ws","type":"config.get","outcome":"ok","ageMs":1500})");
    EXPECT_EQ(packets[31]["type"], "a_b_c");
    EXPECT_EQ(packets[31]["transport"], "remote_ws");  // only exactly "local" is a local socket
    EXPECT_EQ(packets[32]["type"].get<std::string>(), std::string(100, 'm'));
    EXPECT_EQ(packets[33]["type"], "packet");
    EXPECT_EQ(packets[0]["type"], "0");
    // The list has 34 packets, so mid(0, 60) returns them all and the sum is 102, well over the
    // limit of 50.
    in.packets = in.packets.mid(0, 60) + in.packets + in.packets;
    EXPECT_EQ(SupportDiagnosticPayloadBuilder::build(in)["packetSummaries"].size(), 50u);
}

// The clock stands still, so the time part of all 200 keys is the same and the 24 hex digits alone
// must keep them apart. The sets drop duplicates, so a size of 200 means that none occurred.
TEST(SupportPayload, Identifiers) {
    FakeClock clock(kNow);
    ScopedClock installed(clock);
    // \z matches at the very end only, whereas $ would also accept a line break after the last
    // digit.
    const QRegularExpression key(QStringLiteral("^vxnx-snapshot-1765800000000000-[0-9a-f]{24}\\z"));
    // The fixed 4 and the choice of 8, 9, a or b are the version and variant digits of a random
    // UUID.
    const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\z"));
    QSet<QString> keys;
    QSet<QString> ids;
    for (int i = 0; i < 200; ++i) {
        const QString k = supportIdempotencyKey(QStringLiteral("snapshot"));  // the same microsecond every time
        EXPECT_TRUE(key.match(k).hasMatch()) << k.toStdString();
        keys.insert(k);
        const QString id = supportCaptureId();
        EXPECT_TRUE(uuid.match(id).hasMatch()) << id.toStdString();
        ids.insert(id);
    }
    EXPECT_EQ(keys.size(), 200);
    EXPECT_EQ(ids.size(), 200);
}

}  // namespace detail_support_payload_test
