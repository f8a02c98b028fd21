#pragma once

#include <QList>
#include <QString>

#include <optional>

// The tank shape of a legacy water-level sensor.
class QELvoType {
public:
    enum Value : int { NA = 0, CUBIC = 1, CYL_VER = 2, CYL_HOR = 3 };

    constexpr QELvoType(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    // The shape with that number; none for none or a number not in the table. Never fails.
    static std::optional<QELvoType> fromInt(std::optional<qint64> number);
    static QList<QELvoType> values();

    constexpr int number() const { return value_; }
    constexpr Value value() const { return value_; }
    QString code() const;  // "CYL_VER"; also the text form
    QString toString() const { return code(); }

    bool operator==(const QELvoType&) const = default;

private:
    Value value_;
};

size_t qHash(QELvoType type, size_t seed = 0);
