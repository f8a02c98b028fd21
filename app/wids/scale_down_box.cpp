#include "wids/scale_down_box.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

ScaleDownBox::ScaleDownBox(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    // It takes its size hint where it can, and less when its row has no more room: never more.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (child_) {
        child_->setParent(this);
        child_->installEventFilter(this);
        child_->show();
    }
    refit();
}

void ScaleDownBox::setMaxWidth(int width) {
    if (width == maxWidth_) return;
    maxWidth_ = width;
    refit();
}

QSize ScaleDownBox::minimumSizeHint() const { return {0, hint_.height()}; }

QRect ScaleDownBox::drawnRect() const {
    const QSize drawn = scale_ < 1 ? QSize(qRound(natural_.width() * scale_), qRound(natural_.height() * scale_)) : natural_;
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - drawn.width();
    return {QPoint(x, (height() - drawn.height()) / 2), drawn};
}

void ScaleDownBox::refit() {
    QSize natural;
    if (child_) natural = child_->sizeHint().expandedTo(child_->minimumSize()).boundedTo(child_->maximumSize()).expandedTo(QSize(0, 0));
    QSize hint = natural;
    if (maxWidth_ >= 0 && natural.width() > maxWidth_) {
        const double scale = double(maxWidth_) / natural.width();
        hint = QSize(maxWidth_, int(std::ceil(natural.height() * scale - 1e-6)));
    }
    const bool resized = hint != hint_;
    natural_ = natural;
    hint_ = hint;
    fit();
    if (resized) updateGeometry();
}

void ScaleDownBox::fit() {
    // The scale that fits the child in the box as it is now (its hint, or less when squeezed).
    double scale = 1;
    if (natural_.width() > 0 && natural_.height() > 0)
        scale = std::clamp(std::min(double(width()) / natural_.width(), double(height()) / natural_.height()), 0.0, 1.0);
    scale_ = scale;
    if (child_) {
        // A scaled child stays laid out out of sight beside the box, kept up to date by the toolkit, and
        // paintEvent draws it; one at its own size is simply shown.
        child_->setGeometry(scale_ < 1 ? QRect(QPoint(width() + 1, 0), natural_) : drawnRect());
    }
    update();
}

bool ScaleDownBox::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutRequest:  // the child's size hint changed
        refit();
        return true;
    case QEvent::LayoutDirectionChange: fit(); break;
    default: break;
    }
    return QWidget::event(event);
}

bool ScaleDownBox::eventFilter(QObject* watched, QEvent* event) {
    // The child's own layout changed (a rebuilt row): a parked child tells the box nothing else.
    if (watched == child_ && event->type() == QEvent::LayoutRequest) refit();
    return QWidget::eventFilter(watched, event);
}

void ScaleDownBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

void ScaleDownBox::paintEvent(QPaintEvent*) {
    if (!child_ || scale_ >= 1 || natural_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRect at = drawnRect();
    painter.translate(at.topLeft());
    painter.scale(scale_, scale_);
    child_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}
