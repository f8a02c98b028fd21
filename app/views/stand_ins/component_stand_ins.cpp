/*
 * Computes a tank's fill from a distance reading and paints it as a gauge. getQELvosorPercent
 * yields a percentage or none, the same form WaterLevelGauge takes. The gauge keeps its level for
 * life and reads the theme's colours on each paint, so a theme change needs only a repaint.
 */
#include "views/stand_ins/component_stand_ins.h"

#include "platform/navigator.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

void ComponentScreens::openQELvoSettingsV(const ModuleVM& module, qint64 sensorId) {
    Q_UNUSED(module);
    Q_UNUSED(sensorId);
    Navigator::pushNamed(QStringLiteral("QELvoSettingsV"));
}

std::optional<double> ModuleQELvo::getQELvosorPercent(const ModuleSensorV0& sensor) {
    // Equal limits would make the division below a division by zero.
    if (!sensor.min || !sensor.max || *sensor.min == *sensor.max) return std::nullopt;
    if (!sensor.value || !std::isfinite(*sensor.value)) return std::nullopt;  // no reading: no level, rather than an empty tank
    // The reading is a distance, so `min` means full and `max` means empty. With limits 20 and
    // 120, a reading of 45 gives (120 - 45) / 100 = 0.75. The formula also holds when the limits
    // are swapped, but std::clamp needs them in order.
    const double full = *sensor.min;
    const double empty = *sensor.max;
    const double low = std::min(full, empty);
    const double high = std::max(full, empty);
    const double distance = std::clamp(*sensor.value, low, high);
    const QELvoType shape = sensor.shape.value_or(QELvoType::NA);
    const double ratio = (empty - distance) / (empty - full);
    switch (shape.value()) {
    case QELvoType::NA:
    case QELvoType::CUBIC:
    case QELvoType::CYL_VER:
        return ratio * 100;
    case QELvoType::CYL_HOR: {
        // Area of a circle segment at height `ratio`, as a share of the whole circle. The clamped
        // reading keeps the ratio within 0 to 1, so acos gets a valid argument. A ratio of 0.75
        // gives theta of about 2.094 and a fill of about 80.5 %, while 0.5 gives 50 %.
        const double theta = std::acos(1 - 2 * ratio);
        return (2 * theta - std::sin(2 * theta)) * 0.5 / 3.1415 * 100;
    }
    }
    return std::nullopt;
}

WaterLevelGauge::WaterLevelGauge(std::optional<double> percent, int width, int height, double lowMark, bool animate, QWidget* parent)
    : QWidget(parent), percent_(percent), lowMark_(lowMark) {
    Q_UNUSED(animate);
    setObjectName(QStringLiteral("waterLevelGauge"));
    setFixedSize(width, height);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
}

void WaterLevelGauge::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tank = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPainterPath outline;
    outline.addRoundedRect(tank, 12, 12);
    painter.fillPath(outline, s[ColorRole::surfaceContainerHighest]);
    if (percent_) {
        const double level = std::clamp(*percent_, 0.0, 100.0);
        QRectF water = tank;
        // Moving only the top edge keeps the water on the tank's floor: at 25 % of a 200 px tank
        // it starts 50 px above the bottom.
        water.setTop(tank.bottom() - tank.height() * level / 100);
        QPainterPath fill;
        fill.addRect(water);
        // Intersecting with the outline keeps the water inside the rounded corners.
        painter.fillPath(outline.intersected(fill), level <= lowMark_ ? s[ColorRole::error] : s[ColorRole::primary]);
    }
    const double markY = tank.bottom() - tank.height() * lowMark_ / 100;
    painter.setPen(QPen(withOpacity(s[ColorRole::outline], 0.7), 1, Qt::DashLine));
    painter.drawLine(QPointF(tank.left() + 4, markY), QPointF(tank.right() - 4, markY));
    // The outline is drawn last, so the fill cannot cover its inner edge.
    painter.setPen(QPen(s[ColorRole::outline], 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}
