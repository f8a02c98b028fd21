/*
 * Builds the column that stands in for an empty list: the constructor opens it with a stretch,
 * each part is then appended beneath the last, and finish() closes it with a second stretch. The
 * box must come without a layout of its own.
 */
#include "wids/list_state.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

QLabel* tintedBadge(const QString& icon, ColorRole role, int size, int iconSize, QWidget* parent) {
    auto* label = new QLabel(parent);
    const QColor tone = AppTheme::current()[role];
    label->setPixmap(AppIcons::pixmap(icon, tone, iconSize, parent ? parent->devicePixelRatioF() : 1.0));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(size, size);
    // Half the size as radius makes the square a circle: 76 across gives 38. The fill is the
    // icon's tone at 12% opacity, written with its alpha.
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(withOpacity(tone, 0.12).name(QColor::HexArgb)).arg(size / 2));
    return label;
}

ListStateColumn::ListStateColumn(QWidget* box) : box_(box), column_(new QVBoxLayout(box)) {
    column_->setContentsMargins(24, 48, 24, 24);
    column_->setSpacing(12);
    column_->addStretch(1);
}

QLabel* ListStateColumn::badge(const QString& icon, ColorRole role, int iconSize) {
    QLabel* label = tintedBadge(icon, role, 76, iconSize, box_);
    column_->addWidget(label, 0, Qt::AlignHCenter);
    return label;
}

QLabel* ListStateColumn::line(const QString& text, int pixelSize, QFont::Weight weight, std::optional<ColorRole> colour, const QString& objectName) {
    QLabel* label = plainLabel(text, pixelSize, weight, colour, true, box_);
    if (!objectName.isEmpty()) label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    column_->addWidget(label);
    return label;
}

void ListStateColumn::centred(QWidget* widget) { column_->addWidget(widget, 0, Qt::AlignHCenter); }

// Spare height splits 1 to 2 with the opening stretch: 300 pixels give 100 above, 200 below. A
// part added later would land under this stretch.
void ListStateColumn::finish() { column_->addStretch(2); }
