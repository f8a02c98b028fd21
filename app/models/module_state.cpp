/*
 * Turns a module's state map into a StateM record and back, and compares and hashes such records.
 * Reading goes key by key and stops with an exception at the first value that does not fit, so a
 * caller gets a whole record or none. Writing leaves absent fields out, apart from the packet
 * kind. Equality and hash draw on one shared field list, so they cannot drift apart.
 */
#include "models/module_state.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

namespace detail_module_state {

// An integer, or a real truncated toward zero; a text fails.
constexpr ReadRule kNumber{.realAsInt = true};

// A text parsed as ISO-8601 (local time without a zone); an unreadable text gives none, another
// type fails.
std::optional<Instant> readTime(const Json& map, std::string_view key) {
    // Two kinds of "none" meet here: a key without a text and a text that does not parse. The
    // caller cannot tell them apart.
    const std::optional<QString> text = readText(map, key);
    return text ? Instant::parseIso(*text) : std::nullopt;
}

auto comparedFields(const StateM& s) {
    // The tuple holds references, so the state must outlive it. A field added here enters both
    // equality and hash; one left out, such as t or v_s, can change without making two states
    // unequal.
    return std::tie(s.mid, s.rssi, s.simStrength, s.sim_status, s.s, s.douts, s.dins, s.dou, s.diu, s.sensor0,
                    s.tmpr, s.hmdt, s.ip, s.eip, s.mac, s.time, s.name, s.v_c, s.timedOut, s.uptime, s.uat,
                    s.sensors, s.offline, s.sss, s.ssr, s.v_groups, s.v_acs, s.updateCount);
}

}  // namespace detail_module_state

StateM StateM::fromMap(const Json& map) {
    using namespace detail_module_state;
    jsonMap(map, "state");
    const std::optional<QString> mid = readText(map, "mid");
    // Absence must be ruled out before the next line looks into the text. The two cases throw
    // different types, but InvalidStateError is a FormatError too, so one handler can catch both.
    if (!mid) throw FormatError("mid");
    if (mid->isEmpty()) throw InvalidStateError("invalid state " + printJson(map).toStdString());

    StateM state;
    state.mid = *mid;
    state.t = readText(map, "t");
    state.rssi = readInt(map, "rssi", kNumber);
    state.simStrength = readInt(map, "simStrength", kNumber);
    state.sim_status = readInt(map, "sim_status", kNumber);
    state.s = readInt(map, "s", kNumber);
    state.douts = readInt(map, "douts", kNumber);
    state.dins = readInt(map, "dins", kNumber);
    state.dou = readInt(map, "dou", kNumber);
    state.diu = readInt(map, "diu", kNumber);
    state.sensor0 = readNum(map, "sensor0");
    state.sensor0_pwr = readInt(map, "sensor0_pwr", kNumber);
    // Read without kNumber, so truncation of reals is not asked for here, nor for "sss" and "ssr"
    // below.
    if (const std::optional<qint64> flag = readInt(map, "sensor0_flag"))
        state.sensor0_flag = QELvoDataFlag_t::fromInt(*flag);
    state.tmpr = readNum(map, "tmpr");
    state.hmdt = readNum(map, "hmdt");
    state.ip = readText(map, "ip");
    state.eip = readText(map, "eip");
    state.mac = readText(map, "mac");
    state.time = readInt(map, "time", kNumber);
    state.name = readText(map, "name");
    state.v_c = readInt(map, "v_c", kNumber);
    state.timedOut = readBool(map, "timedOut");
    state.uptime = readInt(map, "uptime", kNumber);
    state.uat = readTime(map, "uat");
    state.updateCount = readInt(map, "updateCount", kNumber);
    state.offline = readBool(map, "offline");
    state.sss = SSState::fromValue(readInt(map, "sss"));
    state.ssr = SSRuntimeState::fromValue(readInt(map, "ssr"));
    state.sensors = readMapList(map, "sensors", [](const Json& item) { return SensorSM1::fromMap(item); });
    state.v_s = readInt(map, "v_s", kNumber);
    state.v_i = readInt(map, "v_i", kNumber);
    state.v_douts = readInt(map, "v_douts", kNumber);
    state.v_dins = readInt(map, "v_dins", kNumber);
    state.v_sensors = readInt(map, "v_sensors", kNumber);
    state.v_scenes = readInt(map, "v_scenes", kNumber);
    state.v_groups = readInt(map, "v_groups", kNumber);
    state.v_acs = readInt(map, "v_acs", kNumber);
    return state;
}

Json StateM::toMap() const {
    Json map = Json::object();
    // Skips absent values, so one call per field is enough. The fields that need converting first,
    // such as the flag, the time and the security states, are tested by hand instead.
    const auto put = [&map](const char* key, const auto& value) { record_fields::putPresent(map, key, value); };
    // Written even when absent, as null, unlike the optional fields below.
    map["t"] = record_fields::orNull(t);
    map["mid"] = mid;
    put("rssi", rssi);
    put("simStrength", simStrength);
    put("sim_status", sim_status);
    put("s", s);
    put("douts", douts);
    put("dins", dins);
    put("dou", dou);
    put("diu", diu);
    put("sensor0", sensor0);
    put("sensor0_pwr", sensor0_pwr);
    if (sensor0_flag) map["sensor0_flag"] = sensor0_flag->number();
    put("tmpr", tmpr);
    put("hmdt", hmdt);
    put("ip", ip);
    put("eip", eip);
    put("mac", mac);
    put("time", time);
    put("name", name);
    put("v_c", v_c);
    put("timedOut", timedOut);
    put("uptime", uptime);
    if (uat) map["uat"] = uat->toIsoUtc();
    put("updateCount", updateCount);
    put("offline", offline);
    if (sss) map["sss"] = sss->code();
    if (ssr) map["ssr"] = ssr->code();
    record_fields::putList(map, "sensors", sensors);
    put("v_s", v_s);
    put("v_i", v_i);
    put("v_douts", v_douts);
    put("v_dins", v_dins);
    put("v_sensors", v_sensors);
    put("v_scenes", v_scenes);
    put("v_groups", v_groups);
    put("v_acs", v_acs);
    return map;
}

bool StateM::operator==(const StateM& other) const {
    return detail_module_state::comparedFields(*this) == detail_module_state::comparedFields(other);
}

size_t qHash(const StateM& state, size_t seed) {
    // Hashes the same fields that equality compares, which keeps equal states on equal hashes.
    return record_fields::hashFields(detail_module_state::comparedFields(state), seed);
}
