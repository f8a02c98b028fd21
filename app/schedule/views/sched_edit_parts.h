#pragma once

// The small pieces the schedule editors are drawn from: section labels in capitals, symbols, framed
// boxes, tappable row cards with a chevron toward the reading direction, the tinted hint box, time
// pills, the add buttons under lists and the muted line of an empty box.

#include "theme/color_scheme.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class AppButton;
class AppCard;
class QLabel;
class QWidget;

namespace SchedEditParts {

// The label in capitals: small bold letters, wide letter spacing, muted colour.
QLabel* sectionLabel(const QString& text);
// The symbol `icon` in `colour`, `size` px.
QLabel* symbol(const QString& icon, const QColor& colour, int size);
// The symbol in a circle tinted with `colour`.
QWidget* tintedSymbol(const QString& icon, const QColor& colour, int diameter = 40, int size = 22);
// A framed box (outline, rounded corners) around `content`; `outline` replaces the theme's.
QWidget* framed(QWidget* content, std::optional<QColor> outline = std::nullopt);
// The chevron toward the end of the line: left in a right-to-left layout, right otherwise. Named
// "chevron"; pointChevron turns it again after the reading direction changed.
QLabel* chevron();
void pointChevron(QLabel* chevron);
// A tappable card: `leading`, the title with an optional subtitle, `trailing` (may be null) and the
// chevron. `objectName` names the card; `outline` draws its border.
AppCard* rowCard(QWidget* leading, const QString& title, const std::optional<QString>& subtitle, QWidget* trailing,
                 std::function<void()> onTap, const QString& objectName, std::optional<QColor> outline = std::nullopt);
// A box tinted with `colour` holding a warning symbol and `text` in that colour.
QWidget* hint(const QString& text, const QColor& colour, const QString& objectName);
// A pill button (clock symbol, the text in bold figures) with a small remove mark.
QWidget* timePill(const QString& text, const QString& objectName, std::function<void()> onTap, std::function<void()> onRemove);
// The secondary "add" button under a list.
AppButton* addRowButton(const QString& label, const QString& objectName, std::function<void()> onPress);
// A muted line in an empty box.
QLabel* muted(const QString& text, const QString& objectName);

}  // namespace SchedEditParts
