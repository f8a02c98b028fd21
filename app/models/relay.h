#pragma once

#include "models/c_icon.h"
#include "platform/json.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// The automatic control of a legacy output: which reading switches it.
class AutoCont_t {
    Q_DECLARE_TR_FUNCTIONS(AutoCont_t)

public:
    enum Value : int { OFF = 0, WLM = 1, TEMP = 2, HUMID = 3 };

    constexpr AutoCont_t(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    static QList<AutoCont_t> values();
    // The mode with that number; a number outside 0 to 3 fails with FormatError("ac").
    static AutoCont_t fromInt(qint64 number);

    constexpr int value() const { return value_; }
    QString name() const;   // "WLM"
    QString label() const;  // "Water level", in the app's language
    QString unit() const;   // "cm", "°C", "%", or empty for OFF

    bool operator==(const AutoCont_t&) const = default;

private:
    Value value_;
};

// One output of a legacy module; position k of a configuration's "relays" is output k.
struct RelayM {
    std::optional<QString> n;
    std::optional<CIcon> ic;
    std::optional<double> thr;  // automatic control: threshold, in the mode's unit
    std::optional<double> hys;  // automatic control: hysteresis, same unit
    AutoCont_t ac = AutoCont_t::OFF;
    std::optional<qint64> inv;        // 1 when inverted
    std::optional<qint64> d;          // automatic control: on delay, seconds
    std::optional<qint64> off_delay;  // kept and written back

    // Fails with FormatError naming the key for a value of the wrong type or an "ac" outside 0 to 3
    // ("relays" when `map` is not a map).
    static RelayM fromMap(const Json& map);
    // "n", "thr", "hys" when set; "ac" always; "inv", "d", "off_delay", "ic" when set.
    Json toMap() const;
    QString toJson() const;

    // The automatic-control fields copyWith may replace.
    struct Changes {
        std::optional<AutoCont_t> ac;
        std::optional<double> hyst;
        std::optional<qint64> on_delay;
        std::optional<double> thresh;
    };
    RelayM copyWith(const Changes& changes) const;

    // "RelayM(name: Pump, thresh: 40, hyst: 5, ac: WLM, inverted: null)", for logs.
    QString toString() const;

    bool operator==(const RelayM&) const = default;
};

size_t qHash(AutoCont_t mode, size_t seed = 0);
size_t qHash(const RelayM& relay, size_t seed = 0);
