#include "wids/plain_label.h"

#include "theme/app_theme.h"

QLabel* plainLabel(const QString& text, int pixelSize, QFont::Weight weight, std::optional<ColorRole> colour, bool wrap, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(wrap);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    if (colour) setPlainLabelColour(label, *colour);
    return label;
}

void setPlainLabelColour(QLabel* label, ColorRole colour) {
    QPalette p = label->palette();
    if (p.color(QPalette::WindowText) == AppTheme::current()[colour]) return;
    p.setColor(QPalette::WindowText, AppTheme::current()[colour]);
    label->setPalette(p);
}
