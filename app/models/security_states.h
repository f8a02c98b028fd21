#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// The arm state of a module's security system ("sss" of a state).
class SSState {
    Q_DECLARE_TR_FUNCTIONS(SSState)

public:
    enum Value : int { undefined = 0, off = 1, away = 2, stay = 3, night = 4 };

    constexpr SSState(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    // Every member in table order.
    static QList<SSState> values();
    // The member with that code; none for none or an unlisted code.
    static std::optional<SSState> fromValue(std::optional<qint64> code);

    constexpr int code() const { return value_; }
    constexpr Value value() const { return value_; }
    QString name() const;            // "away"
    QString localizedLabel() const;  // "Away", in the app's language

    bool operator==(const SSState&) const = default;

private:
    Value value_;
};

// The alarm (siren) state of a module's security system ("ssr" of a state).
class SSRuntimeState {
    Q_DECLARE_TR_FUNCTIONS(SSRuntimeState)

public:
    enum Value : int { idle = 0, alarm = 7, trouble = 8 };

    constexpr SSRuntimeState(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    static QList<SSRuntimeState> values();
    // The member with that code; none for none or an unlisted code.
    static std::optional<SSRuntimeState> fromValue(std::optional<qint64> code);
    // "Alarm" for 7, "Trouble" for 8, "Idle" for any other code.
    static QString labelOfCode(qint64 code);

    constexpr int code() const { return value_; }
    constexpr Value value() const { return value_; }
    QString name() const;
    QString localizedLabel() const { return labelOfCode(value_); }

    bool operator==(const SSRuntimeState&) const = default;

private:
    Value value_;
};

size_t qHash(SSState state, size_t seed = 0);
size_t qHash(SSRuntimeState state, size_t seed = 0);
