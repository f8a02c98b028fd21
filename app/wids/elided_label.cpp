/*
 * Paints text cut with an ellipsis, on one line or wrapped over several. shownLines() is the
 * common source for wrapped text: painting, the height for a width and the test for a cut all use
 * it, so they agree. Changes that affect measurement end in refresh(), which renews tooltip,
 * layout and painting, while colour and alignment changes just repaint.
 */
#include "wids/elided_label.h"

#include "theme/app_theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

ElidedLabel::ElidedLabel(const QString& text, int pixelSize, QFont::Weight weight, std::optional<ColorRole> colour, bool leftToRight,
                         QWidget* parent)
    : QWidget(parent), colour_(colour), leftToRight_(leftToRight) {
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    setFont(f);
    // Set on the widget itself, so a right-to-left parent does not pass its direction down.
    if (leftToRight_) setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
    setText(text);
}

void ElidedLabel::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    refresh();
}

void ElidedLabel::setColour(std::optional<ColorRole> colour) {
    colour_ = colour;
    update();
}

void ElidedLabel::setCustomColour(std::optional<QColor> colour) {
    custom_ = colour;
    update();
}

// The custom colour wins, then the role, then the palette. The role is looked up at each call, so
// the repaint on a theme change picks up the new colour.
QColor ElidedLabel::colour() const {
    if (custom_) return *custom_;
    return colour_ ? AppTheme::current()[*colour_] : palette().color(QPalette::WindowText);
}

void ElidedLabel::setWeight(QFont::Weight weight) {
    QFont f = font();
    f.setWeight(weight);
    setFont(f);
    refresh();
}

void ElidedLabel::setPixelSize(int pixelSize) {
    QFont f = font();
    f.setPixelSize(pixelSize);
    setFont(f);
    refresh();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

// Worked out afresh from the current width. Wrapped text counts as cut when its last line ends in
// an ellipsis that the text itself does not end in.
bool ElidedLabel::isElided() const {
    if (maxLines_ <= 1) return fontMetrics().horizontalAdvance(text_) > width();
    const QStringList lines = shownLines(width());
    return !lines.isEmpty() && lines.last().endsWith(QChar(0x2026)) && !text_.endsWith(QChar(0x2026));
}

void ElidedLabel::setMaxLines(int lines) {
    maxLines_ = std::max(1, lines);
    QSizePolicy policy = sizePolicy();
    // Keeps the size policy in step with hasHeightForWidth(); counts below 1 were raised to 1
    // above.
    policy.setHeightForWidth(maxLines_ > 1);
    setSizePolicy(policy);
    refresh();
}

QStringList ElidedLabel::shownLines(int width) const {
    const QFontMetrics metrics = fontMetrics();
    if (maxLines_ <= 1 || width <= 0) return {metrics.elidedText(text_, Qt::ElideRight, std::max(0, width))};
    QStringList lines;
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(leftToRight_ ? Qt::LeftToRight : layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    for (int i = 0; i < maxLines_; ++i) {
        QTextLine line = layout.createLine();
        // The text ran out before the allowed number of lines, so fewer are returned.
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (i == maxLines_ - 1) {
            // The last line takes the rest of the text, cut with an ellipsis when it does not fit.
            lines.append(metrics.elidedText(text_.mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        // Trimming drops the space left at the wrap point. With two lines allowed and text that
        // needs three, the first pass takes this path and the second takes everything from the
        // second line's start.
        lines.append(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // The result has at least one line, so heightForWidth() does not fall to zero.
    if (lines.isEmpty()) lines.append(QString());
    return lines;
}

int ElidedLabel::heightForWidth(int width) const {
    if (maxLines_ <= 1) return fontMetrics().height();
    return int(shownLines(width).size()) * fontMetrics().lineSpacing();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // The full text on a single line, even when wrapping is on, with a pixel to spare so that a
    // label given this width is not cut.
    return {metrics.horizontalAdvance(text_) + 1, metrics.height()};
}

// A minimum width of zero lets a layout squeeze the label, which then elides instead of widening
// the page.
QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(colour());
    if (maxLines_ > 1) {
        QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment_ | Qt::AlignTop));
        // The lines are already broken by shownLines(); wrapping again here could push text out of
        // its line's box.
        option.setWrapMode(QTextOption::NoWrap);
        if (leftToRight_) option.setTextDirection(Qt::LeftToRight);
        const int step = fontMetrics().lineSpacing();
        int top = 0;
        for (const QString& line : shownLines(width())) {
            painter.drawText(QRectF(0, top, width(), step), line, option);
            top += step;
        }
        return;
    }
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, width());
    // Turns the start edge into the right edge in a right-to-left layout.
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment_ | Qt::AlignVCenter));
    option.setWrapMode(QTextOption::NoWrap);
    // A value keeps its own order ("74.2 cm") inside a right-to-left page.
    if (leftToRight_) option.setTextDirection(Qt::LeftToRight);
    painter.drawText(QRectF(rect()), shown, option);
}

void ElidedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) refresh();
    QWidget::changeEvent(event);
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    // The width decides whether the text is cut, so the tooltip is renewed here. Escaping keeps
    // tags in the text from being read as rich text.
    setToolTip(isElided() ? text_.toHtmlEscaped() : QString());
    QWidget::resizeEvent(event);
}

void ElidedLabel::refresh() {
    setToolTip(isElided() ? text_.toHtmlEscaped() : QString());
    updateGeometry();
    update();
}
