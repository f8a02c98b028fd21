#include "wids/elided_label.h"

#include "theme/app_theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

ElidedLabel::ElidedLabel(const QString& text, int pixelSize, QFont::Weight weight, std::optional<ColorRole> colour, bool leftToRight,
                         QWidget* parent)
    : QWidget(parent), colour_(colour), leftToRight_(leftToRight) {
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    setFont(f);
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

bool ElidedLabel::isElided() const { return fontMetrics().horizontalAdvance(text_) > width(); }

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(text_) + 1, metrics.height()};
}

QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(colour());
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, width());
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
    setToolTip(isElided() ? text_.toHtmlEscaped() : QString());
    QWidget::resizeEvent(event);
}

void ElidedLabel::refresh() {
    setToolTip(isElided() ? text_.toHtmlEscaped() : QString());
    updateGeometry();
    update();
}
