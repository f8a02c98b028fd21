/*
 * Puts a title and a trailing control in one row and fits the side padding to the reading
 * direction. The row's own padding wins, then the section's, then the default; it is applied again
 * when the section's value or the direction changes. Mouse presses and releases that reach the row
 * end there.
 */
#include "wids/w_tile.h"

#include "theme/app_theme.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

Wtile::Wtile(QWidget* title, QWidget* trailing, std::optional<QMargins> contentPadding, QWidget* parent)
    : QWidget(parent), title_(title), trailing_(trailing), ownPadding_(contentPadding), row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("wtile"));
    setMinimumHeight(56);
    row_->setSpacing(12);
    // Without a title the empty stretch takes its place, so the control still sits at the end.
    if (title) row_->addWidget(title, 1);
    else row_->addStretch(1);
    if (trailing) row_->addWidget(trailing, 0, Qt::AlignVCenter);
    applyPadding();
}

Wtile::Wtile(const QString& title, QWidget* trailing, std::optional<QMargins> contentPadding, QWidget* parent)
    : Wtile(textTitle(title), trailing, contentPadding, parent) {}

QWidget* Wtile::textTitle(const QString& text) {
    QLabel* label = plainLabel(text, TextStyles::bodyMedium + 1);
    label->setObjectName(QStringLiteral("wtileTitle"));
    alignToStart(label);
    return label;
}

QMargins Wtile::contentPadding() const {
    if (ownPadding_) return *ownPadding_;
    return sectionPadding_.value_or(defaultPadding());
}

void Wtile::setSectionPadding(std::optional<QMargins> padding) {
    sectionPadding_ = padding;
    applyPadding();
}

void Wtile::applyPadding() {
    // Padding is start and end; layout margins are left and right.
    const QMargins p = contentPadding();
    // The layout mirrors its items but not its margins: 16 at the start and 12 at the end become
    // left 12, right 16 in a right-to-left layout.
    row_->setContentsMargins(layoutDirection() == Qt::RightToLeft ? QMargins(p.right(), p.top(), p.left(), p.bottom()) : p);
}

void Wtile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) applyPadding();
    QWidget::changeEvent(event);
}

// The row takes taps so nothing beneath reacts, and does nothing with them.
void Wtile::mousePressEvent(QMouseEvent* event) { event->accept(); }
void Wtile::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
