// Sensor configuration records (values, blocks, lookup tables) and sensor states with their packed
// status word.

#include "models/sensor_config.h"
#include "models/sensor_state.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace detail_sensor_records_test {

using namespace detail_record_test_support;

// Feeds JSON text through fromMap into sensor records and checks what they hold, write and print.
// Results of toMap are compared as printed text, so key order and number form (5.0, not 5) count
// as well as the values. Broken input goes through formatErrorOf, which yields the text of the
// format error, here the key at fault. The type tables, the lookup table check and the packed
// status word are also tested directly, mostly as tables of cases. The tests share no state and
// can run in any order.
TEST(SensorCM1, ReadsAndWrites) {
    const struct {
        const char* map;
        // A fraction in "p" is cut, not rounded (50.9 gives 50), while "cal" is a real and gains a
        // decimal point. "i" is written even when absent, as null; other absent keys are left out.
        // An unknown type number such as 11 vanishes from the sensor itself, but inside "values"
        // it stays as "t":null. A "lut" or "qelvo" that is not a map is dropped without an error,
        // and a "cd" block with one key is written with all four.
        const char* written;
    } cases[] = {
        {R"({"i":3,"p":50.9,"cal":5})", R"({"i":3,"p":50,"cal":5.0})"},
        {R"({"i":1,"values":[]})", R"({"i":1,"values":[]})"},
        {R"({"n":"X","t":11,"st":99})", R"({"i":null,"n":"X"})"},
        {R"({"i":2,"lut":[],"qelvo":7})", R"({"i":2})"},
        {R"({"i":2,"lut":7,"qelvo":null,"cd":null})", R"({"i":2})"},
        // Every field, in the written order; "cd" moves after "pe".
        {R"({"i":4,"cd":{"imx":10},"n":"Tank","t":4,"st":40,"p":7,"s":1,"cl":6,"cr":6,"pe":0,
             "values":[{"n":"Distance","v":1.25,"t":4},{"n":"","t":11,"m":2.7,"lo":0,"hi":100,"d":1,"p":60,"j":0}],
             "lut":{"x":[0.1,0.3],"y":[100,0]},"qelvo":{"t":4,"max":2,"min":0.3,"vol":1000,"ts":1,"te":2},
             "pi":3,"ppl":450,"cal":-2.5})",
         R"({"i":4,"n":"Tank","t":4,"st":40,"p":7,"s":1,"cl":6,"cr":6,"pe":0,)"
         R"("cd":{"imx":10,"imn":null,"omx":null,"omn":null},)"
         R"("values":[{"n":"Distance","v":1.25,"t":4},{"v":null,"t":null,"m":2,"lo":0.0,"hi":100.0,"d":1.0,"p":60.0,"j":0.0}],)"
         R"("lut":{"x":[0.1,0.3],"y":[100.0,0.0]},"qelvo":{"t":4,"max":2.0,"min":0.3,"vol":1000.0,"ts":1.0,"te":2.0},)"
         R"("pi":3,"ppl":450.0,"cal":-2.5})"},
    };
    for (const auto& c : cases) {
        const SensorCM1 sensor = SensorCM1::fromMap(json(c.map));
        EXPECT_EQ(printed(sensor.toMap()), c.written) << c.map;
        // Written output must read back to the same output, so the losses of the first pass (50.9
        // to 50, unknown types dropped) happen once and do not grow.
        EXPECT_EQ(printed(SensorCM1::fromMap(sensor.toMap()).toMap()), c.written) << c.map;
    }
    const SensorCM1 bare = SensorCM1::fromMap(json(R"({"i":1})"));
    // A missing list stays distinct from an empty one: the case with "values":[] above writes the
    // empty list back, while this record has none to write.
    EXPECT_EQ(bare.values, std::nullopt);
    // The printed form shows absent "st" and "cd" as null, where toMap leaves them out, and gives
    // the type with both its number and its label.
    EXPECT_EQ(SensorCM1::fromMap(json(R"({"i":3,"n":"T","t":2,"p":40})")).toString(),
              "{i:3, n:T, t:{v:2, n:Temperature}, st:null, p:40, cd:null}");
}

// Each map holds one value of the wrong type, and the error must name the innermost key that can
// be named: a bad "imx" inside "cd" gives "imx", but a list element that is no map has no key and
// gives "values". Input that is no map at all gives "sensors". Integer keys such as "t" refuse
// even 2.0, unlike "p", which accepts fractions but no text.
TEST(SensorCM1, RefusesWrongTypesNamingTheKey) {
    const struct {
        const char* map;
        const char* field;
    } cases[] = {
        {R"({"i":1.5})", "i"},          {R"({"n":3})", "n"},           {R"({"t":2.0})", "t"},
        {R"({"p":"40"})", "p"},         {R"({"cal":"5"})", "cal"},     {R"({"cd":[]})", "cd"},
        {R"({"cd":{"imx":1.5}})", "imx"}, {R"({"values":{}})", "values"}, {R"({"values":[3]})", "values"},
        {R"({"values":[{"v":"1"}]})", "v"}, {R"({"qelvo":{"max":"2"}})", "max"}, {R"([])", "sensors"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatErrorOf([&] { SensorCM1::fromMap(json(c.map)); }), c.field) << c.map;
}

TEST(SensorType, TableAndLabels) {
    EXPECT_EQ(SensorType_t::fromInt(50), SensorType_t::Test);
    // A number outside the table gives no type, and the caller has to handle the empty optional.
    EXPECT_EQ(SensorType_t::fromInt(12), std::nullopt);
    EXPECT_EQ(SensorType_t::fromInt(std::nullopt), std::nullopt);
    EXPECT_EQ(SensorType_t(SensorType_t::Temperature).toStringFa(), "Temperature");
    EXPECT_EQ(SensorType_t(SensorType_t::WaterLevel_raw).toStringFa(), "Distance");
    // Unlike fromInt, ofNumber keeps a number the table lacks, and the label shows it behind a
    // question mark. For a known number it equals the constant, as the next line checks.
    EXPECT_EQ(SensorType_t::ofNumber(77).toStringFa(), "?77");
    EXPECT_EQ(SensorType_t::ofNumber(2), SensorType_t::Temperature);
    EXPECT_EQ(SensorSubtype_t::fromInt(41)->name(), "SensorSubtype_WL_CYL_VER");
    EXPECT_EQ(SensorSubtype_t::fromInt(1), std::nullopt);
}

// A valid table has at least two distances, none negative, each greater than the one before, and
// the same count of levels, each from 0 to 100. Distances are compared in single precision: near
// 0.1 neighbouring floats lie about 7e-9 apart, so adding 1e-12 gives the same float and the pair
// counts as equal. 1e300 exceeds the largest float, about 3.4e38, and is refused too.
TEST(LutData, ValidTablesAndDistances) {
    // Sets both lists, so the case with no levels at all has to build its LutData directly.
    const auto lut = [](QList<double> x, QList<double> y) { return LutData{.x = x, .y = y}; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        LutData table;
        bool valid;
        const char* what;
    } cases[] = {
        {lut({0.1, 0.3}, {100, 0}), true, "two points"},
        {lut({0, 0.5, 1.5}, {100, 50, 0}), true, "from 0"},
        {lut({0.5}, {50}), false, "one point"},
        {lut({0.2, 0.2}, {100, 0}), false, "equal distances"},
        {lut({0.3, 0.1}, {100, 0}), false, "decreasing"},
        {lut({0.1, 0.3}, {100.5, 0}), false, "above 100"},
        {lut({0.1, 0.3}, {100, -0.1}), false, "below 0"},
        {lut({-0.1, 0.3}, {100, 0}), false, "negative distance"},
        {lut({0.1, 0.1 + 1e-12}, {100, 0}), false, "equal in single precision"},
        {lut({0.1, 0.3}, {100}), false, "fewer levels"},
        {lut({0.1, nan}, {100, 0}), false, "not a number"},
        {lut({0.1, 1e300}, {100, 0}), false, "beyond single precision"},
        {LutData{.x = QList<double>{0.1, 0.3}}, false, "no levels"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.table.isValid(), c.valid) << c.what;

    // validDistance asks whether one more distance may join those already present. It must be a
    // number, not negative, and differ from the others in single precision. It need not be the
    // largest: 0.2 fits between 0.1 and 0.3.
    EXPECT_TRUE(LutData::validDistance({}, 0));
    EXPECT_FALSE(LutData::validDistance({0.1, 0.3}, 0.3));
    EXPECT_FALSE(LutData::validDistance({0.1}, 0.1 + 1e-12));
    EXPECT_FALSE(LutData::validDistance({}, -0.01));
    EXPECT_FALSE(LutData::validDistance({}, nan));
    EXPECT_TRUE(LutData::validDistance({0.1, 0.3}, 0.2));

    // Points that are not numbers read as not-a-number and fail the check.
    const LutData read = LutData::fromMap(json(R"({"x":[0.1,"a"],"y":[100,0],"z":1})"));
    // Stops the test here if the list is missing, since the next line dereferences it.
    ASSERT_TRUE(read.x);
    EXPECT_TRUE(std::isnan(read.x->at(1)));
    EXPECT_FALSE(read.isValid());
    // An "x" that is no list reads as absent rather than raising an error, in contrast to "values"
    // in a sensor.
    EXPECT_EQ(LutData::fromMap(json(R"({"x":5})")).x, std::nullopt);
}

TEST(SensorState2, UnpacksAndPacksBitByBit) {
    using Q = SensorState_ConnectionQuality;
    using S = SensorState_Status;
    // Worked example: 3681 = 1 + 6*16 + 4*128 + 1024 + 2048, so status 1 is OK, local code 6 is
    // 75, remote code 4 is 45, and both the pulse and near bits are set. With -1 every bit is set:
    // status 15 and both codes 7 read as NA, leaving 1024 + 2048 = 3072 to pack.
    const struct {
        qint64 word;
        S status;
        Q local, remote;
        int pulse;
        bool near;
        // Differs from the word wherever a field held an unknown code or a bit above 11 was set,
        // so packing is not an exact inverse of fromInt.
        qint64 packed;
    } cases[] = {
        {0, S::sensorStateStatusNA, Q::sensorStateConnectionQualityNA, Q::sensorStateConnectionQualityNA, 0, false, 0},
        {2049, S::sensorStateStatusOK, Q::sensorStateConnectionQualityNA, Q::sensorStateConnectionQualityNA, 0, true, 2049},
        // 15 is no status and 7 no quality: they read as NA and pack as 0.
        {0x7FF, S::sensorStateStatusNA, Q::sensorStateConnectionQualityNA, Q::sensorStateConnectionQualityNA, 1, false, 1024},
        {4096, S::sensorStateStatusNA, Q::sensorStateConnectionQualityNA, Q::sensorStateConnectionQualityNA, 0, false, 0},
        {3681, S::sensorStateStatusOK, Q::sensorStateConnectionQuality75, Q::sensorStateConnectionQuality45, 1, true, 3681},
        // Each field alone: status 5, local 1 (bits 4-6), remote 2 (bits 7-9), pulse (bit 10), near (bit 11).
        {5, S::sensorStateStatusBoardError, Q::sensorStateConnectionQualityNA, Q::sensorStateConnectionQualityNA, 0, false, 5},
        {16, S::sensorStateStatusNA, Q::sensorStateConnectionQuality0, Q::sensorStateConnectionQualityNA, 0, false, 16},
        {256, S::sensorStateStatusNA, Q::sensorStateConnectionQualityNA, Q::sensorStateConnectionQuality15, 0, false, 256},
        {1024, S::sensorStateStatusNA, Q::sensorStateConnectionQualityNA, Q::sensorStateConnectionQualityNA, 1, false, 1024},
        {-1, S::sensorStateStatusNA, Q::sensorStateConnectionQualityNA, Q::sensorStateConnectionQualityNA, 1, true, 3072},
    };
    for (const auto& c : cases) {
        // The dereference holds because fromInt gives an empty optional for a missing word, not
        // for an odd one; unknown codes turn into NA fields instead.
        const SensorState2 state = *SensorState2::fromInt(c.word);
        EXPECT_EQ(state.status, c.status) << c.word;
        EXPECT_EQ(state.conLocal, c.local) << c.word;
        EXPECT_EQ(state.conRemote, c.remote) << c.word;
        EXPECT_EQ(state.wlPulseRec, c.pulse) << c.word;
        EXPECT_EQ(state.near, c.near) << c.word;
        EXPECT_EQ(state.pack(), c.packed) << c.word;
    }
    EXPECT_EQ(SensorState2::fromInt(std::nullopt), std::nullopt);
    // A default state and the word 0 must agree, so a state nobody filled in reads as NA
    // throughout.
    EXPECT_EQ(SensorState2{}, *SensorState2::fromInt(0));
    EXPECT_EQ(SensorState2::fromInt(3681)->toString(),
              "{status:OK, conLocal:sensorStateConnectionQuality75, conRemote:sensorStateConnectionQuality45, "
              "wlPulseRec:1, near:true}");
    EXPECT_EQ(S(S::sensorStateStatusOK).toString(), "SensorState_Status.sensorStateStatusOK");
    EXPECT_EQ(Q(Q::sensorStateConnectionQuality30).percentage(), 30);
}

// The remote link is judged before the status: 4 | (1 << 7) would be "Not Found" by its status,
// yet reads "Remote Err". Only remote code 1 does this; code 2, a quality of 15, leaves the status
// to decide. OK has an empty label, and status 9, which is not in the table, reads like 0.
TEST(SensorState2, LabelsRemoteErrorFirst) {
    const struct {
        qint64 word;
        const char* label;
    } cases[] = {
        {1 | (1 << 7), "Remote Err"},  // OK, but the remote link's quality is Quality0
        {4 | (1 << 7), "Remote Err"},
        {1 | (2 << 7), ""},
        {1, ""},
        {0, "Unknown"},
        {2, "Error"},
        {3, "Disconnected"},
        {4, "Not Found"},
        {5, "Board Error"},
        {9, "Unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(SensorState2::fromInt(c.word)->toStringFa(), c.label) << c.word;
}

TEST(SensorSM1, ReadsWritesAndCompares) {
    const SensorSM1 sensor = SensorSM1::fromMap(json(R"({"i":2,"values":[21.5,null,3]})"));
    // A null reading keeps its place as an empty optional, so later readings do not shift to a
    // lower index.
    EXPECT_EQ(sensor.values, (QList<std::optional<double>>{21.5, std::nullopt, 3.0}));
    EXPECT_EQ(sensor.s, std::nullopt);
    EXPECT_EQ(printed(sensor.toMap()), R"({"i":2,"values":[21.5,null,3.0]})");
    // Only the first reading is printed, and an empty list prints it as null.
    EXPECT_EQ(sensor.toString(), "{i:2, v1:21.5}");
    EXPECT_EQ(SensorSM1::fromMap(json(R"({"i":2,"values":[]})")).toString(), "{i:2, v1:null}");

    // 6145 = 4096 + 2048 + 1; bit 12 belongs to no field, so the state keeps 2048 + 1 = 2049. "qr"
    // is cut from 1.9 to 1.
    const SensorSM1 full = SensorSM1::fromMap(json(R"({"i":1,"values":[1],"s":6145,"qr":1.9})"));
    EXPECT_EQ(full.qr, 1);
    EXPECT_EQ(printed(full.toMap()), R"({"i":1,"values":[1.0],"s":2049,"qr":1})");  // bit 12 dropped
    EXPECT_EQ(SensorSM1::fromMap(full.toMap()), full);
    // Equal records must hash alike, or lookups in a QHash or QSet would miss them.
    EXPECT_EQ(qHash(SensorSM1::fromMap(full.toMap())), qHash(full));

    const auto read = [](const char* map) { return SensorSM1::fromMap(json(map)); };
    EXPECT_NE(read(R"({"i":1,"values":[1.0],"s":1})"), read(R"({"i":1,"values":[1.0,2.0],"s":1})"));
    EXPECT_NE(read(R"({"i":1,"values":[1.0],"s":1})"), read(R"({"i":1,"values":[1.0]})"));
    // Equality looks at the unpacked state, not the raw word: 4097 = 4096 + 1 loses bit 12 and
    // equals 1.
    EXPECT_EQ(read(R"({"i":1,"values":[1.0],"s":1})"), read(R"({"i":1,"values":[1],"s":4097})"));

    // "i" and "values" are required here, and null does not count as a list. "s" refuses 1.0,
    // though "qr" took 1.9 above; elements of "values" may be null or numbers, but not text.
    for (const auto& [map, field] : {std::pair{R"({"values":[]})", "i"}, {R"({"i":"1","values":[]})", "i"},
                                     {R"({"i":1})", "values"}, {R"({"i":1,"values":null})", "values"},
                                     {R"({"i":1,"values":["21.5"]})", "values"}, {R"({"i":1,"values":[],"s":1.0})", "s"},
                                     {R"({"i":1,"values":[],"qr":"1"})", "qr"}, {R"(5)", "sensors"}}) {
        EXPECT_EQ(formatErrorOf([&] { SensorSM1::fromMap(json(map)); }), field) << map;
    }
}

}  // namespace detail_sensor_records_test
