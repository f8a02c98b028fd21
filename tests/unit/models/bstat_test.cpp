// BStatM: the cloud's status of a module, and the freshness window that decides whether to believe it.

#include "models/bstat.h"
#include "fake_clock.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace detail_bstat_test {

using namespace detail_record_test_support;
using std::chrono::microseconds;
using std::chrono::seconds;

// 2024-05-01T10:00:00Z
const Instant kNow = Instant::fromSecs(1714557600);

// Covers one full read and write. The input holds each key the record knows plus "other", which is
// dropped, and the expected text fixes the key order as well as the values.
TEST(BStatM, ReadsTheCloudFormAndWritesAllElevenKeys) {
    const BStatM status = BStatM::fromMap(json(R"({
        "t":"bstat", "mid":"M1", "online":true, "stale":false, "staleReason":"none",
        "lastOnline":"2024-05-01T09:59:00Z", "cat":"2024-05-01T08:00:00+02:00", "uat":"2024-05-01T10:00:00.5Z",
        "observedAt":"2024-05-01T10:00:00Z", "_cnt":5.9, "_backendReceivedAt":"2024-05-01T10:00:01.000123Z",
        "other":"ignored"})"));
    EXPECT_EQ(status.cnt, 5);
    EXPECT_EQ(status.observedAt, kNow);
    // 08:00 at +02:00 is 06:00 UTC, four hours before kNow at 10:00 UTC, hence the 4 * 3600. The
    // offset is applied while reading, so equal moments compare equal whatever zone they were sent
    // in.
    EXPECT_EQ(status.cat, Instant::fromSecs(1714557600 - 4 * 3600));
    // Times are written in UTC with at least three fraction digits, and six when the microseconds
    // need them: 10:00:00.5Z becomes .500Z while .000123Z stays whole. The counter was cut from
    // 5.9 to 5 on reading, so 5 is written.
    EXPECT_EQ(printed(status.toMap()),
              R"({"t":"bstat","mid":"M1","online":true,"stale":false,"staleReason":"none",)"
              R"("lastOnline":"2024-05-01T09:59:00.000Z","cat":"2024-05-01T06:00:00.000Z",)"
              R"("uat":"2024-05-01T10:00:00.500Z","observedAt":"2024-05-01T10:00:00.000Z","_cnt":5,)"
              R"("_backendReceivedAt":"2024-05-01T10:00:01.000123Z"})");
    EXPECT_EQ(BStatM::fromMap(status.toMap()), status);

    // A record without values still writes its keys, each as null, rather than leaving them out.
    EXPECT_EQ(printed(BStatM{}.toMap()),
              R"({"t":null,"mid":null,"online":null,"stale":null,"staleReason":null,"lastOnline":null,)"
              R"("cat":null,"uat":null,"observedAt":null,"_cnt":null,"_backendReceivedAt":null})");
}

// Time fields are lenient where the other fields are strict: a text that is no date, a number, a
// map and null all read as no value. Comparing with an empty record also proves that none of them
// left a trace elsewhere.
TEST(BStatM, TimesThatAreNotDateTextsReadAsNone) {
    const BStatM status = BStatM::fromMap(
        json(R"({"observedAt":"yesterday","uat":1714557600,"cat":{"at":1},"lastOnline":null})"));
    EXPECT_EQ(status, BStatM{});
}

// A fractional counter is cut to a whole number, but 1e300 is refused because it fits no 64-bit
// integer. The last case is valid JSON but not a map, so the error carries the record's own name,
// "bstat", instead of a key.
TEST(BStatM, RefusesWrongTypesNamingTheField) {
    const struct {
        const char* map;
        const char* field;
    } cases[] = {
        {R"({"t":1})", "t"},
        {R"({"mid":{}})", "mid"},
        {R"({"online":"true"})", "online"},
        {R"({"stale":1})", "stale"},
        {R"({"staleReason":[]})", "staleReason"},
        {R"({"_cnt":"5"})", "_cnt"},
        {R"({"_cnt":true})", "_cnt"},
        {R"({"_cnt":1e300})", "_cnt"},
        {R"("bstat")", "bstat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatErrorOf([&] { BStatM::fromMap(json(c.map)); }), c.field) << c.map;
    }
}

TEST(BStatM, FreshFrom30SecondsAheadTo180SecondsBackInclusive) {
    const struct {
        // A negative offset lies in the past. The window is lopsided: -180 s still counts as fresh
        // while +180 s would not, since only 30 s ahead are allowed.
        microseconds offset;  // time minus now
        bool fresh;
    } cases[] = {
        {microseconds(0), true},
        {-seconds(180), true},
        {-seconds(180) - microseconds(1), false},
        {seconds(30), true},
        {seconds(30) + microseconds(1), false},
        {-seconds(179), true},
        {seconds(3600), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BStatM::isConnectionTimestampFresh(kNow + c.offset, kNow), c.fresh) << c.offset.count();
    }
    EXPECT_FALSE(BStatM::isConnectionTimestampFresh(std::nullopt, kNow));
    // Far-off times are simply stale (no overflow in between).
    EXPECT_FALSE(BStatM::isConnectionTimestampFresh(Instant::fromMicros(std::numeric_limits<qint64>::min()), kNow));
    EXPECT_FALSE(BStatM::isConnectionTimestampFresh(Instant::fromMicros(std::numeric_limits<qint64>::max()), kNow));

    // Without `now`: the process clock.
    FakeClock clock(kNow);
    ScopedClock installed(clock);
    EXPECT_TRUE(BStatM::isConnectionTimestampFresh(kNow - seconds(180)));
    // One microsecond more makes the same timestamp 180.000001 s old, just past the limit. This
    // works only because the overload without `now` asks the installed clock on every call.
    clock.setNow(kNow + microseconds(1));
    EXPECT_FALSE(BStatM::isConnectionTimestampFresh(kNow - seconds(180)));
}

// An unknown online state passes neither check. When observedAt is present it decides alone, so an
// old one fails even beside fresh other times. Without it, an online status goes by lastOnline
// before uat, and cat serves when it is the only time; an offline status goes by uat and ignores a
// fresh lastOnline. The stale flag blocks isUsableAt only for an online status, and
// isOnlineFreshAt disregards it.
TEST(BStatM, UsableAndOnlineFreshGoByTheirReferenceTimes) {
    // Ten and 600 seconds lie well on either side of the 180-second limit, so these cases depend
    // on which time is chosen and not on the exact edge.
    const Instant fresh = kNow - seconds(10);
    const Instant old = kNow - seconds(600);
    const auto status = [](std::optional<bool> online, std::optional<bool> stale, std::optional<Instant> observedAt,
                           std::optional<Instant> lastOnline, std::optional<Instant> uat, std::optional<Instant> cat) {
        BStatM s;
        s.online = online;
        s.stale = stale;
        s.observedAt = observedAt;
        s.lastOnline = lastOnline;
        s.uat = uat;
        s.cat = cat;
        return s;
    };
    const struct {
        const char* what;
        BStatM status;
        bool usable;
        bool onlineFresh;
    } cases[] = {
        {"unknown", status({}, {}, fresh, fresh, fresh, fresh), false, false},
        {"online, stale, fresh", status(true, true, fresh, fresh, fresh, fresh), false, true},
        {"online, fresh observation", status(true, false, fresh, {}, old, old), true, true},
        {"observation old, others fresh", status(true, {}, old, fresh, fresh, fresh), false, false},
        {"online by lastOnline, old uat", status(true, {}, {}, fresh, old, {}), true, true},
        {"offline by lastOnline, old uat", status(false, {}, {}, fresh, old, {}), false, false},
        {"offline, fresh uat", status(false, {}, {}, old, fresh, {}), true, false},
        {"offline, stale, fresh uat", status(false, true, {}, {}, fresh, {}), true, false},
        {"online by cat", status(true, {}, {}, {}, {}, fresh), true, true},
        {"online, no time", status(true, {}, {}, {}, {}, {}), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.status.isUsableAt(kNow), c.usable) << c.what;
        EXPECT_EQ(c.status.isOnlineFreshAt(kNow), c.onlineFresh) << c.what;
    }
}

}  // namespace detail_bstat_test
