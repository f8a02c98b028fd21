#pragma once

// Draws entries of the icon catalogue: an entry's image (or its glyph) for its on or off look, at a
// size, in its own colours or as a one-colour silhouette.

#include "models/c_icon.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

// How to draw an entry. Width is `width`, else `size`, else 24; height likewise with `height`; a
// glyph is drawn at `size` (24 when none).
struct IconLook {
    std::optional<QColor> color;  // none: the image keeps its own colours
    bool firstIndex = true;       // the first (on) look; false: the second (off) look
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> size;
};

// An entry drawn: the image (logical size = what was asked for) and the label that names it to
// assistive technology.
struct IconDrawing {
    QPixmap pixmap;
    QString label;
};

class IconService {
public:
    // The entry drawn for a screen with `devicePixelRatio` (the application's when none).
    static IconDrawing draw(const CIcon& entry, const IconLook& look = {}, std::optional<qreal> devicePixelRatio = std::nullopt);
    // The entry as a label of its drawing's size, its accessible name the drawing's label.
    static QLabel* getIcon(const CIcon& entry, const IconLook& look = {}, QWidget* parent = nullptr);

    // The resource that holds the image of an asset path ("assets/icon/30_lamp_1.svg").
    static QString resourcePath(const QString& assetPath);
};
