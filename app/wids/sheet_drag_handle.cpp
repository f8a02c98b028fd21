/*
 * Paints a small centred bar in a strip of fixed height, with its colour read from the theme at
 * each paint.
 */
#include "wids/sheet_drag_handle.h"

#include "theme/app_theme.h"

#include <QPainter>

SheetDragHandle::SheetDragHandle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sheetDragHandle"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SheetDragHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(AppTheme::current()[ColorRole::onSurfaceVariant], 0.4));
    // (20 - 4) / 2 leaves 8 above and below the bar; a radius of half its height makes the ends
    // round.
    const qreal top = (kHeight - kBarHeight) / 2.0;
    painter.drawRoundedRect(QRectF((width() - kBarWidth) / 2.0, top, kBarWidth, kBarHeight), kBarHeight / 2.0, kBarHeight / 2.0);
}
