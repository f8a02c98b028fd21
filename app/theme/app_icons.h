#pragma once

// The Material Symbols the app bundles (assets/icons/symbols.txt), drawn in any colour.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace AppIcons {

// The symbol `name` ("info", "lock-fill") as a square of `size` logical pixels in `color`, sharp on
// a screen with `devicePixelRatio`. An empty name gives the question mark ("help"); another name
// that is not bundled gives an empty pixmap.
QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 1.0);
QIcon icon(const QString& name, const QColor& color, int size = 24);

}  // namespace AppIcons
