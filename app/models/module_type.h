#pragma once

#include <QList>
#include <QString>

// A module model: a code text and the number a configuration's "type" carries.
class ModuleType {
public:
    enum Value : int { SMX = 1, K7R = 2, QELVO = 5, QD6M = 6, END = 255, QELVOPRO = 51, RN3 = 7, TZ5 = 20 };

    constexpr ModuleType(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    // The model with that number; a number not in the table fails with FormatError("type").
    static ModuleType fromInt(qint64 number);
    // Every model, in table order.
    static QList<ModuleType> values();

    constexpr int number() const { return value_; }
    constexpr Value value() const { return value_; }
    QString code() const;  // "K7R"; also the text form

    bool operator==(const ModuleType&) const = default;

private:
    Value value_;
};

size_t qHash(ModuleType type, size_t seed = 0);
