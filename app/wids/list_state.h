#pragma once

// The middle of a list page while it has no rows to show (loading, a list not read, an empty list):
// a column on its own box with room above the parts and twice as much below, every part centred.
//
//     auto* box = new QWidget;
//     ListStateColumn state(box);
//     state.badge(QStringLiteral("bolt"), ColorRole::primary, 38);
//     state.line(tr("No automations yet"), TextStyles::titleLarge, QFont::Bold, std::nullopt);
//     state.centred(button);
//     state.finish();

#include "theme/color_scheme.h"

#include <QFont>
#include <QString>

#include <optional>

class QLabel;
class QVBoxLayout;
class QWidget;

// An icon of `iconSize` in a circle `size` across, tinted with the icon's own colour: the mark above a
// list's state or at the head of a card.
QLabel* tintedBadge(const QString& icon, ColorRole role, int size, int iconSize, QWidget* parent);

class ListStateColumn {
public:
    explicit ListStateColumn(QWidget* box);

    // A tinted badge 76 across.
    QLabel* badge(const QString& icon, ColorRole role, int iconSize);
    // A centred line of plain text, word-wrapped.
    QLabel* line(const QString& text, int pixelSize, QFont::Weight weight, std::optional<ColorRole> colour, const QString& objectName = QString());
    // `widget` centred across the column.
    void centred(QWidget* widget);
    // The room below, once every part is in.
    void finish();

private:
    QWidget* box_;
    QVBoxLayout* column_;
};
