#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <string_view>

// A symbol of the icon font drawn where an entry has no image: the symbol's name and its look.
struct IconGlyph {
    QString symbol;  // "help", "input"
    bool filled = false;

    bool operator==(const IconGlyph&) const = default;
};

// An entry of the icon catalogue: the number that output and input records store under "ic", a
// name and two looks, the first for on and the second for off. Entries are constants; an entry is
// identified by its id alone (names repeat).
struct CIcon {
    std::optional<QString> firstAsset;   // "assets/icon/30_lamp_1.svg"
    std::optional<QString> secondAsset;  // "assets/icon/30_lamp_2.svg"
    QString name;
    int id = 0;
    bool hidden = false;  // never offered by the icon chooser
    std::optional<IconGlyph> firstGlyph;
    std::optional<IconGlyph> secondGlyph;

    // The catalogue, in its order (51 entries).
    static QList<CIcon> values();
    // The icons offered for outputs and for inputs, in their order.
    static QList<CIcon> douts();
    static QList<CIcon> dins();
    // The catalogue entry with that id; the fallback "unknown" (202) for any other id, 1 and 2 among them.
    static CIcon fromInt(qint64 id);

    // Entries outside the catalogue.
    static CIcon toggle1();   // 1
    static CIcon input();     // 2
    static CIcon unknown();   // 202, the fallback

    // Whether the catalogue has this icon's id, so that a module may be sent it: the symbols the app
    // shows for a toggle or an input without an icon (1, 2) are not, and would come back as unknown.
    bool inCatalogue() const;
    bool operator==(const CIcon& other) const { return id == other.id; }
};

size_t qHash(const CIcon& icon, size_t seed = 0);

// The icon of a record's "ic": none for absent or null; otherwise an integer (else FormatError naming
// the key) looked up with CIcon::fromInt.
std::optional<CIcon> readIcon(const Json& map, std::string_view key = "ic");
