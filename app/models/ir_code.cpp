/*
 * Converts an infrared code between the module's loosely typed JSON and a record, and builds the
 * texts that stand for it on screen. Reading accepts several spellings of a key, while writing
 * uses one, so a map read and written again comes out normalised. The display texts skip blank
 * fields and fall back on the hash, so they are not empty even for a record with nothing else set.
 */
#include "models/ir_code.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

namespace detail_ir_code {

// A list of loose integers, the elements that give none left out; none for anything but a list.
std::optional<QList<qint64>> looseIntList(const Json& value) {
    if (!value.is_array()) return std::nullopt;
    QList<qint64> numbers;
    for (const Json& element : value) {
        if (const std::optional<qint64> number = jsonLooseInt(element)) numbers.append(*number);
    }
    return numbers;
}

// Blank text counts as absent, which lets displayName and detailLine move on to their next choice.
std::optional<QString> trimmedText(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace detail_ir_code

IRCodeM IRCodeM::fromMap(const Json& map) {
    // Called just for its failure on a non-map; the result is dropped because the fields are read
    // from map itself.
    jsonMap(map, "ir");
    IRCodeM code;
    code.id = jsonLooseInt(jsonField(map, "i", "id"));
    code.n = jsonLooseText(jsonField(map, "n", "name"));
    code.dev = jsonLooseText(jsonField(map, "dev", "device"));
    code.ky = jsonLooseText(jsonField(map, "ky"));
    code.bl = jsonLooseInt(jsonField(map, "bl")).value_or(0);
    // A missing or unreadable hash becomes 0, and toMap then writes that 0 out.
    code.hash = jsonLooseInt(jsonField(map, "hash", "h")).value_or(0);
    code.ts = jsonLooseInt(jsonField(map, "ts"));
    code.p = jsonLooseText(jsonField(map, "p", "protocol"));
    code.pt = jsonLooseInt(jsonField(map, "pt", "decodeType"));
    code.bits = jsonLooseInt(jsonField(map, "bits"));
    code.v = jsonLooseText(jsonField(map, "v", "value"));
    code.a = jsonLooseInt(jsonField(map, "a", "address"));
    code.c = jsonLooseInt(jsonField(map, "c", "command"));
    code.rl = jsonLooseInt(jsonField(map, "rl", "rawLen"));
    code.frq = jsonLooseInt(jsonField(map, "frq", "freqKHz"));
    code.rep = jsonLooseBool(jsonField(map, "rep"));
    code.ovf = jsonLooseBool(jsonField(map, "ovf"));
    code.ac = jsonLooseBool(jsonField(map, "ac"));
    code.raw = detail_ir_code::looseIntList(jsonField(map, "raw"));
    return code;
}

Json IRCodeM::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    putPresent(map, "id", id);
    putPresent(map, "n", n);
    putPresent(map, "dev", dev);
    putPresent(map, "ky", ky);
    // Leaving out 0 loses nothing, since fromMap reads an absent "bl" as 0.
    if (bl != 0) map["bl"] = bl;
    map["hash"] = hash;
    putPresent(map, "ts", ts);
    putPresent(map, "p", p);
    putPresent(map, "pt", pt);
    putPresent(map, "bits", bits);
    putPresent(map, "v", v);
    putPresent(map, "a", a);
    putPresent(map, "c", c);
    putPresent(map, "rl", rl);
    putPresent(map, "frq", frq);
    if (rep) map["rep"] = true;
    if (ovf) map["ovf"] = true;
    if (ac) map["ac"] = true;
    // An empty list is still written, as [], which keeps it apart from an absent one.
    if (raw) map["raw"] = Json(std::vector<qint64>(raw->begin(), raw->end()));
    return map;
}

QString IRCodeM::displayName() const {
    using detail_ir_code::trimmedText;
    if (const auto name = trimmedText(n)) return *name;
    if (const auto device = trimmedText(dev)) return *device;
    if (const auto protocol = trimmedText(p)) return *protocol;
    return hashHex();
}

QString IRCodeM::hashHex() const {
    // A negative hash shows as its 64-bit two's complement.
    return QStringLiteral("0x") + QString::number(static_cast<quint64>(hash), 16).toUpper().rightJustified(8, u'0');
}

QString IRCodeM::detailLine() const {
    QStringList parts;
    if (const auto protocol = detail_ir_code::trimmedText(p)) parts.append(*protocol);
    // The test skips absent, zero and negative counts alike, and so also guards the dereference.
    if (bits.value_or(0) > 0) parts.append(QStringLiteral("%1 bits").arg(*bits));
    if (rl.value_or(0) > 0) parts.append(QStringLiteral("%1 raw").arg(*rl));
    return parts.isEmpty() ? hashHex() : parts.join(QStringLiteral(" - "));
}
