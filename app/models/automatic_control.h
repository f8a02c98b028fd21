#pragma once

// A module's automatic controller: it watches one value of one of the module's sensors and switches
// one of its outputs between two thresholds. The same map is stored in the module's "acs" list and
// sent with "acs.upsert".

#include "models/document.h"
#include "platform/json.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

// The controller's kind. Only the three constants exist; two are equal when their codes are.
class AC_t {
    Q_DECLARE_TR_FUNCTIONS(AC_t)

public:
    static AC_t NA() { return AC_t(0, "NA"); }
    static AC_t BANG_BANG() { return AC_t(1, "BANG BANG"); }
    static AC_t PID() { return AC_t(2, "PID"); }

    // The constant with that code, or none.
    static std::optional<AC_t> fromInt(qint64 code);

    int code() const { return code_; }
    QString label() const { return QString::fromLatin1(label_); }
    // "N/A", "Bang-Bang" (both translated) or "PID" (the same in every language).
    QString toLocalizedString() const;

    bool operator==(const AC_t& other) const { return code_ == other.code_; }

private:
    AC_t(int code, const char* label) : code_(code), label_(label) {}
    int code_;
    const char* label_;
};

struct AutomaticControlM : Document {
    Q_DECLARE_TR_FUNCTIONS(AutomaticControlM)

public:
    // The id is the Document's "i".
    std::optional<QString> name;              // "n"
    std::optional<qint64> enabled;            // "e": 1 enabled; anything else or absent is disabled
    std::optional<AC_t> type;                 // "t", written as its code
    // "t" as read when no type has its code: written back in its place while `type` stays absent, so
    // a controller of a kind this app does not know keeps its kind on every save.
    std::optional<qint64> storedTypeCode;
    std::optional<qint64> i1;                 // "i1": the watched sensor's id
    std::optional<qint64> i2;                 // "i2": the watched value's index in that sensor
    std::optional<qint64> oid;                // "io": the switched output's id (0-based)
    std::optional<qint64> output_inverted;    // "oin": 1 = ON below the lower threshold, OFF above the upper
    std::optional<double> setpoint;           // "s": middle of the thresholds
    std::optional<double> hysteresis;         // "h": half their distance
    std::optional<qint64> stable_time_s;      // "st": seconds the condition must hold; 0 = no wait
    std::optional<qint64> failsafe;           // "fs": on a sensor error 0 off, 1 on, 2 unchanged
    std::optional<qint64> max_on_min;         // "mx": minutes; 0 = no limit

    // A whole number past 2^53 either way as stored in "s" or "h". A double keeps 53 bits, so such a
    // number read into the field is only its nearest real; the stored one goes back in its place
    // while the field still holds what was read from it, so an untouched controller is saved as it
    // came. Smaller wholes go back as reals (20 as 20.0), as every edited value does.
    struct StoredWhole {
        quint64 bits = 0;          // the value, or its two's complement when not `isUnsigned`
        bool isUnsigned = false;   // read as a JSON unsigned number (past 2^63 - 1)
        bool operator==(const StoredWhole&) const = default;
    };
    std::optional<StoredWhole> storedSetpoint;
    std::optional<StoredWhole> storedHysteresis;

    // Strict: "t" must be an integer (a code without a constant gives no type, its code kept); "i", "e", "i1", "i2",
    // "io", "oin", "st", "fs", "mx" integers (1.0 is not one), "n" a text, "s" and "h" numbers; each
    // may be absent or null except "t". Fails with FormatError naming the key. Other keys are ignored.
    static AutomaticControlM fromMap(const Json& map);
    // "i" (null without an id), "n" when not empty, "e", "t" (a kept unknown code when no type), "i1", "i2", "io", "oin", "s" and "h"
    // (as reals, 1.0 not 1), "st", "fs", "mx", each only when present.
    Json toMap() const;

    // A copy; a given name (also an empty one) replaces the name.
    AutomaticControlM copyWith(std::optional<QString> newName = std::nullopt) const;
    // setpoint = (lower + upper) / 2, hysteresis = (upper - lower) / 2; no check of order. The stored
    // whole numbers are dropped: the user gave new values.
    void setThresholds(double lower, double upper);
    // setpoint -/+ hysteresis, present only when both are.
    std::optional<double> lower() const;
    std::optional<double> upper() const;

    // "AutomaticcontrolM{id: 3, name: …, …}" for the debug log; absent fields print as null.
    QString toString() const;

    // The thirteen fields (the type by its code); not how "s" and "h" were stored.
    bool operator==(const AutomaticControlM& other) const;
};

size_t qHash(const AutomaticControlM& controller, size_t seed = 0);

// The short label of a fail-safe code: 1 "ON", 2 "unchanged", anything else (absent too) "OFF".
QString acFailsafeShortLabel(std::optional<qint64> code);
