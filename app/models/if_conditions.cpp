/*
 * Converts rule conditions between their JSON wire form and a variant of four structs. Reading
 * starts with the type code: time range, radio and infrared have structs of their own, and the
 * other listed types share IfDIO. Writing goes back through whichever struct the variant holds. A
 * field that does not read becomes its default or stays absent, so reading fails just for a map or
 * a type that cannot be used.
 */
#include "models/if_conditions.h"

#include "platform/errors.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>

// The numbers travel as "t" and the strings are what fromName matches, spelling included, so
// neither can change without breaking data already written. Equality looks at the code alone; were
// two constants to share a code, fromIndex would return the earlier one in values().
const IfType IfType::IfType_NA{0, "IfType_NA"};
const IfType IfType::DI_Trigger{1, "DI_Trigger"};
const IfType IfType::DO_Trigger{2, "DO_Trigger"};
const IfType IfType::TEMP{20, "TEMP"};
const IfType IfType::HUM{21, "HUM"};
const IfType IfType::LevelMeter{22, "LevelMeter"};
const IfType IfType::Sensor{30, "Sensor"};
const IfType IfType::IntertnetConnection_Trigger{40, "IntertnetConnection_Trigger"};
const IfType IfType::TimeRange_Trigger{50, "TimeRange_Trigger"};
const IfType IfType::RF_Trigger{60, "RF_Trigger"};
const IfType IfType::IR_Trigger{61, "IR_Trigger"};
const IfType IfType::SecurityState_Trigger{70, "SecurityState_Trigger"};
const IfType IfType::SecurityRuntime_Trigger{71, "SecurityRuntime_Trigger"};

const QList<IfType>& IfType::values() {
    static const QList<IfType> all = {IfType_NA,   DI_Trigger,        DO_Trigger, TEMP,       HUM,
                                      LevelMeter,  Sensor,            IntertnetConnection_Trigger,
                                      TimeRange_Trigger, RF_Trigger,  IR_Trigger, SecurityState_Trigger,
                                      SecurityRuntime_Trigger};
    return all;
}

// An unlisted code such as 3 gives the same result as 0, so a caller that must tell them apart has
// to keep the number it passed in, as IfBase::fromMap does for its error text.
IfType IfType::fromIndex(qint64 code) {
    for (const IfType& type : values())
        if (type.code == code) return type;
    return IfType_NA;
}

IfType IfType::fromName(QStringView name) {
    for (const IfType& type : values())
        if (name == QLatin1StringView(type.name)) return type;
    return IfType_NA;
}

namespace detail_if_conditions {

// A default-built Json is null, so the key stays in the map with a null value instead of
// disappearing.
Json numberOrNull(const std::optional<double>& value) { return value ? Json(*value) : Json(); }
Json intOrNull(const std::optional<qint64>& value) { return value ? Json(*value) : Json(); }

// The type code as read, for the error of an unusable one.
std::string typeText(const std::optional<qint64>& code) {
    return std::string("IfType_NA(") + (code ? std::to_string(*code) : std::string("absent")) + ")";
}

}  // namespace detail_if_conditions

using namespace detail_if_conditions;

Json IfDIO::toMap() const {
    Json map = Json::object();
    map["t"] = t.code;
    map["i"] = intOrNull(i);
    map["i2"] = intOrNull(i2);
    map["v"] = numberOrNull(v);
    // The test is for presence, not for a value other than zero: a condition of 0 is written, an
    // absent one is not.
    if (c) map["c"] = *c;
    if (to) map["to"] = *to;
    if (hy) map["hy"] = *hy;
    return map;
}

Json IfTimeRange::toMap() const {
    Json map = Json::object({{"t", IfType::TimeRange_Trigger.code}, {"st", st}, {"et", et}, {"dw", dw}});
    if (inv != 0) map["inv"] = inv;
    return map;
}

Json IfRF::toMap() const {
    Json map = Json::object({{"t", IfType::RF_Trigger.code}});
    // The id wins over the raw code. With rid 5 and code 900 only "rid": 5 is written, so the code
    // does not survive a round trip.
    if (rid != 0)
        map["rid"] = rid;
    else if (code != 0)
        map["code"] = code;
    // Leaving the key out stands for 1100, so this number must stay equal to the fallback in
    // IfBase::fromMap and to the field's initial value; otherwise a default timeout would change
    // on its way through JSON.
    if (to != 1100) map["to"] = to;
    return map;
}

Json IfIR::toMap() const {
    Json map = Json::object({{"t", IfType::IR_Trigger.code}});
    if (irh != 0) map["irh"] = irh;
    if (irid != 0) map["irid"] = irid;
    return map;
}

std::optional<qint64> IfBase::_to_int_v0(const Json& value) { return jsonLooseInt(value); }

std::optional<double> IfBase::_to_double_v0(const Json& value) {
    // Flags do not count as numbers in the JSON library, so true is not taken for 1 here.
    if (value.is_number()) {
        const double number = value.get<double>();
        // JSON has no form for these; a value that cannot travel reads as none.
        if (!std::isfinite(number)) return std::nullopt;
        return number;
    }
    if (!value.is_string()) return std::nullopt;  // null, flags, lists and maps never hold a number
    const QString text = QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

IfBase IfBase::fromMap(const Json& map) {
    jsonMap(map, "ifs");
    const std::optional<qint64> code = _to_int_v0(jsonField(map, "t", "type"));
    // A type that is missing or does not read becomes 0 here and ends in the error below, where
    // typeText prints "absent" in place of a number.
    const IfType type = IfType::fromIndex(code.value_or(0));
    if (type == IfType::TimeRange_Trigger) {
        IfTimeRange range;
        range.st = _to_int_v0(jsonField(map, "st", "startTime")).value_or(0);
        range.et = _to_int_v0(jsonField(map, "et", "endTime")).value_or(0);
        // 127 sets all seven weekday bits, so a window without readable days applies on every day.
        range.dw = _to_int_v0(jsonField(map, "dw", "daysOfWeek")).value_or(127);
        range.inv = _to_int_v0(jsonField(map, "inv", "inverted")).value_or(0);
        return range;
    }
    if (type == IfType::RF_Trigger) {
        IfRF rf;
        rf.rid = _to_int_v0(jsonField(map, "rid", "rfId")).value_or(0);
        rf.code = _to_int_v0(jsonField(map, "code", "rfCode")).value_or(0);
        rf.to = _to_int_v0(jsonField(map, "to", "timeout")).value_or(1100);
        return rf;
    }
    if (type == IfType::IR_Trigger) {
        IfIR ir;
        // Three keys are tried in turn: "irh", "irHash", then "hash". The last is used only when
        // the first two give null; a value that is present but unreadable stops the search and
        // yields 0.
        const Json& hash = jsonField(map, "irh", "irHash");
        ir.irh = _to_int_v0(hash.is_null() ? jsonField(map, "hash") : hash).value_or(0);
        const Json& id = jsonField(map, "irid", "codeId");
        ir.irid = _to_int_v0(id.is_null() ? jsonField(map, "irCodeId") : id).value_or(0);
        return ir;
    }
    // After this check the type is a listed one with the generic layout, and an unreadable field
    // simply stays absent.
    if (type == IfType::IfType_NA) throw FormatError("invalid type = " + typeText(code));
    IfDIO dio;
    dio.t = type;
    dio.i = _to_int_v0(jsonField(map, "i", "id"));
    dio.i2 = _to_int_v0(jsonField(map, "i2", "id2"));
    dio.v = _to_double_v0(jsonField(map, "v", "trigVal"));
    dio.c = _to_int_v0(jsonField(map, "c", "condition"));
    dio.to = _to_int_v0(jsonField(map, "to", "timeout"));
    dio.hy = _to_double_v0(jsonField(map, "hy"));
    return dio;
}

Json IfBase::toMap() const {
    // The lambda is compiled for each alternative of the variant, so a new kind of condition must
    // have its own toMap.
    return std::visit([](const auto& condition) { return condition.toMap(); }, kind);
}

// The last return relies on infrared being the only alternative left; a fifth kind would be
// reported as infrared unless it is tested before that. A default-built condition holds an IfDIO
// of type 0, which toMap writes but fromMap refuses.
IfType IfBase::type() const {
    if (const IfDIO* generic = dio()) return generic->t;
    if (timeRange()) return IfType::TimeRange_Trigger;
    if (rf()) return IfType::RF_Trigger;
    return IfType::IR_Trigger;
}
