// Every device request builder: method, params, key order and the optional keys that must be left
// out. Record-based builders carry the record's own map (plus "reset" only when given).

#include "models/din.h"
#include "models/dout.h"
#include "models/group.h"
#include "models/input.h"
#include "models/lconfig.h"
#include "models/module_config.h"
#include "models/relay.h"
#include "models/scene.h"
#include "models/security_states.h"
#include "models/sensor_config.h"
#include "platform/clock.h"
#include "fake_clock.h"
#include "services/jrpc.h"
#include "models/iftt_rule.h"
#include "models/schedule.h"
#include "models/automatic_control.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace detail_jrpc_test {

using namespace std::chrono_literals;

// Table-driven checks of what the JRPC builders return; nothing is sent. Both sides are compared
// as printed text, so a changed key order or a number turned into a string fails, and a missing
// optional key shows as plainly as a wrong one. Fixed-shape builders are held against literal
// JSON. Record-based ones are held against the toMap() of the same record, which leaves the method
// and the wrapping as the things under test. The time request is apart because it depends on the
// installed clock.
struct Row {
    // Only a label for the failure message. The case stands in brackets because several builders
    // have more than one row.
    const char* builder;
    // Filled while the table is being built, so a builder that throws ends the test before a
    // single row is compared.
    Json built;
    const char* expected;  // compact JSON: shows key order and value kinds
};

std::string printed(const Json& value) { return printJson(value).toStdString(); }

// Record appears only in the return type, so the caller has to name it, as in record<DoutM1>(...).
// It fits types whose fromMap() takes a Json; ConfigM is read through fromMap2() instead and does
// not use it.
template <typename Record>
Record record(const char* map) {
    return Record::fromMap(parseJson(map));
}

// Whether an empty value is sent depends on the builder. ir_learn_start leaves out "ky" for an
// empty role and "bl" for blaster 0, and ir_code_save_last leaves out a hash of 0. ir_code_rename
// instead writes "ky":"" and "bl":0, so those values do reach the module. Builders with nothing to
// say, such as config_get, have no "params" at all, while rf_code_delete with neither id writes an
// empty object. diag_get and ss_state_set write "reset":false even when the caller gives none.
TEST(JRPC, EveryFixedShapeBuilderWritesItsMethodAndParams) {
    // Rows worth knowing before a change: a duration of 90.9 s is cut to 90, not rounded to 91.
    // When both a rid and a code are given, as with 7 and 123, only the rid is sent.
    // ir_code_upsert replaces the "n" of the map it is given, so "old" becomes "Mute" at the same
    // place, and new keys follow after it. The v0 schedule requests name the item "id" where the
    // current ones use "i", and sched_del_v0 also has its own method, "sched.del".
    const std::vector<Row> rows = {
        {"config_get", JRPC::config_get(), R"({"method":"config.get"})"},
        {"lconfig_get", JRPC::lconfig_get(), R"({"method":"lconfig.get"})"},
        {"lconfig_set_modbus", JRPC::lconfig_set_modbus(3, 9600), R"({"method":"lconfig.set","params":{"msi":3,"msb":9600}})"},
        {"status_get", JRPC::status_get(), R"({"method":"status.get"})"},
        {"status_get(params)", JRPC::status_get(Json::object({{"full", 1}})), R"({"method":"status.get","params":{"full":1}})"},
        {"reboot", JRPC::reboot(), R"({"method":"reboot"})"},
        {"diag_get", JRPC::diag_get(), R"({"method":"diag.get","params":{"reset":false}})"},
        {"auth_pbkey_get", JRPC::auth_pbkey_get(), R"({"method":"auth.pbkey_get"})"},
        {"wifi_scan_sync", JRPC::wifi_scan_sync(), R"({"method":"sys.wifi_scan_sync"})"},
        {"sw_set", JRPC::sw_set(2, 1), R"({"method":"sw.set","params":{"id":2,"state":1}})"},
        {"sw_set(90.9 s)", JRPC::sw_set(2, 1, 90900000us), R"({"method":"sw.set","params":{"id":2,"state":1,"dur":90}})"},
        {"douts_getAll", JRPC::douts_getAll(), R"({"method":"config.dout_get_all"})"},
        {"dins_getAll", JRPC::dins_getAll(), R"({"method":"config.din_get_all"})"},
        {"sensors_config_getAll", JRPC::sensors_config_getAll(), R"({"method":"sensors.config_get_all"})"},
        {"sensors_flow_calibration", JRPC::sensors_flow_calibration(4, 97.5), R"({"method":"sensors.upsert","params":{"i":4,"cal":97.5}})"},
        {"sensors_flow_clear", JRPC::sensors_flow_clear(4), R"({"method":"sensors.flow_clear","params":{"i":4}})"},
        {"sensors_test_set", JRPC::sensors_test_set(Json::object({{"i", 4}, {"v", 21.5}})), R"({"method":"sensors.test_set","params":{"i":4,"v":21.5}})"},
        {"sensors_del_by_id", JRPC::sensors_del_by_id(4), R"({"method":"sensors.del_by_id","params":{"i":4}})"},
        {"groups_get_all", JRPC::groups_get_all(), R"({"method":"groups.get_all"})"},
        {"groups_del_by_id", JRPC::groups_del_by_id(5), R"({"method":"groups.del_by_id","params":{"i":5}})"},
        {"scenes_get_all", JRPC::scenes_get_all(), R"({"method":"scenes.get_all"})"},
        {"scenes_run", JRPC::scenes_run(6), R"({"method":"scenes.run","params":{"i":6}})"},
        {"scene_del_by_id", JRPC::scene_del_by_id(6), R"({"method":"scenes.del_by_id","params":{"i":6}})"},
        {"sched_get_all", JRPC::sched_get_all(), R"({"method":"sched.get_all"})"},
        {"sched_run", JRPC::sched_run(7), R"({"method":"sched.run","params":{"i":7}})"},
        {"sched_run_v0", JRPC::sched_run_v0(7), R"({"method":"sched.run","params":{"id":7}})"},
        {"sched_del_by_id", JRPC::sched_del_by_id(7), R"({"method":"sched.del_by_id","params":{"i":7}})"},
        {"sched_del_v0", JRPC::sched_del_v0(7), R"({"method":"sched.del","params":{"id":7}})"},
        {"ift_get_all", JRPC::ift_get_all(), R"({"method":"ift.get_all"})"},
        {"ift_run", JRPC::ift_run(8), R"({"method":"ift.run","params":{"i":8}})"},
        {"ift_del_by_id", JRPC::ift_del_by_id(8), R"({"method":"ift.del_by_id","params":{"i":8}})"},
        {"iftt_get_v0", JRPC::iftt_get_v0(), R"({"method":"iftt.get"})"},
        {"acs_get_all", JRPC::acs_get_all(), R"({"method":"acs.get_all"})"},
        {"acs_del_by_id", JRPC::acs_del_by_id(9), R"({"method":"acs.del_by_id","params":{"i":9}})"},
        {"ir_codes_get_all", JRPC::ir_codes_get_all(), R"({"method":"ir.get"})"},
        {"ir_code_get", JRPC::ir_code_get(11), R"({"method":"ir.get","params":{"id":11}})"},
        {"ir_last_get", JRPC::ir_last_get(), R"({"method":"ir.get","params":{"last":1}})"},
        {"ir_code_send", JRPC::ir_code_send(11), R"({"method":"ir.send","params":{"id":11,"rep":1}})"},
        {"ir_last_send", JRPC::ir_last_send(), R"({"method":"ir.send","params":{"last":1,"rep":1}})"},
        {"ir_last_send(3)", JRPC::ir_last_send(3), R"({"method":"ir.send","params":{"last":1,"rep":3}})"},
        {"ir_learn_start", JRPC::ir_learn_start({.name = QStringLiteral("Power"), .device = QStringLiteral("TV"), .role = QStringLiteral("off"), .blaster = 2}),
         R"({"method":"ir.set","params":{"learn":1,"n":"Power","dev":"TV","ky":"off","bl":2}})"},
        {"ir_learn_start(empty role, blaster 0)", JRPC::ir_learn_start({.name = QStringLiteral("Power"), .device = QStringLiteral("TV"), .role = QString(), .blaster = 0}),
         R"({"method":"ir.set","params":{"learn":1,"n":"Power","dev":"TV"}})"},
        {"ir_learn_cancel", JRPC::ir_learn_cancel(), R"({"method":"ir.set","params":{"learn":0}})"},
        {"ir_code_save_last", JRPC::ir_code_save_last({.name = QStringLiteral("Up"), .device = std::nullopt, .role = QStringLiteral("up"), .blaster = 1}, 77),
         R"({"method":"ir.set","params":{"last":1,"n":"Up","ky":"up","hash":77,"bl":1}})"},
        {"ir_code_save_last(hash 0)", JRPC::ir_code_save_last({}, 0), R"({"method":"ir.set","params":{"last":1}})"},
        {"ir_code_rename", JRPC::ir_code_rename(11, {.name = QStringLiteral("A"), .device = std::nullopt, .role = QString(), .blaster = 0}),
         R"({"method":"ir.set","params":{"id":11,"n":"A","ky":"","bl":0}})"},
        {"ir_code_delete", JRPC::ir_code_delete(11), R"({"method":"ir.set","params":{"id":11,"del":1}})"},
        {"ir_code_upsert", JRPC::ir_code_upsert(Json::object({{"p", "NEC"}, {"v", "0x20DF"}, {"n", "old"}}), QStringLiteral("Mute"), QStringLiteral("TV"), QString(), 0),
         R"({"method":"ir.set","params":{"p":"NEC","v":"0x20DF","n":"Mute","dev":"TV"}})"},
        {"ir_code_upsert(role, blaster)", JRPC::ir_code_upsert(Json::object({{"p", "NEC"}}), QStringLiteral("Mute"), QStringLiteral("TV"), QStringLiteral("mute"), 3),
         R"({"method":"ir.set","params":{"p":"NEC","n":"Mute","dev":"TV","ky":"mute","bl":3}})"},
        {"rf_codes_get_all", JRPC::rf_codes_get_all(), R"({"method":"rf.codes_get_all"})"},
        {"rf_code_send", JRPC::rf_code_send(7), R"({"method":"rf.code_send","params":{"rid":7}})"},
        {"rf_code_upsert", JRPC::rf_code_upsert(123456, QStringLiteral("Gate"), QStringLiteral("Remote")),
         R"({"method":"rf.code_upsert","params":{"c":123456,"n":"Gate","dev":"Remote"}})"},
        {"rf_code_rename(rid and code)", JRPC::rf_code_rename(7, 123, QStringLiteral("G"), QStringLiteral("R")),
         R"({"method":"rf.code_rename","params":{"rid":7,"n":"G","dev":"R"}})"},
        {"rf_code_rename(code)", JRPC::rf_code_rename(std::nullopt, 123, QStringLiteral("G"), QStringLiteral("R")),
         R"({"method":"rf.code_rename","params":{"c":123,"n":"G","dev":"R"}})"},
        {"rf_code_rename(neither)", JRPC::rf_code_rename(std::nullopt, std::nullopt, QStringLiteral("G"), QStringLiteral("R")),
         R"({"method":"rf.code_rename","params":{"n":"G","dev":"R"}})"},
        {"rf_code_delete(rid and code)", JRPC::rf_code_delete(7, 123), R"({"method":"rf.code_delete","params":{"rid":7}})"},
        {"rf_code_delete(neither)", JRPC::rf_code_delete(std::nullopt, std::nullopt), R"({"method":"rf.code_delete","params":{}})"},
        {"ss_state_set", JRPC::ss_state_set(SSState::away), R"({"method":"sss.set","params":{"state":2,"reset":false}})"},
    };
    // EXPECT rather than ASSERT, so one wrong builder does not hide the rows after it.
    for (const Row& row : rows) EXPECT_EQ(printed(row.built), row.expected) << row.builder;
}

TEST(JRPC, TimeSetSendsTheClockInWholeSeconds) {
    // One microsecond short of the next second: 1714557600.999999 must be sent as 1714557600,
    // where rounding would give 1714557601.
    FakeClock clock(Instant::fromMicros(1714557600999999));
    // time_set() takes no argument and reads the installed clock, so the fake must be in place
    // before the call. It is declared first and therefore outlives the scope that refers to it.
    ScopedClock scoped(clock);
    EXPECT_EQ(printed(JRPC::time_set()), R"({"method":"time.set","params":{"unixtime":1714557600}})");
}

// The expected params come from the same toMap() or toMap_v0() that belongs to the record, so a
// new key in a model needs no change here. What is pinned is the method name, the choice between
// the two map forms and any wrapping around the map.
TEST(JRPC, RecordBuildersCarryTheRecordsOwnMap) {
    const ConfigM config = ConfigM::fromMap2(parseJson(R"({"mid":"M1","type":20,"nodeName":"Pump"})"));
    const DoutM1 output = record<DoutM1>(R"({"i":1,"n":"Valve","ic":3})");
    const DinM1 input = record<DinM1>(R"({"i":2,"n":"Door"})");
    // The relay and the old-style input have no "i" in their maps. Their builders take the index
    // as a separate argument and put the map under "data".
    const RelayM relay = record<RelayM>(R"({"n":"Lamp","ic":4})");
    const InputM legacyInput = record<InputM>(R"({"n":"Bell","t":1})");
    const GroupM group = record<GroupM>(R"({"i":3,"n":"Garden","items":[]})");
    const SceneM scene = record<SceneM>(R"({"i":4,"n":"Night","e":1,"o":[]})");
    const SensorCM1 sensor = record<SensorCM1>(R"({"i":5,"n":"Soil","t":1})");
    // The schedule and the rule each serve two builders, one for the current map and one for the
    // v0 map.
    const ScheduleM schedule = ScheduleM::fromMap(parseJson(R"({"n":"Lawn","i":6,"t":1,"zones":[]})"));
    const IFTTM rule = IFTTM::fromMap(parseJson(R"({"i":7,"ifs":[],"thens":[]})"));
    // Only the id is set; the other fields keep their defaults, which is enough because both sides
    // print the same object.
    AutomaticControlM controller;
    controller.i = 8;
    const LConfigM local = LConfigM::fromMap(parseJson(R"({"ssid":"Home","msi":1})"));

    struct RecordRow {
        const char* builder;
        Json built;
        const char* method;
        // Held as Json and not as text, because it is computed from the record when the test runs.
        Json params;
    };
    // dout_set is given index 0, which must be written as "i":0 and not be taken for a missing
    // value. The v0 schedule request keeps the method "sched.upsert" and differs only in its
    // params, whereas the v0 rules use "iftt.set" and put the whole array under "iftts". Two equal
    // rules are passed there and both must stay in the array.
    const std::vector<RecordRow> rows = {
        {"config_set", JRPC::config_set(config), "config.set", config.toMap()},
        {"lconfig_set", JRPC::lconfig_set(local), "lconfig.set", local.toMap()},
        {"dout_upsert", JRPC::dout_upsert(output), "config.dout_upsert", output.toMap()},
        {"dout_set", JRPC::dout_set(0, relay), "config.dout_set", Json::object({{"i", 0}, {"data", relay.toMap()}})},
        {"din_upsert", JRPC::din_upsert(input), "config.din_upsert", input.toMap()},
        {"din_set", JRPC::din_set(1, legacyInput), "config.din_set", Json::object({{"i", 1}, {"data", legacyInput.toMap()}})},
        {"sensors_upsert", JRPC::sensors_upsert(sensor), "sensors.upsert", sensor.toMap()},
        {"groups_upsert", JRPC::groups_upsert(group), "groups.upsert", group.toMap()},
        {"scenes_upsert", JRPC::scenes_upsert(scene), "scenes.upsert", scene.toMap()},
        {"sched_upsert", JRPC::sched_upsert(schedule), "sched.upsert", schedule.toMap()},
        {"sched_upsert_v0", JRPC::sched_upsert_v0(schedule), "sched.upsert", schedule.toMap_v0()},
        {"ift_upsert", JRPC::ift_upsert(rule), "ift.upsert", rule.toMap()},
        {"iftt_set_v0", JRPC::iftt_set_v0(Json::array({rule.toMap_v0(), rule.toMap_v0()})), "iftt.set", Json::object({{"iftts", Json::array({rule.toMap_v0(), rule.toMap_v0()})}})},
        {"acs_upsert", JRPC::acs_upsert(controller), "acs.upsert", controller.toMap()},
    };
    for (const RecordRow& row : rows) {
        // The method is listed before the params because the printed texts are compared, and there
        // the order counts.
        const Json expected = Json::object({{"method", row.method}, {"params", row.params}});
        EXPECT_EQ(printed(row.built), printed(expected)) << row.builder;
    }

    // "reset" only when the caller gives one, after the record's keys.
    Json withReset = config.toMap();
    // Added to a copy of the record's map, so the new key lands at the end, where the builder has
    // to put it too.
    withReset["reset"] = false;
    // The value given is false and must still be written: what counts is whether the caller passed
    // a value, not whether it is true.
    EXPECT_EQ(printed(JRPC::config_set(config, false)["params"]), printed(withReset));
    // Checked by key, since a "reset":false sent by default would look harmless in a looser
    // comparison.
    EXPECT_FALSE(JRPC::config_set(config)["params"].contains("reset"));
    // get<bool>() throws for anything but a real boolean, so a 1 in place of true would fail here
    // as well.
    EXPECT_TRUE(JRPC::lconfig_set(local, true)["params"]["reset"].get<bool>());
}

}  // namespace detail_jrpc_test
