#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// The kind of a security entry ("t" of an entry).
class SSSensorType {
    Q_DECLARE_TR_FUNCTIONS(SSSensorType)

public:
    enum Value : int { Wired = 0, RF = 1, RF_Remote = 10 };
    // Which of the theme's accent colours marks the kind.
    enum class Accent { tertiary, primary, secondary };

    constexpr SSSensorType(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    static QList<SSSensorType> values();
    // The member with that code; an unlisted code fails with FormatError("t") (there is no "none").
    static SSSensorType fromValue(qint64 code);

    constexpr int code() const { return value_; }
    constexpr Value value() const { return value_; }
    QString name() const;         // "RF_Remote"
    QString toStringFa() const;   // short label: "Wired", "Wireless", "Remote"
    QString description() const;  // "RF wireless sensor (433MHz)"
    Accent accent() const;        // Wired tertiary, RF primary, RF_Remote secondary

    bool operator==(const SSSensorType&) const = default;

private:
    Value value_;
};

// The zone of a security entry ("z" of an entry).
class SSSensorZone {
    Q_DECLARE_TR_FUNCTIONS(SSSensorZone)

public:
    enum Value : int {
        undefined = 0,
        off = 1,
        perimeter = 2,
        interior = 4,
        fire24h = 7,
        panic24h = 8,
        water24h = 9,
        tamper24h = 10,
    };

    constexpr SSSensorZone(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    static QList<SSSensorZone> values();
    // The member with that code; the legacy code 3 is tamper24h; none for none or an unlisted code.
    static std::optional<SSSensorZone> fromValue(std::optional<qint64> code);
    // The zones the entry editor offers: off, perimeter, interior, fire24h, panic24h, water24h,
    // tamper24h, then `current` when it is set, not undefined and not listed already.
    static QList<SSSensorZone> selectableValues(std::optional<SSSensorZone> current);

    constexpr int code() const { return value_; }
    constexpr Value value() const { return value_; }
    SSSensorZone clone() const { return *this; }
    QString name() const;
    QString toLocalized() const;  // "Water/Flood 24h"

    bool operator==(const SSSensorZone&) const = default;

private:
    Value value_;
};

// What a remote's button does ("a" of an entry).
class SSRemoteAction {
    Q_DECLARE_TR_FUNCTIONS(SSRemoteAction)

public:
    enum Value : int { None = 0, Disarm = 2, ArmHome = 4, ArmAway = 5 };

    constexpr SSRemoteAction(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    static QList<SSRemoteAction> values();
    // The member with that code; the legacy code 1 is ArmAway; none for none or an unlisted code.
    static std::optional<SSRemoteAction> fromValue(std::optional<qint64> code);

    constexpr int code() const { return value_; }
    constexpr Value value() const { return value_; }
    SSRemoteAction clone() const { return *this; }
    QString name() const;
    QString toLocalized() const;  // "Arm Stay"

    bool operator==(const SSRemoteAction&) const = default;

private:
    Value value_;
};
