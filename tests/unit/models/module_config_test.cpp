// ConfigM: every field optional, read key by key, written as a patch of the fields present.

#include "models/module_config.h"
#include "record_test_support.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

namespace detail_module_config_test {

using namespace detail_record_test_support;

ConfigM read(const char* map) { return ConfigM::fromMap2(json(map)); }

// A full configuration as a module sends it (revision under "_c").
constexpr const char* kFull = R"({
    "mid":"M1", "type":2, "pn":"K7R-4", "mac":"AA:BB", "nodeName":"Garden", "qelvo_min":20, "qelvo_max":180,
    "qelvo_vol":1000, "qelvo_type":2, "_c":5, "v":"4.105+483", "hv":3, "rc":4, "ic":2, "cf":1099511627776,
    "dp":1, "ib":1, "tz_off":12600, "network":1, "sc":1, "mqe":0, "rt":2, "rs":0, "ss":1,
    "relays":[{"n":"Pump","ic":121},{"n":"Valve","ac":1}], "inputs":[{"n":"Door","t":1}],
    "sss":[{"c":3,"n":"Hall","z":2,"t":0}], "rfs":[{"rid":4,"n":"Gate"}],
    "ssc":{"is":4,"ic":2,"ad":30,"ae":1,"tc":60}})";

// The revision arrives as "_c" but is written as "v_c", and a relay without "ac" gains "ac":0. The
// "ssc" map loses its "is" and "ic" on writing, so the written form alone cannot restore a full
// configuration.
TEST(ConfigM, WritesTheFieldsPresentInTheDeviceOrder) {
    const ConfigM config = read(kFull);
    EXPECT_EQ(config.type, ModuleType::K7R);
    EXPECT_EQ(config.qelvo_type, QELvoType::CYL_VER);
    EXPECT_EQ(config.network, NetworkConnection_t::Local);
    EXPECT_EQ(config.v_c, 5);
    EXPECT_EQ(config.ssc->alarm_pin_ind, 4);
    // "ic" occurs twice in the input: at the top level it is the input count, and inside "ssc" it
    // is a siren setting. Both happen to be 2 here, but they fill separate fields.
    EXPECT_EQ(config.ssc->ic, 2);
    EXPECT_EQ(printed(config.toMap()),
              R"({"mid":"M1","type":2,"pn":"K7R-4","nodeName":"Garden","qelvo_min":20,"qelvo_max":180,)"
              R"("qelvo_vol":1000,"qelvo_type":2,"v":"4.105+483","hv":3,"network":1,"rc":4,"ic":2,)"
              R"("cf":1099511627776,"dp":1,"ib":1,"tz_off":12600,"relays":[{"n":"Pump","ac":0,"ic":121},{"n":"Valve","ac":1}],)"
              R"("inputs":[{"n":"Door","t":1}],"v_c":5,"mac":"AA:BB","sc":1,"mqe":0,"rt":2,"rs":0,"ss":1,)"
              R"("sss":[{"c":3,"n":"Hall","z":2,"t":0}],"rfs":[{"rid":4,"n":"Gate"}],)"
              R"("ssc":{"ad":30,"ae":1,"tc":60}})");

    // What the store gives back keeps the revision and everything but the module-owned siren settings.
    const ConfigM stored = ConfigM::fromMap2(config.toMap());
    EXPECT_EQ(stored.v_c, 5);
    EXPECT_EQ(stored.toMap(), config.toMap());
    // Putting the original siren settings back makes the records equal again, which shows that the
    // written form loses nothing else that equality looks at.
    EXPECT_EQ(stored.copyWithM(ConfigM{.ssc = config.ssc}), config);
}

// Absent and zero must stay apart: an absent count is not written, while the explicit 0 in the
// last check is. If an absent "rc" were read as 0, a patch meant to change only the name would
// also set the module's output count to 0.
TEST(ConfigM, AbsentCountsStayAbsentSoAPatchNeverClearsOutputs) {
    const ConfigM idOnly = read(R"({"mid":"M1"})");
    EXPECT_EQ(idOnly.relayCount, std::nullopt);
    EXPECT_EQ(idOnly.inputCount, std::nullopt);
    // The OrZero readers are for callers that need a plain number. They do not fill in the field,
    // so the patch written next still holds "mid" alone.
    EXPECT_EQ(idOnly.relayCountOrZero(), 0);
    EXPECT_EQ(idOnly.inputCountOrZero(), 0);
    EXPECT_EQ(printed(idOnly.toMap()), R"({"mid":"M1"})");
    EXPECT_EQ(printed(read(R"({"mid":"M1","rc":null,"ic":null})").toMap()), R"({"mid":"M1"})");

    // A patch read from a settings form that holds no counts keeps the module's.
    const ConfigM module = read(kFull);
    // copyWithM takes over only the fields present in the patch. The counts 4 and 2 survive
    // because the form's map has neither "rc" nor "ic".
    const ConfigM patched = module.copyWithM(read(R"({"mid":"M1","nodeName":"Back yard","network":2})"));
    EXPECT_EQ(patched.relayCount, 4);
    EXPECT_EQ(patched.inputCount, 2);
    EXPECT_EQ(patched.nodeName, "Back yard");
    EXPECT_EQ(patched.network, NetworkConnection_t::Local_Remote);

    // A patch built field by field writes only those fields.
    const ConfigM patch{.mid = "M1", .network = NetworkConnection_t::Local_Remote};
    EXPECT_EQ(printed(patch.toMap()), R"({"mid":"M1","network":2})");
    EXPECT_EQ(printed(read(R"({"mid":"M1","rc":0,"ic":0})").toMap()), R"({"mid":"M1","rc":0,"ic":0})");
}

// "_c" wins when both keys hold a number, and a null "_c" counts as absent and lets "v_c" in.
// Fractions are cut, so 7.8 gives 7.
TEST(ConfigM, RevisionIsReadFromUnderscoreCAndThenFromVc) {
    const struct {
        const char* map;
        std::optional<qint64> revision;
    } cases[] = {
        {R"({"_c":5})", 5},
        {R"({"v_c":6})", 6},
        {R"({"_c":5,"v_c":6})", 5},
        {R"({"_c":null,"v_c":6})", 6},
        {R"({"_c":7.8})", 7},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        const ConfigM config = read(c.map);
        EXPECT_EQ(config.v_c, c.revision) << c.map;
        // toMap writes the revision under "v_c" only, so this second read succeeds through the
        // fallback key. Dropping the fallback would lose the revision on each pass through the
        // store.
        EXPECT_EQ(ConfigM::fromMap2(config.toMap()).v_c, c.revision) << c.map;
    }
}

// "ss" may be a flag, a number, a text or a map. A map counts as 1, 1.9 is cut to 1, and a text
// may have blanks around it, a sign and a hex prefix, so "-0x1F" gives -31. Unreadable values give
// none instead of an error. A map's "is" also supplies the alarm pin, but only while "ssc" has no
// "is" key of its own; even a null there stops the fallback.
TEST(ConfigM, ReadsTheSecurityForms) {
    // An "ssc" map with nothing readable still yields a settings record holding the defaults,
    // which differs from nullopt, the result when there are no settings at all.
    const SecuritySystemConfig defaults;
    const struct {
        const char* map;
        std::optional<qint64> ss;
        std::optional<SecuritySystemConfig> ssc;
    } cases[] = {
        {R"({"ss":true})", 1, std::nullopt},
        {R"({"ss":false})", 0, std::nullopt},
        {R"({"ss":{}})", 1, std::nullopt},
        {R"({"ss":" 2 "})", 2, std::nullopt},
        {R"({"ss":1.9})", 1, std::nullopt},
        {R"({"ss":"-0x1F"})", -31, std::nullopt},
        {R"({"ss":"on"})", std::nullopt, std::nullopt},
        {R"({"ss":""})", std::nullopt, std::nullopt},
        {R"({"ss":[1]})", std::nullopt, std::nullopt},
        {R"({"ss":{"is":3}})", 1, SecuritySystemConfig{.alarm_pin_ind = 3}},
        {R"({"ss":{"is":"3"},"ssc":5})", 1, SecuritySystemConfig{.alarm_pin_ind = 3}},
        {R"({"ss":{"is":3},"ssc":{"ad":30}})", 1, SecuritySystemConfig{.alarm_pin_ind = 3, .ad = 30}},
        {R"({"ss":{"is":3},"ssc":{"is":7}})", 1, SecuritySystemConfig{.alarm_pin_ind = 7}},
        {R"({"ss":{"is":3},"ssc":{"is":"x"}})", 1, defaults},  // "is" present: no fallback
        {R"({"ss":{"is":3},"ssc":{"is":null}})", 1, defaults},
        {R"({"ss":{"is":"x"}})", 1, std::nullopt},
        {R"({"ssc":{"is":" 4 ","ic":"2","ad":"30","ae":true,"tc":"soon"}})", std::nullopt,
         SecuritySystemConfig{.alarm_pin_ind = 4, .ic = 2, .ad = 30}},
        {R"({"ssc":[1]})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const ConfigM config = read(c.map);
        EXPECT_EQ(config.security_system_enabled, c.ss) << c.map;
        EXPECT_EQ(config.ssc, c.ssc) << c.map;
    }
    const SecuritySystemConfig written{.alarm_pin_ind = 4, .ic = 2, .ad = 30, .ae = 1, .tc = 60};
    EXPECT_EQ(printed(written.toMap()), R"({"ad":30,"ae":1,"tc":60})");
    EXPECT_EQ(written.copyWith(9).alarm_pin_ind, 9);
    EXPECT_EQ(written.copyWith(), written);
}

// Fractions are cut towards zero, so -3.7 becomes -3 and not -4. This leniency belongs to
// particular keys; the refusal test below shows others, such as "rc", rejecting even 4.0.
TEST(ConfigM, ReadsNumbersByEachKeysRule) {
    EXPECT_EQ(read(R"({"qelvo_min":12.9})").qelvo_min, 12);
    EXPECT_EQ(read(R"({"cf":-3.7})").config_flags, -3);
    EXPECT_EQ(read(R"({"qelvo_type":7})").qelvo_type, std::nullopt);
    // A shape number the table lacks is kept as it came and written back unchanged.
    EXPECT_EQ(read(R"({"qelvo_type":7})").qelvo_type_other, 7);
    EXPECT_EQ(printed(read(R"({"qelvo_type":7})").toMap()), R"({"qelvo_type":7})");
    // A known shape number fills only qelvo_type, and an unknown one only qelvo_type_other. Code
    // that sets a shape should keep to this, since both are written under the one key
    // "qelvo_type".
    EXPECT_EQ(read(R"({"qelvo_type":2})").qelvo_type_other, std::nullopt);
    EXPECT_EQ(read(R"({"qelvo_type":null})").qelvo_type, std::nullopt);
    EXPECT_EQ(read(R"({"type":255})").type, ModuleType::END);
    EXPECT_EQ(read(R"({"type":null})").type, std::nullopt);
    EXPECT_EQ(read(R"({"network":0})").network, NetworkConnection_t::NotSet);
    EXPECT_EQ(read(R"({"sc":null,"mqe":null,"rs":null})"), ConfigM{});
    // An empty list is a value, not an absent field: used in a patch, it replaces the module's
    // relays with none. A null list, as "sss" here, counts as absent.
    EXPECT_EQ(read(R"({"relays":[],"sss":null})").relays, QList<RelayM>{});
}

// One bad key refuses the whole configuration. The "cf" case is 2^64 - 1, beyond a signed 64-bit
// integer. For lists, the reported key shows how deep the fault lies: an element that is no map
// names the list, "inputs", while a map with a bad field names that field, "ac" or "thr".
TEST(ConfigM, RefusesWhatBreaksAKeysRuleNamingTheKey) {
    const struct {
        const char* map;
        const char* field;
    } cases[] = {
        {R"({"mid":5})", "mid"},
        {R"({"pn":true})", "pn"},
        {R"({"v":4.1})", "v"},
        {R"({"type":3})", "type"},  // not in the model table
        {R"({"type":2.0})", "type"},
        {R"({"type":"2"})", "type"},
        {R"({"rc":4.0})", "rc"},
        {R"({"ic":"2"})", "ic"},
        {R"({"sc":1.5})", "sc"},
        {R"({"mqe":true})", "mqe"},
        {R"({"rs":"0"})", "rs"},
        {R"({"qelvo_min":"12"})", "qelvo_min"},
        {R"({"qelvo_type":1.0})", "qelvo_type"},
        {R"({"hv":[3]})", "hv"},
        {R"({"_c":"5"})", "_c"},
        {R"({"v_c":"5"})", "v_c"},
        {R"({"cf":18446744073709551615})", "cf"},
        {R"({"network":3})", "network"},
        {R"({"network":-1})", "network"},
        {R"({"network":1.0})", "network"},
        {R"({"relays":{}})", "relays"},
        {R"({"inputs":[{"n":"a"},"b"]})", "inputs"},
        {R"({"sss":[[]]})", "sss"},
        {R"({"rfs":"none"})", "rfs"},
        {R"({"rfs":[{"c":1},7]})", "rfs"},
        // An output or input its own reader refuses refuses the configuration.
        {R"({"relays":[{"n":"Pump"},{"ac":7}]})", "ac"},
        {R"({"relays":[{"thr":"40"}]})", "thr"},
        {R"({"inputs":[{"t":4}]})", "t"},
        {R"([])", "config"},
        {R"(null)", "config"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatErrorOf([&] { ConfigM::fromMap2(json(c.map)); }), c.field) << c.map;
    }
}

TEST(ConfigM, LogsAMissingIdentityAndStillReads) {
    const auto lastLog = [] {
        const auto logs = LogA::getLogs();
        return logs.isEmpty() ? QString() : logs.last().msg;
    };
    const struct {
        const char* map;
        bool logged;
    } cases[] = {
        {R"({"mid":"M1","rc":2})", true},
        {R"({"mid":"","type":2})", true},
        {R"({"mid":null,"type":2,"v":"4"})", true},
        {R"({"mid":"M1","type":2})", false},
    };
    for (const auto& c : cases) {
        // The marker makes the last log entry known before each read. Without it, the message left
        // by an earlier case would look like one from this case, and the final case, which must
        // log nothing, would fail.
        LogA::i(QStringLiteral("marker"));
        const ConfigM config = read(c.map);
        EXPECT_EQ(lastLog() != "marker", c.logged) << c.map;
        if (c.logged) {
            // The number is the size of the map as received, null values included: the third case
            // has three keys and logs keys=3. An absent type and an empty or null mid give the
            // same message.
            EXPECT_EQ(lastLog(), QStringLiteral("Invalid config packet; keys=%1").arg(json(c.map).size()));
        }
    }
}

// Two configurations that differ only in part number or input count are equal and must hash alike.
// Code that looks for changes by comparing records will therefore not notice those two fields.
TEST(ConfigM, EqualityLeavesOutPartNumberAndInputCount) {
    const ConfigM config = read(kFull);
    EXPECT_EQ(config, read(kFull));
    EXPECT_EQ(qHash(config), qHash(read(kFull)));

    const ConfigM sameButLabels = config.copyWith({.part_number = "other", .inputCount = 9});
    EXPECT_EQ(sameButLabels, config);
    EXPECT_EQ(qHash(sameButLabels), qHash(config));

    // Each entry is a patch with a single field, so every inequality below is due to that field
    // alone. The last one renames a sensor from "Hall" to "Porch" and keeps its code, which shows
    // that lists are compared by content and not just by length.
    const ConfigM changes[] = {
        {.mid = "M2"},
        {.relayCount = 5},
        {.v_c = 6},
        {.relays = QList<RelayM>{}},
        {.ssc = SecuritySystemConfig{.tc = 61}},
        {.sssensors = QList<SSSensor>{SSSensor::fromMap(json(R"({"c":3,"n":"Porch","z":2,"t":0})"))}},
    };
    for (const ConfigM& change : changes) {
        EXPECT_NE(config.copyWithM(change), config) << change.toString().toStdString();
    }
}

// The log text is a selection, leaving out for instance the lists and the siren settings. The type
// appears by its name, K7R, and absent fields print as null, so they cannot be mistaken for zero.
TEST(ConfigM, DescribesItselfForLogs) {
    EXPECT_EQ(read(kFull).toString(),
              "ConfigM(mid: M1, type: K7R, mac: AA:BB, nodeName: Garden, rc:4, ic:2, dp:1, v_c: 5)");
    EXPECT_EQ(ConfigM{}.toString(),
              "ConfigM(mid: null, type: null, mac: null, nodeName: null, rc:null, ic:null, dp:null, v_c: null)");
}

}  // namespace detail_module_config_test
