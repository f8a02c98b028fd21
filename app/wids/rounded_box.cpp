/*
 * Paints a rounded rectangle whose fill and edge come from functions asked for a colour at each
 * paint; an empty function leaves its part out.
 */
#include "wids/rounded_box.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

RoundedBox::RoundedBox(qreal radius, Colour fill, Colour edge, QWidget* parent)
    : QWidget(parent), radius_(radius), fill_(std::move(fill)), edge_(std::move(edge)) {}

RoundedBox::Colour RoundedBox::role(ColorRole role, double opacity) {
    // Captures the role, not a colour, so the scheme passed at paint time decides; at opacity 1
    // the role's colour is used unchanged.
    return [role, opacity](const ColorScheme& s) { return opacity < 1.0 ? withOpacity(s[role], opacity) : s[role]; };
}

void RoundedBox::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // An edge is drawn on the half-pixel grid, so that the line stays inside the box.
    path.addRoundedRect(edge_ ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect()), radius_, radius_);
    if (fill_) painter.fillPath(path, fill_(s));
    if (edge_) {
        painter.setPen(QPen(edge_(s), 1));
        painter.drawPath(path);
    }
}
