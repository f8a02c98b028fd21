/*
 * Reads an infrared code catalog from JSON and picks from it. IrCatalogIndex::fromJson gives the
 * list of models, which brands, modelsOf and matches then narrow down; IrCatalogDeviceM::fromJson
 * reads the codes of one model, with the index entry as a stand-by for its description. A document
 * of the wrong shape throws FormatError, while a single bad entry is dropped and the rest kept.
 * The remaining functions shorten names to a byte limit, preselect codes and strip reserved keys
 * from a payload.
 */
#include "services/ir_catalog.h"

#include "platform/errors.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <map>

namespace detail_ir_catalog {

// A value "read as text": a text as it is, any other value its JSON text (17 gives "17").
QString catalogText(const Json& value) { return jsonTextForm(value); }

// A missing key and a JSON null both give an empty text, so callers need only one isEmpty() test.
// A number is accepted too: an id of 17 becomes "17".
QString catalogOptionalText(const Json& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) return {};
    return catalogText(*found);
}

// Anything but an integer that fits an int counts as 0: a missing key, a text, 3.0 or 3000000000.
int catalogCodeCount(const Json& map) {
    const auto found = map.find("n");
    if (found == map.end() || !found->is_number_integer()) return 0;
    // Unsigned values are compared in their own type first, because one above the qint64 range
    // would change its value when read as signed.
    if (found->is_number_unsigned()) {
        const auto value = found->get<quint64>();
        return value <= quint64(std::numeric_limits<int>::max()) ? int(value) : 0;
    }
    const auto value = found->get<qint64>();
    return std::in_range<int>(value) ? int(value) : 0;
}

// Matched exactly, including case, against a code's key in defaultIrPresetSelection.
const QSet<QString>& catalogBasicKeys() {
    static const QSet<QString> keys = {QStringLiteral("off"),        QStringLiteral("on"),           QStringLiteral("power"),
                                       QStringLiteral("volumeUp"),   QStringLiteral("volumeDown"),   QStringLiteral("mute"),
                                       QStringLiteral("nextChannel"), QStringLiteral("previousChannel"), QStringLiteral("channelUp"),
                                       QStringLiteral("channelDown")};
    return keys;
}

}  // namespace detail_ir_catalog

using namespace detail_ir_catalog;

const IrCatalogType IrCatalogType::ac{IrCatalogTypeKind::ac};
const IrCatalogType IrCatalogType::tv{IrCatalogTypeKind::tv};
const IrCatalogType IrCatalogType::fan{IrCatalogTypeKind::fan};

// fromWire searches this list, so a type left out here is never recognised and its models are
// dropped from the index.
QList<IrCatalogType> IrCatalogType::values() { return {ac, tv, fan}; }

// The match is exact: "ac" is found, "AC" is not.
std::optional<IrCatalogType> IrCatalogType::fromWire(const QString& value) {
    for (const IrCatalogType& type : values())
        if (type.wire() == value) return type;
    return std::nullopt;
}

QString IrCatalogType::wire() const {
    switch (kind) {
    case IrCatalogTypeKind::ac: return QStringLiteral("ac");
    case IrCatalogTypeKind::tv: return QStringLiteral("tv");
    case IrCatalogTypeKind::fan: return QStringLiteral("fan");
    }
    return {};
}

QString IrCatalogType::label() const {
    switch (kind) {
    case IrCatalogTypeKind::ac: return tr("AC");
    case IrCatalogTypeKind::tv: return tr("TV");
    case IrCatalogTypeKind::fan: return tr("Fan");
    }
    return {};
}

// Only an id and a known type are required; without either the entry is refused. The other fields
// fall back to empty or 0.
std::optional<IrCatalogModelM> IrCatalogModelM::fromMap(const Json& map) {
    if (!map.is_object()) return std::nullopt;
    const QString id = catalogOptionalText(map, "id");
    if (id.isEmpty()) return std::nullopt;
    const auto t = map.find("t");
    // The type must really be a string, since get<std::string>() throws on any other JSON value.
    if (t == map.end() || !t->is_string()) return std::nullopt;
    const std::optional<IrCatalogType> type = IrCatalogType::fromWire(QString::fromStdString(t->get<std::string>()));
    if (!type) return std::nullopt;
    IrCatalogModelM model;
    model.id = id;
    model.type = *type;
    // Trimmed because brands() and modelsOf() compare brands for equality, and a stray space would
    // split one brand in two.
    model.brand = catalogOptionalText(map, "b").trimmed();
    if (const auto m = map.find("m"); m != map.end() && m->is_array())
        for (const Json& name : *m) model.modelNames.append(catalogText(name));
    model.codeCount = catalogCodeCount(map);
    model.source = catalogOptionalText(map, "src");
    return model;
}

// Writes the same short keys that fromMap reads, so a key has to change in both places.
Json IrCatalogModelM::toMap() const {
    Json names = Json::array();
    for (const QString& name : modelNames) names.push_back(name);
    return Json::object({{"id", id}, {"t", type.wire()}, {"b", brand}, {"m", names}, {"n", codeCount}, {"src", source}});
}

// An empty or blank query matches every model. Otherwise case is ignored and any part of the brand
// or of one model name will do: " Ab " finds "Cabin".
bool IrCatalogModelM::matches(const QString& query) const {
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty() || brand.toLower().contains(wanted)) return true;
    return std::any_of(modelNames.cbegin(), modelNames.cend(), [&wanted](const QString& name) { return name.toLower().contains(wanted); });
}

IrCatalogIndex IrCatalogIndex::fromJson(QByteArrayView text) {
    const Json root = parseJson(text);
    if (!root.is_object()) throw FormatError("Invalid IR catalog");
    const auto models = root.find("models");
    if (models == root.end() || !models->is_array()) throw FormatError("Invalid IR catalog");
    IrCatalogIndex index;
    for (const Json& entry : *models)
        if (std::optional<IrCatalogModelM> model = IrCatalogModelM::fromMap(entry)) index.models.append(std::move(*model));
    return index;
}

// Counts the models per brand by exact spelling, then sorts without regard to case. Brands B, a, B
// give (B, 2), (a, 1) and come out as (a, 1), (B, 2).
QList<QPair<QString, int>> IrCatalogIndex::brands(const IrCatalogType& type) const {
    QList<QPair<QString, int>> counted;
    for (const IrCatalogModelM& model : models) {
        if (model.type != type) continue;
        auto found = std::find_if(counted.begin(), counted.end(), [&model](const auto& pair) { return pair.first == model.brand; });
        if (found == counted.end()) counted.append({model.brand, 1});
        else ++found->second;
    }
    // Code-unit order of the lower-cased names; stable, so "LG" and "lg" keep their first-seen order.
    std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first.toLower(), b.first.toLower(), Qt::CaseSensitive) < 0;
    });
    return counted;
}

// The brand must be spelled exactly as brands() returns it; case matters here, unlike in
// matches().
QList<IrCatalogModelM> IrCatalogIndex::modelsOf(const IrCatalogType& type, const QString& brand) const {
    QList<IrCatalogModelM> list;
    for (const IrCatalogModelM& model : models)
        if (model.type == type && model.brand == brand) list.append(model);
    return list;
}

// A code needs a key and one of two forms: a non-null "pt", or an array "pr" together with a
// string "sy". One half of the second form is not enough.
std::optional<IrCatalogCodeM> IrCatalogCodeM::fromMap(const Json& map) {
    if (!map.is_object()) return std::nullopt;
    const QString key = catalogOptionalText(map, "k");
    if (key.isEmpty()) return std::nullopt;
    const auto pt = map.find("pt");
    const bool decoded = pt != map.end() && !pt->is_null();
    const auto pr = map.find("pr");
    const auto sy = map.find("sy");
    const bool raw = pr != map.end() && pr->is_array() && sy != map.end() && sy->is_string();
    if (!decoded && !raw) return std::nullopt;
    IrCatalogCodeM code;
    code.key = key;
    code.payload = map;
    // The key lives in its own field, so the payload holds only what describes the signal.
    code.payload.erase("k");
    return code;
}

IrCatalogDeviceM IrCatalogDeviceM::fromJson(QByteArrayView text, const IrCatalogModelM& indexModel) {
    const Json root = parseJson(text);
    if (!root.is_object()) throw FormatError("Invalid IR catalog model");
    const auto codes = root.find("codes");
    if (codes == root.end() || !codes->is_array()) throw FormatError("Invalid IR catalog model");
    IrCatalogDeviceM device;
    // The document's own description wins; the index entry serves when the root lacks a valid id
    // or type.
    device.model = IrCatalogModelM::fromMap(root).value_or(indexModel);
    for (const Json& entry : *codes)
        if (std::optional<IrCatalogCodeM> code = IrCatalogCodeM::fromMap(entry)) device.codes.append(std::move(*code));
    return device;
}

// The limit counts UTF-8 bytes, not characters. A text that fits is returned untouched, trailing
// spaces included; only a shortened one loses them.
QString truncateUtf8(const QString& text) {
    if (text.toUtf8().size() <= kIrNameBytes) return text;
    QString cut;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one step, since half of it is not a valid character.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        const int size = int(character.toUtf8().size());
        // Stops at the first character that does not fit, so the result is a prefix: with 2 bytes
        // left, a 3-byte character ends it even if a shorter one follows.
        if (bytes + size > kIrNameBytes) break;
        bytes += size;
        cut += character;
        i += length;
    }
    while (!cut.isEmpty() && cut.back().isSpace()) cut.chop(1);
    return cut;
}

// For an AC the first codes are taken whatever their keys, for other types only those with basic
// keys, in the device's order up to the limit. A repeated key counts once, and a limit of 0 or
// less selects nothing.
QSet<QString> defaultIrPresetSelection(const IrCatalogDeviceM& device, int limit) {
    QSet<QString> keys;
    if (limit <= 0) return keys;
    const bool every = device.model.type == IrCatalogType::ac;
    for (const IrCatalogCodeM& code : device.codes) {
        if (qsizetype(keys.size()) >= limit) break;
        if (every || catalogBasicKeys().contains(code.key)) keys.insert(code.key);
    }
    return keys;
}

const QStringList& irCatalogControlKeys() {
    static const QStringList keys = {QStringLiteral("id"),  QStringLiteral("i"),   QStringLiteral("del"), QStringLiteral("learn"),
                                     QStringLiteral("last"), QStringLiteral("rep"), QStringLiteral("bl"),  QStringLiteral("ky"),
                                     QStringLiteral("n"),   QStringLiteral("dev"), QStringLiteral("hash"), QStringLiteral("h")};
    return keys;
}

// Works on a copy and removes reserved keys at the top level only; nested objects keep theirs. A
// payload that is not an object becomes an empty one, as erasing by key would throw on it.
Json irCatalogCleanPayload(const Json& payload) {
    Json clean = payload.is_object() ? payload : Json::object();
    for (const QString& key : irCatalogControlKeys()) clean.erase(key.toStdString());
    return clean;
}
