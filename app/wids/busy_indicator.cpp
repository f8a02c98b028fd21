/*
 * Draws a three-quarter ring whose start angle an endless animation advances; showing the widget
 * starts the animation and hiding it stops it, so a hidden indicator asks for no repaints.
 */
#include "wids/busy_indicator.h"

#include <QPainter>
#include <QPen>
#include <QVariantAnimation>

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), spin_(new QVariantAnimation(this)) {
    setFixedSize(sizeHint());
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1100);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        angle_ = value.toReal();
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = 4;
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    painter.setPen(QPen(kColor, stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the minus sign turns
    // the ring clockwise: 90 degrees gives a start of -1440.
    painter.drawArc(box, int(-angle_ * 16), 270 * 16);
}

void BusyIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    spin_->start();
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    spin_->stop();
    QWidget::hideEvent(event);
}
