#pragma once

#include "platform/json.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// How an input drives its bound output ("t" of an input).
class ISwitchType {
    Q_DECLARE_TR_FUNCTIONS(ISwitchType)

public:
    enum Value : int { DETACHED = 0, EDGE = 1, MOMENTARY = 2, TOGGLE = 3 };

    constexpr ISwitchType(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    static QList<ISwitchType> values();
    // The member with that number; a number outside 0 to 3 fails with FormatError("t").
    static ISwitchType fromInt(qint64 number);

    constexpr int value() const { return value_; }
    QString name() const;   // "MOMENTARY"
    QString label() const;  // "Momentary", in the app's language

    bool operator==(const ISwitchType&) const = default;

private:
    Value value_;
};

// The state an output takes when its module powers up ("ss" of an output), kept as the number.
class RelayStartupState {
    Q_DECLARE_TR_FUNCTIONS(RelayStartupState)

public:
    enum Value : int { NoAction = 0, OFF = 1, ON = 2, LST = 3 };

    constexpr RelayStartupState(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    static QList<RelayStartupState> values();
    // The member with that number; none for a number outside the table.
    static std::optional<RelayStartupState> fromInt(qint64 number);
    // What the output editor shows for a stored number: a number outside the table shows as OFF.
    static RelayStartupState forEditor(std::optional<qint64> number);

    constexpr int value() const { return value_; }
    QString name() const;   // "LST"
    QString label() const;  // "Keep last state", in the app's language

    bool operator==(const RelayStartupState&) const = default;

private:
    Value value_;
};

size_t qHash(ISwitchType type, size_t seed = 0);
size_t qHash(RelayStartupState state, size_t seed = 0);

// The switch type under "t" of an input: DETACHED for absent or null; otherwise an integer of the
// table (else FormatError("t")).
ISwitchType readSwitchType(const Json& map);
