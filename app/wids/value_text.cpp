/*
 * Places labels at the start edge of the reading direction and builds the icon, label and value
 * row on top of that. Ordinary labels share one event filter that re-aligns them when their layout
 * direction changes. A ValueText fixes its own direction to left to right, so its side has to come
 * from outside: from the application when it is built, and from InfoRow when the row's direction
 * changes.
 */
#include "wids/value_text.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>

namespace detail_value_text {

// Re-aligns the labels it watches when their layout direction changes.
class StartAligner : public QObject {
public:
    // The cast holds because alignToStart installs this filter on labels only. Returning false
    // lets the label handle the event as well.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutDirectionChange) apply(static_cast<QLabel*>(watched));
        return false;
    }
    // AlignAbsolute stops Qt from swapping left and right for right-to-left text, so the side
    // chosen here is the side seen. The vertical part is read back from the label and kept.
    static void apply(QLabel* label) {
        const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
        label->setAlignment(vertical | Qt::AlignAbsolute | (label->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    }
};

}  // namespace detail_value_text

void alignToStart(QLabel* label, Qt::Alignment vertical) {
    static auto* aligner = new detail_value_text::StartAligner;  // lives until the process ends
    // This has to come before apply, which takes the vertical alignment from the label.
    label->setAlignment(vertical);
    detail_value_text::StartAligner::apply(label);
    label->installEventFilter(aligner);
}

ValueText::ValueText(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Left to right whatever the language: the text starts at the start edge of its row, though.
    setLayoutDirection(Qt::LeftToRight);
    setText(text);
    // The label's own layoutDirection() is left to right by now, so the side is taken from the
    // application's direction.
    setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    setObjectName(QStringLiteral("valueText"));
}

InfoRow::InfoRow(const QString& icon, const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), icon_(icon), iconLabel_(new QLabel(this)), label_(new QLabel(this)), value_(new ValueText(value, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    iconLabel_->setFixedSize(16, 16);
    row->addWidget(iconLabel_);
    row->addSpacing(8);
    label_->setTextFormat(Qt::PlainText);
    setLabel(label);
    QFont labelFont = label_->font();
    labelFont.setPixelSize(12);
    labelFont.setWeight(QFont::DemiBold);
    label_->setFont(labelFont);
    QFont valueFont = value_->font();
    valueFont.setPixelSize(12);
    value_->setFont(valueFont);
    value_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    alignToStart(label_);
    row->addWidget(label_);
    row->addSpacing(2);  // the blank after the colon, on the correct side in both directions
    row->addWidget(value_, 1);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &InfoRow::restyle);
    restyle();
}

QString InfoRow::labelText() const { return label_->text(); }
void InfoRow::setLabel(const QString& label) { label_->setText(label + QStringLiteral(": ")); }
QString InfoRow::valueText() const { return value_->text(); }

// The icon is a finished picture with the theme colour already in it, so it has to be made again
// at each theme change; the constructor calls this once for the first picture.
void InfoRow::restyle() {
    iconLabel_->setPixmap(AppIcons::pixmap(icon_, withOpacity(AppTheme::current()[ColorRole::primary], 0.7), 16, 2.0));
}

void InfoRow::changeEvent(QEvent* event) {
    // The value has an explicit direction and so does not inherit the row's; without this step it
    // would stay on the old side.
    if (event->type() == QEvent::LayoutDirectionChange)
        value_->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    QWidget::changeEvent(event);
}

SectionTitle::SectionTitle(const QString& text, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("sectionTitle"));
    setTextFormat(Qt::PlainText);
    setText(text);
    QFont font = this->font();
    font.setPixelSize(TextStyles::titleMedium);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    setContentsMargins(4, 8, 4, 4);
    alignToStart(this);
}
