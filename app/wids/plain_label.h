#pragma once

// A label of plain text in a size, weight and scheme colour: the texts of dialogs and form parts,
// which may come from a module, the cloud or the user, are never read as markup.

#include "theme/color_scheme.h"

#include <QFont>
#include <QLabel>
#include <QString>

#include <optional>

// `colour` none: the palette's text colour. Word-wrapped unless `wrap` is false.
QLabel* plainLabel(const QString& text, int pixelSize, QFont::Weight weight = QFont::Normal, std::optional<ColorRole> colour = std::nullopt,
                   bool wrap = true, QWidget* parent = nullptr);
// Gives a label made above a new scheme colour, for a label updated in place.
void setPlainLabelColour(QLabel* label, ColorRole colour);
