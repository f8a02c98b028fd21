// The automatic controller record: its written form and key order, the strict reader, thresholds,
// labels and equality; the module view model's handling of stored controllers that do not read; and
// the reader under a seeded random run.

#include "models/automatic_control.h"
#include "models/module_vm.h"
#include "../models/record_test_support.h"
#include "logged.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>

namespace detail_acs_record_test {

using namespace detail_record_test_support;

// Checks the controller record mostly through printed JSON text, so key order and number form
// count as much as the values. sample() gives a filled bang-bang record that the writing and
// equality tests change a little per case. The reader tests go from JSON through fromMap and back
// through toMap, and take a FormatError as a proper answer to bad input. The module test mixes
// good and bad stored items to see that a bad one costs only itself.
AutomaticControlM sample() {
    AutomaticControlM c;
    c.i = 3;
    c.type = AC_t::BANG_BANG();
    c.enabled = 1;
    c.output_inverted = 1;
    c.setpoint = 21.5;
    c.hysteresis = 1.0;
    c.stable_time_s = 0;
    return c;
}

TEST(AcsRecord, WritesPresentFieldsInTheWireOrder) {
    struct Case {
        const char* name;
        std::function<void(AutomaticControlM&)> shape;
        const char* written;
    };
    // The key order is i, n, e, t, i1, i2, io, oin, s, h, st, fs, mx, as the case with every field
    // shows. A field without a value leaves its key out, except i, which is written as null. A
    // zero is a value and is written, as in "fs":0.
    const QList<Case> cases = {
        {"the sample", [](AutomaticControlM&) {}, R"({"i":3,"e":1,"t":1,"oin":1,"s":21.5,"h":1.0,"st":0})"},
        {"fail-safe and maximum on follow", [](AutomaticControlM& c) { c.failsafe = 0; c.max_on_min = 0; },
         R"({"i":3,"e":1,"t":1,"oin":1,"s":21.5,"h":1.0,"st":0,"fs":0,"mx":0})"},
        {"no id is null, an empty name is left out", [](AutomaticControlM& c) { c.i.reset(); c.name = QString(); },
         R"({"i":null,"e":1,"t":1,"oin":1,"s":21.5,"h":1.0,"st":0})"},
        {"every field",
         [](AutomaticControlM& c) {
             c.name = QStringLiteral("Heat");
             c.i1 = 4;
             c.i2 = 1;
             c.oid = 0;
             c.setpoint = 20;
             c.failsafe = 2;
             c.max_on_min = 90;
         },
         R"({"i":3,"n":"Heat","e":1,"t":1,"i1":4,"i2":1,"io":0,"oin":1,"s":20.0,"h":1.0,"st":0,"fs":2,"mx":90})"},
        {"nothing but the id", [](AutomaticControlM& c) { c = AutomaticControlM(); c.i = 1; }, R"({"i":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutomaticControlM controller = sample();
        c.shape(controller);
        EXPECT_EQ(printed(controller.toMap()), c.written);
        // What is written reads back as what it says (an empty name reads back as none).
        if (controller.type) {
            // The record with nothing but an id skips this step, since the reader refuses a map
            // without t.
            EXPECT_EQ(printed(AutomaticControlM::fromMap(controller.toMap()).toMap()), c.written);
        }
    }
}

TEST(AcsRecord, ReaderIsStrict) {
    struct Case {
        const char* map;
        const char* outcome;  // the key the reader names, or the record written back
    };
    // Integer keys refuse a real even when it is whole, so "t":1.0 fails, while real keys take an
    // integer: "s":20 comes back as 20.0. Null counts as absent for n and e and is kept for i, but
    // is refused for t. Unknown keys such as "extra" are gone when the record is written, and a
    // list in place of the map is refused under i.
    const QList<Case> cases = {
        {R"({"i":1,"t":7})", R"({"i":1,"t":7})"},  // an unknown type reads as none and its code goes back as read
        {R"({"i":1,"t":1,"s":20,"h":2})", R"({"i":1,"t":1,"s":20.0,"h":2.0})"},
        {R"({"i":null,"n":null,"t":2,"e":null,"extra":"x","io":3})", R"({"i":null,"t":2,"io":3})"},
        {R"({"i":1})", "t"},
        {R"({"i":1,"t":null})", "t"},
        {R"({"i":1,"t":1.0})", "t"},
        {R"({"i":1,"t":"1"})", "t"},
        {R"({"i":1.0,"t":1})", "i"},
        {R"({"i":1,"t":1,"e":"1"})", "e"},
        {R"({"i":1,"t":1,"i2":0.5})", "i2"},
        {R"({"i":1,"t":1,"st":1.0})", "st"},
        {R"({"i":1,"t":1,"mx":true})", "mx"},
        {R"({"i":1,"t":1,"s":"21.5"})", "s"},
        {R"({"i":1,"t":1,"h":[]})", "h"},
        {R"({"i":1,"t":1,"n":5})", "n"},
        {R"([1,2])", "i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        std::string outcome;
        try {
            outcome = printed(AutomaticControlM::fromMap(json(c.map)).toMap());
        } catch (const FormatError& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

TEST(AcsRecord, ThresholdsTypesLabelsAndEquality) {
    AutomaticControlM c;
    EXPECT_FALSE(c.lower());
    // The pair is stored as a middle and a half width: (20 + 24) / 2 = 22 and (24 - 20) / 2 = 2.
    // lower() and upper() come back from these as 22 - 2 and 22 + 2.
    c.setThresholds(20, 24);
    EXPECT_EQ(c.setpoint, 22.0);
    EXPECT_EQ(c.hysteresis, 2.0);
    EXPECT_EQ(c.lower(), 20.0);
    EXPECT_EQ(c.upper(), 24.0);
    c.setThresholds(24, 20);
    EXPECT_EQ(c.hysteresis, -2.0);  // no order check here; the editor refuses it
    // A limit needs both stored values, so without the hysteresis there is no upper limit although
    // the setpoint is still set.
    c.hysteresis.reset();
    EXPECT_FALSE(c.upper());

    // Code 0 is a type of its own, NA, and differs from the empty result that an unknown code such
    // as 3 gives.
    EXPECT_EQ(AC_t::fromInt(0), AC_t::NA());
    EXPECT_EQ(AC_t::fromInt(2), AC_t::PID());
    EXPECT_FALSE(AC_t::fromInt(3));
    EXPECT_EQ(AC_t::BANG_BANG().label(), "BANG BANG");
    EXPECT_EQ(AC_t::BANG_BANG().toLocalizedString(), "Bang-Bang");
    EXPECT_EQ(AC_t::NA().toLocalizedString(), "N/A");

    EXPECT_EQ(acFailsafeShortLabel(1), "ON");
    EXPECT_EQ(acFailsafeShortLabel(2), "unchanged");
    for (std::optional<qint64> code : {std::optional<qint64>(0), std::optional<qint64>(5), std::optional<qint64>()})
        EXPECT_EQ(acFailsafeShortLabel(code), "OFF");

    // A change in any one of the thirteen fields makes a different record (and, here, hash).
    const AutomaticControlM base = sample().copyWith(QStringLiteral("A"));
    // Each entry moves one field away from the base. The base has a name so that clearing it is a
    // change, and setting i1, i2, oid, failsafe or max_on_min to 0 shows that zero and absent are
    // different.
    const QList<std::function<void(AutomaticControlM&)>> changes = {
        [](AutomaticControlM& x) { x.i = 4; },           [](AutomaticControlM& x) { x.name = QString(); },
        [](AutomaticControlM& x) { x.enabled.reset(); },  [](AutomaticControlM& x) { x.type = AC_t::PID(); },
        [](AutomaticControlM& x) { x.i1 = 0; },           [](AutomaticControlM& x) { x.i2 = 0; },
        [](AutomaticControlM& x) { x.oid = 0; },          [](AutomaticControlM& x) { x.output_inverted = 0; },
        [](AutomaticControlM& x) { x.setpoint = 21.25; }, [](AutomaticControlM& x) { x.hysteresis = 1.5; },
        [](AutomaticControlM& x) { x.stable_time_s = 1; }, [](AutomaticControlM& x) { x.failsafe = 0; },
        [](AutomaticControlM& x) { x.max_on_min = 0; },
    };
    for (int n = 0; n < changes.size(); ++n) {
        SCOPED_TRACE(n);
        AutomaticControlM other = base;
        changes[n](other);
        EXPECT_NE(other, base);
        // Unequal records may share a hash by the rules of hashing, so this holds for these values
        // alone; a new hash formula could break it while equality is still right.
        EXPECT_NE(qHash(other), qHash(base));
    }
    EXPECT_EQ(base.copyWith(), base);
    EXPECT_EQ(qHash(base.copyWith()), qHash(base));
    EXPECT_EQ(base.copyWith(QString()).name, QString());
    // The text uses the type's label, prints a whole hysteresis as 1 rather than 1.0, and has no
    // entry for output_inverted, so two records that differ only there print alike.
    EXPECT_EQ(base.toString(),
              "AutomaticcontrolM{id: 3, name: A, enabled: 1, type: BANG BANG, i1: null, i2: null, oid: null, setpoint: 21.5, "
              "hysteresis: 1, stable_time_s: 0, failsafe: null, max_on_min: null}");
}

// A stored controller that does not read is left out and logged; its id stays taken.
TEST(AcsRecord, ModuleLeavesOutUnreadableStoredControllers) {
    ConfigM config = ConfigM::fromMap2(json(R"({"mid":"M1","type":20})"));
    StateM state = StateM::fromMap(json(R"({"mid":"M1"})"));
    // Items 1 and 7 are good; 2 has a real number as its id and 5 has text as its type. RawMap
    // holds them unread, so the bad items get as far as the view model.
    Collection<RawMap> stored = Collection<RawMap>::fromMap(
        json(R"({"t":"acs","mid":"M1","items":[{"i":1,"t":1},{"i":2.0,"t":1},{"i":5,"t":"x"},{"i":7,"t":2,"n":"B"}]})"),
        &RawMap::fromMap);
    const ModuleVM vm = ModuleVM::from_config_state_v1(config, state, WSReconnectStatus::disconnected, stored, std::nullopt,
                                                       {}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                       std::nullopt);
    ASSERT_TRUE(vm.acs);
    ASSERT_EQ(vm.acs->size(), 2);
    EXPECT_EQ(vm.acs->at(1).name, "B");
    // The id is recovered even when it is what made the item unreadable: 2.0 is listed as 2.
    EXPECT_EQ(vm.unreadable_acs_ids, (QList<qint64>{2, 5}));
    // Ids of unreadable items come first, then those of the controllers that were read. Without
    // the former, an id that is still stored would look free.
    EXPECT_EQ(vm.acs_ids_in_use(), (QList<qint64>{2, 5, 1, 7}));
    EXPECT_EQ(logged(QStringLiteral("left out a stored acs item of module M1 (id 5)")), 1);

    const ModuleVM none = ModuleVM::from_config_state_v1(config, state, WSReconnectStatus::disconnected, std::nullopt,
                                                         std::nullopt, {}, {}, std::nullopt, std::nullopt, std::nullopt,
                                                         std::nullopt, std::nullopt);
    EXPECT_FALSE(none.acs);
    EXPECT_TRUE(none.acs_ids_in_use().isEmpty());
    EXPECT_NE(none, vm);  // the controllers take part in the view model's equality
}

// Valid maps with values swapped, keys dropped and random JSON: the reader gives a record whose
// written form reads back as the same form, or FormatError; nothing else.
TEST(AcsRecord, RandomInputGivesARecordOrFormatError) {
    // The thirteen keys of the record plus "id", which the record does not use, so an edit there
    // adds an unknown key or drops nothing.
    constexpr std::array kKeys = {"i", "n", "e", "t", "i1", "i2", "io", "oin", "s", "h", "st", "fs", "mx", "id"};
    std::mt19937 random(20261215);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto value = [&]() -> Json {
        switch (pick(9)) {
        case 0: return nullptr;
        case 1: return pick(2) == 0;
        case 2: return std::array<qint64, 6>{0, 1, 2, -1, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}[pick(6)];
        case 3: return 18446744073709551615ULL;
        case 4: return std::array<double, 5>{1.5, -0.0, 2.0, 1e308, -1e300}[pick(5)];
        case 5: return std::array{"", "1", "nan", "ábc"}[pick(4)];
        case 6: return Json::array({1, 2});
        case 7: return Json::object({{"t", 1}});
        default: return pick(100);
        }
    };
    int records = 0;
    int refused = 0;
    for (int run = 0; run < 3000; ++run) {
        Json map = json(R"({"i":3,"n":"A","e":1,"t":1,"i1":0,"i2":1,"io":2,"oin":1,"s":21.5,"h":1.0,"st":5,"fs":0,"mx":9})");
        const int edits = 1 + pick(4);
        for (int e = 0; e < edits; ++e) {
            const char* key = kKeys[pick(kKeys.size())];
            if (pick(4) == 0)
                map.erase(key);
            else
                map[key] = value();
        }
        if (pick(20) == 0) map = value();
        SCOPED_TRACE(printed(map));
        try {
            const AutomaticControlM read = AutomaticControlM::fromMap(map);
            // A record with an unknown type code, such as 7, has no type; it counts as read but is
            // not compared.
            if (read.type) {
                EXPECT_EQ(printed(AutomaticControlM::fromMap(read.toMap()).toMap()), printed(read.toMap()));
            }
            ++records;
        } catch (const FormatError&) {
            ++refused;
        }
    }
    // Both counts guard the test itself: a run that refused or accepted nearly everything would
    // prove little.
    EXPECT_GT(records, 100);
    EXPECT_GT(refused, 100);
}

}  // namespace detail_acs_record_test
