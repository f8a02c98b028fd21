#include "models/din.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

namespace detail_din {

QString orNull(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }

auto comparedFields(const DinM1& input) { return std::tie(input.n, input.ic, input.t, input.o, input.inv, input.it); }

}  // namespace detail_din

DinM1 DinM1::fromMap(const Json& map) {
    jsonMap(map, "dins");
    DinM1 input;
    input.i = readInt(map, "i");
    input.n = readText(map, "n");
    input.ic = readIcon(map);
    input.t = readSwitchType(map);
    input.o = readInt(map, "o");
    input.inv = readInt(map, "inv");
    input.it = readInt(map, "it");
    return input;
}

Json DinM1::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    map["i"] = record_fields::orNull(i);
    putPresent(map, "n", n);
    if (ic) map["ic"] = ic->id;
    map["t"] = t.value();
    putPresent(map, "o", o);
    putPresent(map, "inv", inv);
    putPresent(map, "it", it);
    return map;
}

QString DinM1::toString() const {
    using detail_din::orNull;
    return QStringLiteral("{id: %1, name: %2, icon: %3, type: %4, boundOutputId: %5, inverted: %6, inching_time_s: %7}")
        .arg(orNull(i), n.value_or(QStringLiteral("null")), ic ? QString::number(ic->id) : QStringLiteral("null"),
             QString::number(t.value()), orNull(o), orNull(inv), orNull(it));
}

bool DinM1::operator==(const DinM1& other) const {
    return detail_din::comparedFields(*this) == detail_din::comparedFields(other);
}

size_t qHash(const DinM1& input, size_t seed) {
    return record_fields::hashFields(detail_din::comparedFields(input), seed);
}
