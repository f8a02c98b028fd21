/*
 * Builds the request objects for the module's RPC methods: a map with "method" and, where there
 * are arguments, "params". Nothing is sent or validated here; callers get a plain Json value and
 * pass it on. Models supply their parameters through their own toMap(), while the other functions
 * put their arguments under the short wire keys directly. The functions ending in _v0 use another
 * method name, id key or map form, so they cannot be swapped freely with those without the suffix.
 * No state is kept, and only time_set() reads anything besides its arguments, namely the clock.
 */
#include "services/jrpc.h"

#include "models/din.h"
#include "models/dout.h"
#include "models/group.h"
#include "models/iftt_rule.h"
#include "models/input.h"
#include "models/lconfig.h"
#include "models/module_config.h"
#include "models/relay.h"
#include "models/schedule.h"
#include "models/scene.h"
#include "models/security_states.h"
#include "models/sensor_config.h"
#include "platform/clock.h"
#include "models/automatic_control.h"

#include <nlohmann/json.hpp>

namespace detail_jrpc {

// A call without arguments has no "params" key at all, rather than a null or empty one: {"method":
// "reboot"}.
Json jrpcCall(const char* method) { return Json::object({{"method", method}}); }

Json jrpcCall(const char* method, Json params) {
    Json request = jrpcCall(method);
    request["params"] = std::move(params);
    return request;
}

// One whole number under one key: ("sched.run", "i", 7) gives {"method": "sched.run", "params":
// {"i": 7}}. It also serves for flags, such as "last" 1 or "learn" 0.
Json jrpcById(const char* method, const char* key, qint64 id) { return jrpcCall(method, Json::object({{key, id}})); }

// The map with "reset" added when the caller gave one.
Json jrpcWithReset(Json params, std::optional<bool> reset) {
    // An absent value leaves the key out, which is not the same request as an explicit false.
    if (reset) params["reset"] = *reset;
    return params;
}

// "n", "dev" when given, "ky" when non-empty.
void putIrNames(Json& params, const IrLabels& labels) {
    if (labels.name) params["n"] = *labels.name;
    if (labels.device) params["dev"] = *labels.device;
    if (labels.role && !labels.role->isEmpty()) params["ky"] = *labels.role;
}

// Blaster 0, the built-in transmitter, is left out just like a missing one, so "bl" appears only
// for an external blaster.
void putIrBlaster(Json& params, const IrLabels& labels) {
    if (labels.blaster && *labels.blaster != 0) params["bl"] = *labels.blaster;
}

}  // namespace detail_jrpc

using namespace detail_jrpc;

Json JRPC::config_get() { return jrpcCall("config.get"); }
Json JRPC::config_set(const ConfigM& config, std::optional<bool> reset) { return config_set(config.toMap(), reset); }
// The ConfigM overload ends here too, so "reset" is added in one place. A given reset replaces one
// already in the map.
Json JRPC::config_set(Json params, std::optional<bool> reset) { return jrpcCall("config.set", jrpcWithReset(std::move(params), reset)); }
Json JRPC::lconfig_get() { return jrpcCall("lconfig.get"); }
Json JRPC::lconfig_set(const LConfigM& config, std::optional<bool> reset) {
    return jrpcCall("lconfig.set", jrpcWithReset(config.toMap(), reset));
}
// Carries just these two settings, without the rest of the LConfigM map that lconfig_set() sends.
Json JRPC::lconfig_set_modbus(qint64 msi, qint64 msb) {
    return jrpcCall("lconfig.set", Json::object({{"msi", msi}, {"msb", msb}}));
}
Json JRPC::status_get() { return jrpcCall("status.get"); }
Json JRPC::status_get(Json params) { return jrpcCall("status.get", std::move(params)); }
// The time is read when the request is built, so build it right before sending; a stored request
// would carry an old time.
Json JRPC::time_set() { return jrpcCall("time.set", Json::object({{"unixtime", Clock::I().now().secs()}})); }
Json JRPC::reboot() { return jrpcCall("reboot"); }
Json JRPC::diag_get() { return jrpcCall("diag.get", Json::object({{"reset", false}})); }
Json JRPC::auth_pbkey_get() { return jrpcCall("auth.pbkey_get"); }
Json JRPC::wifi_scan_sync() { return jrpcCall("sys.wifi_scan_sync"); }

Json JRPC::sw_set(qint64 id, qint64 state, std::optional<std::chrono::microseconds> dur) {
    Json params = Json::object({{"id", id}, {"state", state}});
    // Whole seconds, cut toward zero: 1,500,000 µs becomes 1, and 900,000 µs becomes 0, which is
    // still sent. Without a duration the key is absent.
    if (dur) params["dur"] = static_cast<qint64>(dur->count() / 1000000);
    return jrpcCall("sw.set", std::move(params));
}
Json JRPC::douts_getAll() { return jrpcCall("config.dout_get_all"); }
Json JRPC::dins_getAll() { return jrpcCall("config.din_get_all"); }
Json JRPC::dout_upsert(const DoutM1& output) { return jrpcCall("config.dout_upsert", output.toMap()); }
// Unlike dout_upsert(), which sends the output's map as the parameters themselves, this wraps the
// map in "data" beside its index "i". din_set() and din_upsert() differ in the same way.
Json JRPC::dout_set(qint64 index, const RelayM& relay) {
    return jrpcCall("config.dout_set", Json::object({{"i", index}, {"data", relay.toMap()}}));
}
Json JRPC::din_upsert(const DinM1& input) { return jrpcCall("config.din_upsert", input.toMap()); }
Json JRPC::din_set(qint64 index, const InputM& input) {
    return jrpcCall("config.din_set", Json::object({{"i", index}, {"data", input.toMap()}}));
}

Json JRPC::sensors_config_getAll() { return jrpcCall("sensors.config_get_all"); }
Json JRPC::sensors_upsert(const SensorCM1& sensor) { return sensors_upsert(sensor.toMap()); }
Json JRPC::sensors_upsert(Json sensor) { return jrpcCall("sensors.upsert", std::move(sensor)); }
// Uses the same method as a full sensor upsert, but with only the sensor's id and the calibration:
// id 3 and 2.5 give {"i": 3, "cal": 2.5}.
Json JRPC::sensors_flow_calibration(qint64 id, double percent) {
    return jrpcCall("sensors.upsert", Json::object({{"i", id}, {"cal", percent}}));
}
Json JRPC::sensors_flow_clear(qint64 id) { return jrpcById("sensors.flow_clear", "i", id); }
Json JRPC::sensors_test_set(Json params) { return jrpcCall("sensors.test_set", std::move(params)); }
Json JRPC::sensors_del_by_id(qint64 id) { return jrpcById("sensors.del_by_id", "i", id); }

Json JRPC::groups_get_all() { return jrpcCall("groups.get_all"); }
Json JRPC::groups_upsert(const GroupM& group) { return jrpcCall("groups.upsert", group.toMap()); }
Json JRPC::groups_del_by_id(qint64 id) { return jrpcById("groups.del_by_id", "i", id); }
Json JRPC::scenes_get_all() { return jrpcCall("scenes.get_all"); }
Json JRPC::scenes_upsert(const SceneM& scene) { return jrpcCall("scenes.upsert", scene.toMap()); }
Json JRPC::scenes_run(qint64 id) { return jrpcById("scenes.run", "i", id); }
Json JRPC::scene_del_by_id(qint64 id) { return jrpcById("scenes.del_by_id", "i", id); }

Json JRPC::sched_get_all() { return jrpcCall("sched.get_all"); }
Json JRPC::sched_upsert(const ScheduleM& schedule) { return jrpcCall("sched.upsert", schedule.toMap()); }
Json JRPC::sched_upsert_v0(const ScheduleM& schedule) { return jrpcCall("sched.upsert", schedule.toMap_v0()); }
Json JRPC::sched_run(qint64 id) { return jrpcById("sched.run", "i", id); }
// The same method as sched_run(), but the id goes under "id" instead of "i".
Json JRPC::sched_run_v0(qint64 id) { return jrpcById("sched.run", "id", id); }
Json JRPC::sched_del_by_id(qint64 id) { return jrpcById("sched.del_by_id", "i", id); }
// Differs from sched_del_by_id() in both the method name and the id key.
Json JRPC::sched_del_v0(qint64 id) { return jrpcById("sched.del", "id", id); }

Json JRPC::ift_get_all() { return jrpcCall("ift.get_all"); }
Json JRPC::ift_upsert(const IFTTM& rule) { return jrpcCall("ift.upsert", rule.toMap()); }
Json JRPC::ift_run(qint64 id) { return jrpcById("ift.run", "i", id); }
Json JRPC::ift_del_by_id(qint64 id) { return jrpcById("ift.del_by_id", "i", id); }
Json JRPC::iftt_get_v0() { return jrpcCall("iftt.get"); }
// The rules go out as one value under "iftts", whereas ift_upsert() sends a single rule's map.
Json JRPC::iftt_set_v0(Json rules) { return jrpcCall("iftt.set", Json::object({{"iftts", std::move(rules)}})); }
Json JRPC::acs_get_all() { return jrpcCall("acs.get_all"); }
Json JRPC::acs_upsert(const AutomaticControlM& controller) { return jrpcCall("acs.upsert", controller.toMap()); }
Json JRPC::acs_del_by_id(qint64 id) { return jrpcById("acs.del_by_id", "i", id); }

// The parameters choose what "ir.get" asks for: none for all codes, "id" for one, "last" for the
// last one.
Json JRPC::ir_codes_get_all() { return jrpcCall("ir.get"); }
Json JRPC::ir_code_get(qint64 id) { return jrpcById("ir.get", "id", id); }
Json JRPC::ir_last_get() { return jrpcById("ir.get", "last", 1); }
Json JRPC::ir_code_send(qint64 id) { return jrpcCall("ir.send", Json::object({{"id", id}, {"rep", 1}})); }
// The repeat count is passed on unchecked, while ir_code_send() fixes it at 1.
Json JRPC::ir_last_send(qint64 repeats) { return jrpcCall("ir.send", Json::object({{"last", 1}, {"rep", repeats}})); }
// Learning, saving, renaming, deleting and upserting all call "ir.set"; only the keys tell them
// apart, so a stray "learn", "last" or "del" would change the request's meaning. With the name
// "Power" and blaster 2 this one sends {"learn": 1, "n": "Power", "bl": 2}.
Json JRPC::ir_learn_start(const IrLabels& labels) {
    Json params = Json::object({{"learn", 1}});
    putIrNames(params, labels);
    putIrBlaster(params, labels);
    return jrpcCall("ir.set", std::move(params));
}
Json JRPC::ir_learn_cancel() { return jrpcById("ir.set", "learn", 0); }
Json JRPC::ir_code_save_last(const IrLabels& labels, qint64 hash) {
    Json params = Json::object({{"last", 1}});
    putIrNames(params, labels);
    // Zero stands for no hash and is left out.
    if (hash != 0) params["hash"] = hash;
    putIrBlaster(params, labels);
    return jrpcCall("ir.set", std::move(params));
}
// Sends each label that is set, even an empty role or blaster 0, which the learn and save requests
// leave out. An edit can thus state those values explicitly, while an unset label stays out of the
// request.
Json JRPC::ir_code_rename(qint64 id, const IrLabels& labels) {
    Json params = Json::object({{"id", id}});
    if (labels.name) params["n"] = *labels.name;
    if (labels.device) params["dev"] = *labels.device;
    if (labels.role) params["ky"] = *labels.role;
    if (labels.blaster) params["bl"] = *labels.blaster;
    return jrpcCall("ir.set", std::move(params));
}
Json JRPC::ir_code_delete(qint64 id) { return jrpcCall("ir.set", Json::object({{"id", id}, {"del", 1}})); }
// Starts from a copy of the code's own keys, or from an empty map if it is not an object, and then
// overwrites "n" and "dev". An empty role or blaster 0 does not remove a "ky" or "bl" already in
// the code, and other keys pass through. A library payload therefore has to go through
// irCatalogCleanPayload() first.
Json JRPC::ir_code_upsert(const Json& code, const QString& name, const QString& device, const QString& role,
                          qint64 blaster) {
    Json params = code.is_object() ? code : Json::object();
    params["n"] = name;
    params["dev"] = device;
    if (!role.isEmpty()) params["ky"] = role;
    if (blaster != 0) params["bl"] = blaster;
    return jrpcCall("ir.set", std::move(params));
}

Json JRPC::rf_codes_get_all() { return jrpcCall("rf.codes_get_all"); }
Json JRPC::rf_code_send(qint64 rid) { return jrpcById("rf.code_send", "rid", rid); }
Json JRPC::rf_code_upsert(qint64 code, const QString& name, const QString& device) {
    return jrpcCall("rf.code_upsert", Json::object({{"c", code}, {"n", name}, {"dev", device}}));
}
// The code is identified by "rid" when there is one, otherwise by its value in "c"; the two are
// never sent together. With neither, the request carries only the new names.
Json JRPC::rf_code_rename(std::optional<qint64> rid, std::optional<qint64> code, const QString& name,
                          const QString& device) {
    Json params = Json::object();
    if (rid) params["rid"] = *rid;
    else if (code) params["c"] = *code;
    params["n"] = name;
    params["dev"] = device;
    return jrpcCall("rf.code_rename", std::move(params));
}
// Picks the identifier as rf_code_rename() does: with rid 4 and code 99 only {"rid": 4} is sent.
Json JRPC::rf_code_delete(std::optional<qint64> rid, std::optional<qint64> code) {
    Json params = Json::object();
    if (rid) params["rid"] = *rid;
    else if (code) params["c"] = *code;
    return jrpcCall("rf.code_delete", std::move(params));
}

// Sends the state's wire code, not the SSState itself, and always an explicit "reset" of false.
Json JRPC::ss_state_set(SSState state) {
    return jrpcCall("sss.set", Json::object({{"state", state.code()}, {"reset", false}}));
}
