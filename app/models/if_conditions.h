#pragma once

// The conditions of an if-then rule (and of a schedule's sensor conditions), in their wire form.

#include "platform/json.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

// A condition type: its wire code and its name. Two types are the same when their codes are.
struct IfType {
    int code = 0;
    const char* name = "IfType_NA";

    static const IfType IfType_NA, DI_Trigger, DO_Trigger, TEMP, HUM, LevelMeter, Sensor,
        IntertnetConnection_Trigger, TimeRange_Trigger, RF_Trigger, IR_Trigger, SecurityState_Trigger,
        SecurityRuntime_Trigger;

    // All thirteen, in code order.
    static const QList<IfType>& values();
    // The member with that code (or name), else IfType_NA.
    static IfType fromIndex(qint64 code);
    static IfType fromName(QStringView name);

    bool operator==(const IfType& other) const { return code == other.code; }
};

// The generic condition: an input, output, sensor, internet or security state against a value.
struct IfDIO {
    IfType t;
    std::optional<qint64> i;    // input, output or sensor id
    std::optional<qint64> i2;   // the value's position within the sensor
    std::optional<double> v;    // state or threshold
    std::optional<qint64> c;    // 1 at least, -1 less than
    std::optional<qint64> to;   // seconds it must have held
    std::optional<double> hy;   // re-arm margin

    // "t", "i", "i2", "v" always (null when absent), then "c", "to", "hy" when present.
    Json toMap() const;
    // The module's own notion of the same condition: "i", "v", "c" and "to" only.
    bool sameCondition(const IfDIO& other) const { return i == other.i && v == other.v && c == other.c && to == other.to; }
    bool operator==(const IfDIO&) const = default;
};

// A window of the day on chosen weekdays (seconds since midnight; weekday bit 0 is Saturday).
struct IfTimeRange {
    qint64 st = 0;
    qint64 et = 0;
    qint64 dw = 127;
    qint64 inv = 0;  // 1: holds outside the window

    Json toMap() const;  // "t", "st", "et", "dw"; "inv" when not 0
    bool operator==(const IfTimeRange&) const = default;
};

// A received radio code: a stored code's id, or the raw code when there is no id.
struct IfRF {
    qint64 rid = 0;
    qint64 code = 0;
    qint64 to = 1100;

    Json toMap() const;  // "t"; "rid" when not 0, else "code" when not 0; "to" when not 1100
    bool operator==(const IfRF&) const = default;
};

// A received infrared code, by hash or by stored id.
struct IfIR {
    qint64 irh = 0;
    qint64 irid = 0;

    Json toMap() const;  // "t"; "irh" and "irid" when not 0
    bool operator==(const IfIR&) const = default;
};

// One condition of whichever kind its type names.
struct IfBase {
    std::variant<IfDIO, IfTimeRange, IfRF, IfIR> kind;

    IfBase() = default;
    IfBase(IfDIO c) : kind(std::move(c)) {}
    IfBase(IfTimeRange c) : kind(c) {}
    IfBase(IfRF c) : kind(c) {}
    IfBase(IfIR c) : kind(c) {}

    // The kind named by "t" (else "type"); every field under its short key, else its long one.
    // Fails with FormatError("invalid type = …") for type 0, a missing type or an unlisted code, and
    // with FormatError("ifs") when `map` is not a map.
    static IfBase fromMap(const Json& map);
    Json toMap() const;
    IfType type() const;

    const IfDIO* dio() const { return std::get_if<IfDIO>(&kind); }
    const IfTimeRange* timeRange() const { return std::get_if<IfTimeRange>(&kind); }
    const IfRF* rf() const { return std::get_if<IfRF>(&kind); }
    const IfIR* ir() const { return std::get_if<IfIR>(&kind); }

    // The tolerant readers of rules and code records. Never fail. An integer as it is, a real
    // truncated toward zero, a text (trimmed) holding a decimal integer or "0x" and hexadecimal
    // digits (a leading 0 is decimal); anything else, or a value beyond 64 bits, gives none.
    static std::optional<qint64> _to_int_v0(const Json& value);
    // A number as a real, a text (trimmed) holding a finite decimal real; anything else (also "nan"
    // and "inf") gives none.
    static std::optional<double> _to_double_v0(const Json& value);

    bool operator==(const IfBase&) const = default;
};
