/*
 * Measures long wrapped text as rarely as possible. Layouts ask the label for its hints and for
 * heights at given widths; heights are remembered per width, and from kLong characters on the
 * hints come from font metrics instead of a text layout. The remembered heights hold for one text,
 * font and style, so a change to one of these empties them.
 */
#include "wids/long_text_label.h"

#include "wids/plain_label.h"

#include <QEvent>

#include <algorithm>

namespace detail_long_text_label {
// Widths asked about are kept up to this many; then the list starts anew.
constexpr qsizetype kKeptHeights = 16;
}  // namespace detail_long_text_label

QLabel* longPlainLabel(const QString& text, int pixelSize, int preferredWidth, QFont::Weight weight, std::optional<ColorRole> colour,
                       QWidget* parent) {
    return stylePlainLabel(new LongTextLabel(QString(), preferredWidth, parent), text, pixelSize, weight, colour, true);
}

QLabel* stylePlainLabel(QLabel* label, const QString& text, int pixelSize, QFont::Weight weight, std::optional<ColorRole> colour, bool wrap) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(wrap);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    // Without a colour the label keeps the one it has.
    if (colour) setPlainLabelColour(label, *colour);
    return label;
}

LongTextLabel::LongTextLabel(const QString& text, int preferredWidth, QWidget* parent)
    : QLabel(parent), preferredWidth_(std::max(1, preferredWidth)) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

int LongTextLabel::heightForWidth(int width) const {
    // setText is not ours to follow: the heights kept are of the text they were measured for.
    if (text() != measured_) {
        heights_.clear();
        measured_ = text();
    }
    const auto known = heights_.constFind(width);
    if (known != heights_.cend()) return *known;
    // With 16 widths kept, a new one empties the list and becomes its first entry, so the list
    // stays bounded while a window is being resized.
    if (heights_.size() >= detail_long_text_label::kKeptHeights) heights_.clear();
    const int height = QLabel::heightForWidth(width);
    heights_.insert(width, height);
    return height;
}

QSize LongTextLabel::sizeHint() const {
    if (!isLong()) return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    // With characters averaging 7 pixels and no margins, 80 of them take 560; a preferredWidth of
    // 400 then wins. The height is measured for that same width, so the two agree.
    const int width = std::min(preferredWidth_, fontMetrics().averageCharWidth() * 80 + margins.left() + margins.right());
    return {width, heightForWidth(width)};
}

QSize LongTextLabel::minimumSizeHint() const {
    if (!isLong()) return QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * 8 + margins.left() + margins.right(),
            fontMetrics().lineSpacing() + margins.top() + margins.bottom()};
}

void LongTextLabel::changeEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    // Emptied before the base class reacts, so a height asked for from there on is measured anew.
    if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::ContentsRectChange) heights_.clear();
    QLabel::changeEvent(event);
}
