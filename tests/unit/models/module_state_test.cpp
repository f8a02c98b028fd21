// StateM: a state must name its module; every other key follows its rule; equality leaves out the
// fields that do not change what a module shows.

#include "models/module_state.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

namespace detail_module_state_test {

using namespace detail_record_test_support;

StateM read(const char* map) { return StateM::fromMap(json(map)); }

// The keys stand in the order in which toMap writes them. Three things change on the way back:
// rssi loses its fraction, tmpr gains one, and "extra" is dropped.
constexpr const char* kFull = R"({
    "t":"state", "mid":"M1", "rssi":-61.7, "simStrength":18, "sim_status":3, "s":1099511627777, "douts":5,
    "dins":2, "dou":8, "diu":0, "sensor0":123.5, "sensor0_pwr":40, "sensor0_flag":5, "tmpr":21, "hmdt":40.5,
    "ip":"192.168.1.20", "eip":"10.0.0.2", "mac":"AA:BB", "time":1714557600, "name":"Garden", "v_c":5,
    "timedOut":false, "uptime":3600, "uat":"2024-05-01T10:00:00.123456Z", "updateCount":9, "offline":true,
    "sss":2, "ssr":7, "sensors":[{"i":1,"values":[21.5],"s":17}], "v_s":1, "v_i":2, "v_douts":3, "v_dins":4,
    "v_sensors":5, "v_scenes":6, "v_groups":7, "v_acs":8, "extra":"ignored"})";

TEST(StateM, ReadsAndWritesEveryKeyInOrder) {
    const StateM state = read(kFull);
    // The fraction is cut towards zero: -61.7 gives -61, where rounding down or to the nearest
    // would give -62.
    EXPECT_EQ(state.rssi, -61);
    EXPECT_EQ(state.tmpr, 21.0);
    EXPECT_EQ(state.sensor0_flag, QELvoDataFlag_t::OK_normal);
    EXPECT_EQ(state.uat, Instant::fromMicros(1714557600123456));
    EXPECT_EQ(printed(state.toMap()),
              R"({"t":"state","mid":"M1","rssi":-61,"simStrength":18,"sim_status":3,"s":1099511627777,)"
              R"("douts":5,"dins":2,"dou":8,"diu":0,"sensor0":123.5,"sensor0_pwr":40,"sensor0_flag":5,)"
              R"("tmpr":21.0,"hmdt":40.5,"ip":"192.168.1.20","eip":"10.0.0.2","mac":"AA:BB",)"
              R"("time":1714557600,"name":"Garden","v_c":5,"timedOut":false,"uptime":3600,)"
              R"("uat":"2024-05-01T10:00:00.123456Z","updateCount":9,"offline":true,"sss":2,"ssr":7,)"
              R"("sensors":[{"i":1,"values":[21.5],"s":17}],"v_s":1,"v_i":2,"v_douts":3,"v_dins":4,"v_sensors":5,)"
              R"("v_scenes":6,"v_groups":7,"v_acs":8})");
    // What the store gives back reads the same, the fields outside equality included.
    const StateM stored = StateM::fromMap(state.toMap());
    EXPECT_EQ(stored, state);
    EXPECT_EQ(stored.toMap(), state.toMap());

    // Absent keys stay absent when written, except t, which comes out as null.
    EXPECT_EQ(printed(read(R"({"mid":"M1"})").toMap()), R"({"t":null,"mid":"M1"})");
    // A whole second is written with three digits of fraction, though the text read had none;
    // microseconds take six, as above.
    EXPECT_EQ(printed(read(R"({"mid":"M1","uat":"2024-05-01T10:00:00Z"})").toMap()),
              R"({"t":null,"mid":"M1","uat":"2024-05-01T10:00:00.000Z"})");
}

// An empty id and an id of the wrong kind fail in different ways: the first throws
// InvalidStateError with the whole map as text, the others throw FormatError with just the key.
TEST(StateM, ModuleIdMustBeANonEmptyText) {
    try {
        read(R"({"mid":"","t":"state"})");
        FAIL() << "an empty module id was read";
    } catch (const InvalidStateError& e) {
        EXPECT_STREQ(e.what(), R"(invalid state {"mid":"","t":"state"})");
    }
    for (const char* map : {R"({"t":"state"})", R"({"mid":null})", R"({"mid":7})"}) {
        try {
            read(map);
            ADD_FAILURE() << map;
        } catch (const InvalidStateError&) {
            ADD_FAILURE() << "a missing id is a type error: " << map;
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), "mid") << map;
        }
    }
}

TEST(StateM, ReadsEachKeyByItsRule) {
    EXPECT_EQ(read(R"({"mid":"M","rssi":-61.7})").rssi, -61);
    // The largest qint64 must come through exactly; by way of a double it would become
    // 9223372036854775808 and no longer fit.
    EXPECT_EQ(read(R"({"mid":"M","douts":9223372036854775807})").douts, 9223372036854775807LL);
    EXPECT_EQ(read(R"({"mid":"M","sensor0":7})").sensor0, 7.0);
    // A whole number that stands for no flag reads as none, not as an error, while the real 5.0 is
    // refused in the next test.
    EXPECT_EQ(read(R"({"mid":"M","sensor0_flag":9})").sensor0_flag, std::nullopt);
    EXPECT_EQ(read(R"({"mid":"M","sss":9,"ssr":null})").ssr, std::nullopt);
    EXPECT_EQ(read(R"({"mid":"M","uat":"not a date"})").uat, std::nullopt);
    EXPECT_EQ(read(R"({"mid":"M","offline":null,"timedOut":true})").timedOut, true);
    EXPECT_EQ(read(R"({"mid":"M","sensors":null})").sensors, std::nullopt);
    EXPECT_EQ(read(R"({"mid":"M","sensors":[]})").sensors, QList<SensorSM1>{});
}

TEST(StateM, RefusesWhatBreaksAKeysRuleNamingTheKey) {
    // In a sensors list, an element that is not a map is reported as "sensors", but a bad or
    // missing list inside an element as "values". A top level that is not a map is reported as
    // "state". 18446744073709551615 is 2^64 - 1, about twice what a signed 64-bit field holds.
    const struct {
        const char* map;
        const char* field;
    } cases[] = {
        {R"({"mid":"M","t":1})", "t"},
        {R"({"mid":"M","rssi":"-61"})", "rssi"},
        {R"({"mid":"M","s":true})", "s"},
        {R"({"mid":"M","douts":18446744073709551615})", "douts"},
        {R"({"mid":"M","time":1e300})", "time"},
        {R"({"mid":"M","tmpr":"21"})", "tmpr"},
        {R"({"mid":"M","hmdt":[40]})", "hmdt"},
        {R"({"mid":"M","sensor0_flag":5.0})", "sensor0_flag"},
        {R"({"mid":"M","sss":2.0})", "sss"},
        {R"({"mid":"M","ssr":"7"})", "ssr"},
        {R"({"mid":"M","uat":1714557600})", "uat"},
        {R"({"mid":"M","offline":"yes"})", "offline"},
        {R"({"mid":"M","timedOut":0})", "timedOut"},
        {R"({"mid":"M","ip":3232235796})", "ip"},
        {R"({"mid":"M","sensors":{}})", "sensors"},
        {R"({"mid":"M","sensors":[1]})", "sensors"},
        {R"({"mid":"M","sensors":[{"i":1,"values":[1]},{"i":2}]})", "values"},
        {R"({"mid":"M","sensors":[{"i":1,"values":["21.5"]}]})", "values"},
        {R"({"mid":"M","v_acs":"8"})", "v_acs"},
        {R"(["M"])", "state"},
    };
    for (const auto& c : cases) {
        // A map read without an error yields "(read)", which matches no field, so a rule that
        // became too lax fails here.
        EXPECT_EQ(formatErrorOf([&] { StateM::fromMap(json(c.map)); }), c.field) << c.map;
    }
}

TEST(StateM, EqualityAndHashLeaveOutKindWaterLevelExtrasAndMostRevisions) {
    const StateM base = read(kFull);
    // Changes one key in a fresh copy of base's map and reads it again, so changes do not add up
    // and a difference can come only from that key.
    const auto with = [&base](const char* key, const Json& value) {
        Json map = base.toMap();
        map[key] = value;
        return StateM::fromMap(map);
    };
    EXPECT_EQ(with("t", "status"), base);
    for (const char* key :
         {"sensor0_pwr", "sensor0_flag", "v_s", "v_i", "v_douts", "v_dins", "v_sensors", "v_scenes"}) {
        const StateM other = with(key, 1);
        EXPECT_EQ(other, base) << key;
        // Equal states need equal hashes, or a QHash or QSet could fail to find one by the other.
        EXPECT_EQ(qHash(other), qHash(base)) << key;
    }
    for (const char* key :
         {"rssi", "douts", "dou", "time", "v_c", "uptime", "updateCount", "sss", "ssr", "v_groups", "v_acs"}) {
        // kFull holds 99 under none of these keys, so each value really changes. Hashes are not
        // compared, since unequal states may share one.
        EXPECT_NE(with(key, 99), base) << key;
    }
    // One microsecond later than base.
    EXPECT_NE(with("uat", "2024-05-01T10:00:00.123457Z"), base);
    EXPECT_NE(with("offline", false), base);
    EXPECT_NE(with("sensors", json(R"([{"i":1,"values":[21.6],"s":17}])")), base);
    EXPECT_NE(with("tmpr", 21.5), base);
}

}  // namespace detail_module_state_test
