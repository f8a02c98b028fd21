/*
 * Keeps the icon catalogue as a constant table of plain C strings and turns its rows into CIcon
 * values on request. Lookups by id go through find, and make then builds the names and image
 * paths, so callers receive fresh copies and never a reference into the table. The lists for
 * outputs and inputs are arrays of ids resolved the same way. Three icons stand outside the table
 * and are written out by hand; unknown is what an unmatched id turns into.
 */
#include "models/c_icon.h"

#include "platform/json_read.h"

#include <QHashFunctions>

#include <array>

namespace detail_c_icon {

// Holds literals rather than QString so that the whole table can be constexpr. With both fileWord
// and bothPaths null, the image paths follow from id and name alone.
struct Entry {
    int id;
    const char* name;
    const char* fileWord;  // the word in the image file names, when it is not the name
    const char* bothPaths;  // one image for both looks, when the entry has one
    bool hidden;
};

// The catalogue in its order.
constexpr std::array<Entry, 51> kCatalogue = {{
    {0, "toggle0", nullptr, "assets/icon/0_toggle.svg", true},
    {30, "lamp", nullptr, nullptr, false},
    {31, "chandelier", nullptr, nullptr, false},
    {32, "clamp", nullptr, nullptr, false},
    {33, "wlamp", nullptr, nullptr, false},
    {34, "slamp", nullptr, nullptr, false},
    {35, "dlamp", nullptr, nullptr, false},
    {36, "dlamp", "lamp", nullptr, false},
    {50, "smarttv", nullptr, nullptr, false},
    {51, "tv", nullptr, nullptr, false},
    {52, "airconditioner", nullptr, nullptr, false},
    {53, "refrigerator", nullptr, nullptr, false},
    {54, "microwave", nullptr, nullptr, false},
    {55, "oven", nullptr, nullptr, false},
    {56, "blender", nullptr, nullptr, false},
    {57, "speakers", nullptr, nullptr, false},
    {58, "dfan", nullptr, nullptr, false},
    {62, "washer", nullptr, nullptr, false},
    {63, "fan", nullptr, nullptr, false},
    {64, "computer", nullptr, nullptr, false},
    {65, "blinds", nullptr, nullptr, false},
    {66, "blindsraised", nullptr, nullptr, false},
    {80, "temp", nullptr, nullptr, false},
    {81, "hum", nullptr, nullptr, false},
    {82, "lock", nullptr, nullptr, false},
    {83, "unlock", nullptr, nullptr, false},
    {84, "megaphone", nullptr, nullptr, false},
    {85, "sdetector", nullptr, nullptr, false},
    {86, "doorclosed", nullptr, nullptr, false},
    {87, "dooropen", nullptr, nullptr, false},
    {88, "din_switch", "switch", nullptr, false},
    {90, "wtank", nullptr, nullptr, false},
    {91, "motion", nullptr, "assets/icon/91_motion_1.svg", false},
    {120, "faucet", nullptr, nullptr, false},
    {121, "pump", nullptr, nullptr, false},
    {122, "pump", nullptr, nullptr, false},
    {123, "sprinkler", nullptr, nullptr, false},
    {124, "pot", nullptr, nullptr, false},
    {125, "flower", nullptr, nullptr, false},
    {126, "grass", nullptr, nullptr, false},
    {127, "tree", nullptr, nullptr, false},
    {128, "cactus", nullptr, nullptr, false},
    {129, "apple", nullptr, nullptr, false},
    {131, "grape", nullptr, nullptr, false},
    {201, "ivralogo", nullptr, "assets/icon/201_ivra_logo.svg", true},
    {89, "warninglight", nullptr, nullptr, false},
    {37, "dlamp", nullptr, nullptr, false},
    {38, "clamp", nullptr, nullptr, false},
    {39, "clamp", nullptr, nullptr, false},
    {40, "dlamp", "clamp", nullptr, false},
    {41, "chandelier", nullptr, nullptr, false},
}};

// Order here is the order of the returned list, independent of the catalogue's. Every id in this
// array and in kDins must have a row in kCatalogue, because pick dereferences the result of find
// without a check.
constexpr std::array kDouts = {30, 31, 41, 32, 38, 33, 34, 35, 37, 39, 40, 89, 36, 50, 51, 52, 53, 54, 55,
                               56, 57, 58, 62, 63, 64, 65, 66, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 131};
constexpr std::array kDins = {82, 83, 84, 86, 87, 88};

CIcon make(const Entry& entry) {
    CIcon icon;
    icon.id = entry.id;
    icon.name = QString::fromLatin1(entry.name);
    icon.hidden = entry.hidden;
    if (entry.bothPaths) {
        icon.firstAsset = icon.secondAsset = QString::fromLatin1(entry.bothPaths);
    } else {
        // Id 36 is named "dlamp" but has the file word "lamp", so its images are
        // assets/icon/36_lamp_1.svg and assets/icon/36_lamp_2.svg, while icon.name stays "dlamp".
        const QString stem = QStringLiteral("assets/icon/%1_%2_")
                                 .arg(entry.id)
                                 .arg(QString::fromLatin1(entry.fileWord ? entry.fileWord : entry.name));
        icon.firstAsset = stem + QStringLiteral("1.svg");
        icon.secondAsset = stem + QStringLiteral("2.svg");
    }
    return icon;
}

// Scans from the front because the rows are not sorted by id: 89 and 37 to 41 come after 201. The
// parameter is 64 bits wide so that a large stored number is compared whole; 4294967326 would
// become 30 if narrowed to 32 bits, and here it matches nothing. The pointer refers to the
// constant table and stays valid.
const Entry* find(qint64 id) {
    for (const Entry& entry : kCatalogue) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

template <std::size_t N>
QList<CIcon> pick(const std::array<int, N>& ids) {
    QList<CIcon> icons;
    icons.reserve(N);
    for (const int id : ids) icons.append(make(*find(id)));
    return icons;
}

}  // namespace detail_c_icon

QList<CIcon> CIcon::values() {
    QList<CIcon> icons;
    icons.reserve(detail_c_icon::kCatalogue.size());
    for (const auto& entry : detail_c_icon::kCatalogue) icons.append(detail_c_icon::make(entry));
    return icons;
}

QList<CIcon> CIcon::douts() { return detail_c_icon::pick(detail_c_icon::kDouts); }

QList<CIcon> CIcon::dins() { return detail_c_icon::pick(detail_c_icon::kDins); }

// An unmatched id is not preserved: the result carries 202, so writing it back would store 202 in
// place of the number that was read.
CIcon CIcon::fromInt(qint64 id) {
    const detail_c_icon::Entry* entry = detail_c_icon::find(id);
    return entry ? detail_c_icon::make(*entry) : unknown();
}

// Looks at the id alone, so hidden rows such as 0 and 201 count as well, while 202 does not.
bool CIcon::inCatalogue() const { return detail_c_icon::find(id) != nullptr; }

CIcon CIcon::toggle1() {
    const QString path = QStringLiteral("assets/icon/1_toggle.svg");
    return CIcon{.firstAsset = path, .secondAsset = path, .name = QStringLiteral("toggle1"), .id = 1, .hidden = true};
}

CIcon CIcon::input() {
    // No image paths are set; the two looks use the same symbol and differ in its fill. The
    // initialisers must keep the order in which CIcon declares its fields.
    return CIcon{.name = QStringLiteral("input"),
                 .id = 2,
                 .hidden = true,
                 .firstGlyph = IconGlyph{QStringLiteral("input"), false},
                 .secondGlyph = IconGlyph{QStringLiteral("input"), true}};
}

CIcon CIcon::unknown() {
    return CIcon{.name = QStringLiteral("unknown"),
                 .id = 202,
                 .hidden = true,
                 .firstGlyph = IconGlyph{QStringLiteral("help"), false},
                 .secondGlyph = IconGlyph{QStringLiteral("help"), true}};
}

// Must hash the id alone, as operator== compares nothing else and equal icons need equal hashes.
size_t qHash(const CIcon& icon, size_t seed) { return qHash(icon.id, seed); }

std::optional<CIcon> readIcon(const Json& map, std::string_view key) {
    const std::optional<qint64> id = readInt(map, key);
    if (!id) return std::nullopt;
    // A number without a row still gives an icon, the unknown one; an empty result therefore means
    // that the record held no number.
    return CIcon::fromInt(*id);
}
