/*
 * Reads, writes, copies and hashes a legacy output's settings, including its automatic-control
 * mode. Optional fields stay absent from reading through to writing, while the mode always has a
 * value and starts as OFF. The mode's number goes into the JSON, and its untranslated name into
 * logs and hashes.
 */
#include "models/relay.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

#include <QVariant>

QList<AutoCont_t> AutoCont_t::values() { return {OFF, WLM, TEMP, HUMID}; }

AutoCont_t AutoCont_t::fromInt(qint64 number) {
    // The range is checked before the cast, so 4 or -1 throws instead of becoming a mode that the
    // switches below don't know.
    if (number < OFF || number > HUMID) throw FormatError("ac");
    return AutoCont_t(static_cast<Value>(number));
}

QString AutoCont_t::name() const {
    switch (value_) {
    case OFF: return QStringLiteral("OFF");
    case WLM: return QStringLiteral("WLM");
    case TEMP: return QStringLiteral("TEMP");
    case HUMID: return QStringLiteral("HUMID");
    }
    // Reached only for a value outside the four modes, which fromInt never returns.
    return {};
}

QString AutoCont_t::label() const {
    switch (value_) {
    case OFF: return tr("Off");
    case WLM: return tr("Water level");
    case TEMP: return tr("Temperature");
    case HUMID: return tr("Humidity");
    }
    return {};
}

QString AutoCont_t::unit() const {
    switch (value_) {
    case OFF: return {};
    case WLM: return QStringLiteral("cm");
    case TEMP: return QStringLiteral("°C");
    case HUMID: return QStringLiteral("%");
    }
    return {};
}

RelayM RelayM::fromMap(const Json& map) {
    // Called only for its check: it throws when the value is not a map, before any field is read.
    jsonMap(map, "relays");
    RelayM relay;
    relay.n = readText(map, "n");
    relay.thr = readNum(map, "thr");
    relay.hys = readNum(map, "hys");
    // A missing "ac" keeps the default OFF; a number outside the range makes the whole read fail.
    if (const std::optional<qint64> mode = readInt(map, "ac")) relay.ac = AutoCont_t::fromInt(*mode);
    relay.inv = readInt(map, "inv");
    relay.off_delay = readInt(map, "off_delay");
    relay.d = readInt(map, "d");
    relay.ic = readIcon(map);
    return relay;
}

Json RelayM::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    putPresent(map, "n", n);
    putPresent(map, "thr", thr);
    putPresent(map, "hys", hys);
    map["ac"] = ac.value();
    putPresent(map, "inv", inv);
    putPresent(map, "d", d);
    putPresent(map, "off_delay", off_delay);
    // Only the icon's id is written.
    if (ic) map["ic"] = ic->id;
    return map;
}

QString RelayM::toJson() const { return QString::fromUtf8(printJson(toMap())); }

// An empty member of the changes means "keep the current value", so this can set a threshold,
// hysteresis or delay but cannot clear one. Passing only thresh = 40 changes thr and leaves
// everything else as it was.
RelayM RelayM::copyWith(const Changes& changes) const {
    RelayM copy = *this;
    if (changes.ac) copy.ac = *changes.ac;
    if (changes.hyst) copy.hys = changes.hyst;
    if (changes.on_delay) copy.d = changes.on_delay;
    if (changes.thresh) copy.thr = changes.thresh;
    return copy;
}

QString RelayM::toString() const {
    const auto text = [](const auto& value) {
        return value ? QVariant(*value).toString() : QStringLiteral("null");
    };
    // All texts go into a single arg call, which replaces the markers in one pass; with chained
    // calls, a name containing "%2" would be filled in by the next value.
    return QStringLiteral("RelayM(name: %1, thresh: %2, hyst: %3, ac: %4, inverted: %5)")
        .arg(n.value_or(QStringLiteral("null")), text(thr), text(hys), ac.name(), text(inv));
}

size_t qHash(AutoCont_t mode, size_t seed) { return qHashMulti(seed, mode.name(), mode.value()); }

size_t qHash(const RelayM& relay, size_t seed) {
    using record_fields::hashOne;
    // Covers the same fields as the defaulted operator==. A field added to the struct should be
    // added here too, or relays differing only in it will collide.
    return qHashMulti(seed, hashOne(relay.n), hashOne(relay.thr), hashOne(relay.hys), relay.ac, hashOne(relay.ic),
                      hashOne(relay.d), hashOne(relay.off_delay), hashOne(relay.inv));
}
