#pragma once

#include <QString>

#include <optional>

// The state of a legacy water-level reading ("sensor0_flag" of a state).
class QELvoDataFlag_t {
public:
    enum Value : int {
        Init = 0,
        Board_Err0 = 1,
        Not_Connected = 2,
        Bad_Sensor = 3,
        Bad_Sensor2 = 4,
        OK_normal = 5,
        OK_near = 6,
        Board_Err1 = 7,
        Modbus_err = 8,
    };

    constexpr QELvoDataFlag_t(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    // The flag with that number, or none.
    static std::optional<QELvoDataFlag_t> fromInt(qint64 number);

    constexpr int number() const { return value_; }
    constexpr Value value() const { return value_; }
    QString code() const;  // "OK_normal"

    bool operator==(const QELvoDataFlag_t&) const = default;

private:
    Value value_;
};
