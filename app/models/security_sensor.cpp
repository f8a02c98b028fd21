/*
 * Converts one security entry between its JSON map and a record, and offers copying, log text and
 * hashing. Reading is lenient and fills gaps with defaults; writing leaves out values that reading
 * would restore. Both directions share defaultSiren, so the siren flag survives its omission.
 * night_active is read but not written, so it comes back as 0 from a written map.
 */
#include "models/security_sensor.h"

#include "models/record_fields.h"
#include "platform/json_read.h"
#include "utils/log_a.h"

namespace detail_security_sensor {

// "z" and "a": an integer, or none for absent and null; any other value fails naming the key.
std::optional<qint64> readCode(const Json& map, std::string_view key) { return readInt(map, key); }

QString orNull(const std::optional<qint64>& value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}

}  // namespace detail_security_sensor

SSSensor SSSensor::fromMap(const Json& map) {
    using namespace detail_security_sensor;
    jsonMap(map, "sss");
    SSSensor entry;

    const Json& t = jsonField(map, "t");
    if (t.is_null()) {
        LogA::w(QStringLiteral("RF security entry has no type"));
        entry.type = SSSensorType::RF;
    } else {
        // Null was handled above and a non-integer throws, so the dereference has a value.
        entry.type = SSSensorType::fromValue(*jsonInt(t, "t"));
    }
    // The zone has to be set before the night and siren flags below, since both depend on it.
    entry.zone = SSSensorZone::fromValue(readCode(map, "z"));
    entry.rid = jsonLooseInt(jsonField(map, "rid"));
    entry.c = jsonLooseInt(jsonField(map, "c"));

    const Json& n = jsonField(map, "n");
    if (n.is_null()) entry.name = _fallbackName();
    else if (n.is_string()) entry.name = QString::fromStdString(n.get_ref<const std::string&>());
    else entry.name = QString::fromUtf8(printJson(n));

    entry.remote_action = SSRemoteAction::fromValue(readCode(map, "a"));
    // For any other zone, or none, "na" is ignored even when the map has it.
    entry.night_active = entry.zone == SSSensorZone::interior ? _toInt(jsonField(map, "na")) : 0;
    const Json& si = jsonField(map, "si");
    // Two different fallbacks apply: a missing "si" takes the zone's default, an unreadable one
    // takes 1. A panic24h entry gets 0 without "si", but 1 when "si" is a text that is no integer.
    entry.siren_enabled = si.is_null() ? defaultSiren(entry.zone) : _toInt(si, 1);
    entry.chime_enabled = _toInt(jsonField(map, "ch"));
    return entry;
}

Json SSSensor::toMap() const {
    Json map = Json::object();
    record_fields::putPresent(map, "rid", rid);
    record_fields::putPresent(map, "c", c);
    map["n"] = name;
    if (zone) map["z"] = zone->code();
    if (remote_action) map["a"] = remote_action->code();
    map["t"] = type.code();
    // A panic24h entry with 0 writes nothing and reads back as 0; with 1 it writes "si": 1.
    // Changing defaultSiren would change the meaning of maps already written without the key.
    if (siren_enabled != defaultSiren(zone)) map["si"] = siren_enabled;
    if (chime_enabled != 0) map["ch"] = chime_enabled;
    return map;
}

// An unset change keeps the old value, so a zone or action can be replaced but not cleared. A new
// zone does not reset the flags: a perimeter entry with siren 1 moved to panic24h keeps 1, and
// toMap then writes it.
SSSensor SSSensor::copyWith(const Changes& changes) const {
    SSSensor copy = *this;
    if (changes.name) copy.name = *changes.name;
    if (changes.zone) copy.zone = changes.zone;
    if (changes.remote_action) copy.remote_action = changes.remote_action;
    if (changes.night_active) copy.night_active = *changes.night_active;
    if (changes.siren_enabled) copy.siren_enabled = *changes.siren_enabled;
    if (changes.chime_enabled) copy.chime_enabled = *changes.chime_enabled;
    return copy;
}

QString SSSensor::toString() const {
    const QString none = QStringLiteral("null");
    return QStringLiteral("SSSensor(name: %1, zone: %2, type: %3, remote_action: %4, night_active: %5, "
                          "siren_enabled: %6, chime_enabled: %7)")
        .arg(name, zone ? zone->name() : none, type.name(), remote_action ? remote_action->name() : none)
        .arg(night_active)
        .arg(siren_enabled)
        .arg(chime_enabled);
}

// No zone compares unequal to panic24h and so gives 1.
qint64 SSSensor::defaultSiren(std::optional<SSSensorZone> zone) { return zone == SSSensorZone::panic24h ? 0 : 1; }

qint64 SSSensor::_toInt(const Json& value, qint64 fallback) { return jsonLooseInt(value).value_or(fallback); }

QString SSSensor::_fallbackName() { return tr("Unnamed"); }

size_t qHash(const SSSensor& entry, size_t seed) {
    // The shift by one keeps code 0 apart from an unset value, which hashes as 0.
    const auto code = [](const auto& kind) { return kind ? kind->code() + 1 : 0; };
    return qHashMulti(seed, entry.rid.value_or(-1), entry.c.value_or(-1), entry.name, code(entry.zone),
                      code(entry.remote_action), entry.type.code(), entry.night_active, entry.siren_enabled,
                      entry.chime_enabled);
}
