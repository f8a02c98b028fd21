/*
 * Converts one input between its JSON map and InputM, and gives it a text form and a hash. Absent
 * fields stay absent in both directions, except the switch type, which has a default and is always
 * written.
 */
#include "models/input.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

namespace detail_input {

QString orNull(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }

}  // namespace detail_input

InputM InputM::fromMap(const Json& map) {
    jsonMap(map, "inputs");
    InputM input;
    input.n = readText(map, "n");
    input.ic = readIcon(map);
    // A map without "t" reads as DETACHED, so it gains "t": 0 when written again.
    input.t = readSwitchType(map);
    input.o = readInt(map, "o");
    input.inv = readInt(map, "inv");
    input.it = readInt(map, "it");
    return input;
}

Json InputM::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    putPresent(map, "n", n);
    if (ic) map["ic"] = ic->id;
    map["t"] = t.value();
    putPresent(map, "o", o);
    putPresent(map, "inv", inv);
    putPresent(map, "it", it);
    return map;
}

QString InputM::toString() const {
    using detail_input::orNull;
    // One arg call with all the values replaces them in a single pass, so a name containing "%2"
    // is left as it is.
    return QStringLiteral("InputM{name: %1, icon: %2, type: %3, boundOutputId: %4, inverted: %5, inching_time_s: %6}")
        .arg(n.value_or(QStringLiteral("null")), ic ? QString::number(ic->id) : QStringLiteral("null"),
             QString::number(t.value()), orNull(o), orNull(inv), orNull(it));
}

// Covers the same fields as operator==, so equal inputs hash alike.
size_t qHash(const InputM& input, size_t seed) {
    using record_fields::hashOne;
    return qHashMulti(seed, hashOne(input.n), hashOne(input.ic), input.t, hashOne(input.o), hashOne(input.inv),
                      hashOne(input.it));
}
