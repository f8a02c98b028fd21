/*
 * Turns a module's configuration between its JSON map and ConfigM, and merges partial records.
 * fromMap2 reads field by field, with the security entries tolerant of single failures, and toMap
 * writes keys that fromMap2 can read again. Fields are optional, and an unset one means "not
 * given": toMap leaves it out and copyWithM keeps the older value. Equality and hashing share one
 * list of compared fields.
 */
#include "models/module_config.h"

#include "models/record_fields.h"
#include "platform/json_read.h"
#include "utils/log_a.h"

namespace detail_module_config {

// An integer, or a real truncated toward zero; a text fails.
constexpr ReadRule kNumber{.realAsInt = true};

// Hands each element to the fromMap of its own type, so one helper serves relays, inputs and RF
// codes.
template <typename Item>
std::optional<QList<Item>> readItems(const Json& map, std::string_view key) {
    return readMapList(map, key, [](const Json& item) { return Item::fromMap(item); });
}

// "sss": every element must be a map; an entry that cannot be read (an unknown kind, a kind, zone or
// action that is not an integer) is left out with a log line, so one odd entry does not hide the
// module's whole configuration.
std::optional<QList<SSSensor>> readSecurityEntries(const Json& map) {
    const Json* list = jsonList(map, "sss");
    // A missing list stays none rather than empty, so a partial map does not wipe the stored
    // entries in copyWithM.
    if (!list) return std::nullopt;
    QList<SSSensor> entries;
    for (std::size_t n = 0; n < jsonSize(*list); ++n) {
        // Stands outside the try on purpose: an element that is not a map is not caught here and
        // ends the whole reading, whereas a FormatError from SSSensor::fromMap costs just that
        // entry.
        const Json& item = jsonMap(jsonAt(*list, n), "sss");
        try {
            entries.append(SSSensor::fromMap(item));
        } catch (const FormatError& e) {
            LogA::w(QStringLiteral("Security entry %1 left out: unreadable \"%2\"").arg(n).arg(QString::fromUtf8(e.what())));
        }
    }
    return entries;
}

// "ss": a map means on (its "is" is the siren output to fall back on); a flag is 1 or 0; anything
// else the loose integer of the value.
std::optional<qint64> readSecurityEnabled(const Json& value, std::optional<qint64>& fallbackSiren) {
    // Only the map form sets fallbackSiren. {"is": 3} returns 1 and passes 3 on to
    // readSecurityConfig; for a flag or a number the caller's value stays unset.
    if (value.is_object()) {
        fallbackSiren = jsonLooseInt(jsonField(value, "is"));
        return 1;
    }
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    return jsonLooseInt(value);
}

// "ssc": a map is read as settings, taking the fallback siren output only when it has no "is" at all;
// without a map, a fallback siren output alone makes default settings with that output.
std::optional<SecuritySystemConfig> readSecurityConfig(const Json& value, std::optional<qint64> fallbackSiren) {
    if (value.is_object()) {
        SecuritySystemConfig config = SecuritySystemConfig::fromMap(value);
        // Tests for the key, not its value: an "is" that is present but null still keeps the
        // fallback out.
        if (!value.contains("is") && fallbackSiren) config.alarm_pin_ind = *fallbackSiren;
        return config;
    }
    if (fallbackSiren) return SecuritySystemConfig{.alarm_pin_ind = *fallbackSiren};
    return std::nullopt;
}

std::optional<NetworkConnection_t> readNetwork(const Json& map) {
    const std::optional<qint64> position = readInt(map, "network");
    if (!position) return std::nullopt;
    // The range is checked before the cast, so that a number such as 3 never becomes an
    // enumeration value with no name.
    if (*position < 0 || *position > 2) throw FormatError("network");
    return static_cast<NetworkConnection_t>(*position);
}

// An unset change leaves the field alone, so copyWithM can replace a value but cannot clear one.
template <typename T>
void take(std::optional<T>& field, const std::optional<T>& change) {
    if (change) field = change;
}

QString textOrNull(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }
QString textOrNull(const std::optional<qint64>& number) {
    return number ? QString::number(*number) : QStringLiteral("null");
}

// The fields that equality compares, in one place for == and qHash.
auto comparedFields(const ConfigM& c) {
    // std::tie holds references into c, so the result must not outlive the record. A new field
    // that should count for equality is added here and then reaches the hash too.
    return std::tie(c.mid, c.type, c.mac, c.nodeName, c.qelvo_min, c.qelvo_max, c.qelvo_vol, c.qelvo_type, c.qelvo_type_other,
                    c.network, c.v, c.hv, c.relays, c.inputs, c.relayCount, c.config_flags, c.dashboard_purpose,
                    c.ir_blasters, c.timezoneOffsetSeconds, c.sched_enabled, c.modbus_slave_enabled,
                    c.security_system_enabled, c.mqtt_enabled, c.remote_transport, c.sssensors, c.rfcodes, c.ssc,
                    c.v_c);
}

}  // namespace detail_module_config

// Fails with an exception when the map itself or a strictly read field such as "network" is
// unreadable; a caller then gets no partly filled record.
ConfigM ConfigM::fromMap2(const Json& map) {
    using namespace detail_module_config;
    jsonMap(map, "config");

    const Json& mid = jsonField(map, "mid");
    // A missing id or type is only logged and the reading goes on, since partial maps are
    // accepted. The log gives the number of keys and not their contents.
    if (mid.is_null() || (mid.is_string() && mid.get_ref<const std::string&>().empty()) ||
        jsonField(map, "type").is_null()) {
        LogA::i(QStringLiteral("Invalid config packet; keys=%1").arg(map.size()));
    }

    ConfigM config;
    std::optional<qint64> fallbackSiren;
    // Must run before the next line, because it fills fallbackSiren. With "ss" as {"is": 3} and no
    // "ssc", the record gets enabled 1 and default settings with alarm_pin_ind 3.
    config.security_system_enabled = readSecurityEnabled(jsonField(map, "ss"), fallbackSiren);
    config.ssc = readSecurityConfig(jsonField(map, "ssc"), fallbackSiren);

    config.mid = readText(map, "mid");
    if (const std::optional<qint64> type = readInt(map, "type")) config.type = ModuleType::fromInt(*type);
    config.part_number = readText(map, "pn");
    config.mac = readText(map, "mac");
    config.nodeName = readText(map, "nodeName");
    config.qelvo_min = readInt(map, "qelvo_min", kNumber);
    config.qelvo_max = readInt(map, "qelvo_max", kNumber);
    config.qelvo_vol = readInt(map, "qelvo_vol", kNumber);
    const std::optional<qint64> shape = readInt(map, "qelvo_type");
    config.qelvo_type = QELvoType::fromInt(shape);
    // A shape number that QELvoType does not know is kept aside, so toMap can write it back
    // unchanged. After reading, at most one of the two fields is set.
    if (shape && !config.qelvo_type) config.qelvo_type_other = shape;
    // The store keeps what toMap wrote, where the revision is "v_c".
    config.v_c = readInt(map, "_c", kNumber);
    // "_c" wins when both are present; "v_c" is looked at only when it gave nothing.
    if (!config.v_c) config.v_c = readInt(map, "v_c", kNumber);
    config.sched_enabled = readInt(map, "sc");
    config.mqtt_enabled = readInt(map, "mqe");
    config.remote_transport = readInt(map, "rt", kNumber);
    // Absent counts stay absent, so a record read from a partial map never carries 0 outputs.
    config.relayCount = readInt(map, "rc");
    config.inputCount = readInt(map, "ic");
    config.config_flags = readInt(map, "cf", kNumber);
    config.dashboard_purpose = readInt(map, "dp", kNumber);
    config.ir_blasters = readInt(map, "ib", kNumber);
    config.timezoneOffsetSeconds = readInt(map, "tz_off", kNumber);
    config.network = readNetwork(map);
    config.relays = readItems<RelayM>(map, "relays");
    config.inputs = readItems<InputM>(map, "inputs");
    config.modbus_slave_enabled = readInt(map, "rs");
    config.sssensors = readSecurityEntries(map);
    config.rfcodes = readItems<RFCodeM>(map, "rfs");
    config.v = readText(map, "v");
    config.hv = readInt(map, "hv", kNumber);
    return config;
}

// Writes the form the store keeps. The revision always goes out as "v_c", even if it came in as
// "_c".
Json ConfigM::toMap() const {
    using record_fields::putList;
    Json map = Json::object();
    const auto put = [&map](const char* key, const auto& value) { record_fields::putPresent(map, key, value); };
    put("mid", mid);
    if (type) map["type"] = type->number();
    put("pn", part_number);
    put("nodeName", nodeName);
    put("qelvo_min", qelvo_min);
    put("qelvo_max", qelvo_max);
    put("qelvo_vol", qelvo_vol);
    // Both fields share one key, and the known shape takes precedence.
    if (qelvo_type) map["qelvo_type"] = qelvo_type->number();
    else put("qelvo_type", qelvo_type_other);
    put("v", v);
    put("hv", hv);
    if (network) map["network"] = static_cast<int>(*network);
    put("rc", relayCount);
    put("ic", inputCount);
    put("cf", config_flags);
    put("dp", dashboard_purpose);
    put("ib", ir_blasters);
    put("tz_off", timezoneOffsetSeconds);
    putList(map, "relays", relays);
    putList(map, "inputs", inputs);
    put("v_c", v_c);
    put("mac", mac);
    put("sc", sched_enabled);
    put("mqe", mqtt_enabled);
    put("rt", remote_transport);
    put("rs", modbus_slave_enabled);
    // Always a plain number, even if "ss" arrived as a map: the siren output from that map already
    // lives in ssc and is written with it below.
    put("ss", security_system_enabled);
    putList(map, "sss", sssensors);
    putList(map, "rfs", rfcodes);
    if (ssc) map["ssc"] = ssc->toMap();
    return map;
}

// Lays the set fields of changes over a copy of this record; neither source is altered. Lists are
// replaced whole and not merged, so an empty list that is set empties the copy's list.
ConfigM ConfigM::copyWithM(const ConfigM& changes) const {
    using detail_module_config::take;
    ConfigM copy = *this;
    take(copy.mid, changes.mid);
    take(copy.type, changes.type);
    take(copy.mac, changes.mac);
    take(copy.part_number, changes.part_number);
    take(copy.nodeName, changes.nodeName);
    take(copy.qelvo_min, changes.qelvo_min);
    take(copy.qelvo_max, changes.qelvo_max);
    take(copy.qelvo_vol, changes.qelvo_vol);
    take(copy.relays, changes.relays);
    take(copy.inputs, changes.inputs);
    // One shape or the other: the one given replaces both.
    if (changes.qelvo_type) {
        // Both fields must change together. Setting the known shape while leaving an old unknown
        // number would give a record with two shapes.
        copy.qelvo_type = changes.qelvo_type;
        copy.qelvo_type_other.reset();
    } else if (changes.qelvo_type_other) {
        copy.qelvo_type_other = changes.qelvo_type_other;
        copy.qelvo_type.reset();
    }
    take(copy.v_c, changes.v_c);
    take(copy.v, changes.v);
    take(copy.hv, changes.hv);
    take(copy.relayCount, changes.relayCount);
    take(copy.inputCount, changes.inputCount);
    take(copy.config_flags, changes.config_flags);
    take(copy.dashboard_purpose, changes.dashboard_purpose);
    take(copy.ir_blasters, changes.ir_blasters);
    take(copy.timezoneOffsetSeconds, changes.timezoneOffsetSeconds);
    take(copy.network, changes.network);
    take(copy.sched_enabled, changes.sched_enabled);
    take(copy.mqtt_enabled, changes.mqtt_enabled);
    take(copy.remote_transport, changes.remote_transport);
    take(copy.modbus_slave_enabled, changes.modbus_slave_enabled);
    take(copy.security_system_enabled, changes.security_system_enabled);
    take(copy.sssensors, changes.sssensors);
    take(copy.rfcodes, changes.rfcodes);
    take(copy.ssc, changes.ssc);
    return copy;
}

QString ConfigM::toString() const {
    using detail_module_config::textOrNull;
    return QStringLiteral("ConfigM(mid: %1, type: %2, mac: %3, nodeName: %4, rc:%5, ic:%6, dp:%7, v_c: %8)")
        .arg(textOrNull(mid), type ? type->code() : QStringLiteral("null"), textOrNull(mac), textOrNull(nodeName),
             textOrNull(relayCount), textOrNull(inputCount), textOrNull(dashboard_purpose), textOrNull(v_c));
}

// Compares optionals, so an unset field equals another unset one but differs from a set 0.
bool ConfigM::operator==(const ConfigM& other) const {
    return detail_module_config::comparedFields(*this) == detail_module_config::comparedFields(other);
}

// Uses the same fields as ==, which keeps the rule that equal records must have equal hashes.
size_t qHash(const ConfigM& config, size_t seed) {
    return record_fields::hashFields(detail_module_config::comparedFields(config), seed);
}
