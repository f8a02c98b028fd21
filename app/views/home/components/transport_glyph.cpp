/*
 * Turns signal readings into levels and paints the symbol of a transport. The widget holds its
 * look as one plain value: setGlyph() replaces it and asks for a repaint only on a difference, and
 * paintEvent() lets that value draw itself. paint() scales the painter so that the drawing methods
 * can work in a grid of 16 by 16 units, with y pointing down. The kind is drawn first and the
 * fault mark goes over it.
 */
#include "views/home/components/transport_glyph.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// The paler amber goes on dark schemes and the deeper one on light, which keeps the contrast; the
// leading FF is full opacity.
QColor linkWarningColour(const ColorScheme& scheme) { return scheme.isDark() ? QColor::fromRgba(0xFFE3A544) : QColor::fromRgba(0xFF915C04); }

int wifiLevelFor(std::optional<qint64> rssi) {
    // A reading of 0 has to be caught first, as it would pass the test for -55 and light three
    // arcs.
    if (!rssi || *rssi == 0) return 0;
    // From the strongest down, the first test that holds decides: -60 fails -55, passes -67 and
    // gives 2.
    if (*rssi >= -55) return 3;
    if (*rssi >= -67) return 2;
    if (*rssi >= -78) return 1;
    return 0;
}

// There is no upper limit, so a value above 15 gives 4 as well, and a negative one passes no test
// and gives 0.
int cellularLevelFor(int csq) {
    if (csq >= 12) return 4;
    if (csq >= 8) return 3;
    if (csq >= 4) return 2;
    if (csq >= 1) return 1;
    return 0;
}

namespace detail_transport_glyph {

// Multiplies the colour's own alpha instead of replacing it: 0.5 with a factor of 0.24 becomes
// 0.12.
QColor faded(QColor colour, double factor) {
    colour.setAlphaF(float(colour.alphaF() * factor));
    return colour;
}

QPen strokePen(const QColor& colour, double width, double opacity = 1) {
    QPen pen(faded(colour, opacity), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void fillRounded(QPainter& painter, const QRectF& box, double radius, const QColor& colour) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, colour);
}

// Clears what lies under `path` (the glyph's own layer only).
void erase(QPainter& painter, const QPainterPath& path) {
    // Clear ignores the colour, and black only marks the covered shape. The old mode must come
    // back, or the next strokes would erase too.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(path, Qt::black);
    painter.setCompositionMode(mode);
}

// Leaves its own pen on the painter, so set a new one before drawing on.
void eraseLine(QPainter& painter, QPointF a, QPointF b, double width) {
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(strokePen(Qt::black, width));
    painter.drawLine(a, b);
    painter.setCompositionMode(mode);
}

// An arc around `centre` from `start` degrees sweeping `sweep`, both clockwise from +x in the
// y-down grid (Qt counts counter-clockwise, hence the signs).
QPainterPath arc(QPointF centre, double radius, double start, double sweep) {
    // The Wi-Fi arcs pass -142 and 104: Qt gets 142 and -104, and the arc runs from the upper left
    // over the top to 38 degrees at the upper right.
    QPainterPath path;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    path.arcMoveTo(box, -start);
    path.arcTo(box, -start, -sweep);
    return path;
}

}  // namespace detail_transport_glyph

using namespace detail_transport_glyph;

void _TransportGlyphPainter::paint(QPainter& painter, const QRectF& area) const {
    // The glyph is a square on the shorter side, centred in the area: in 24 by 16 it is 16 wide
    // and starts at x 4. An empty area draws nothing.
    const double side = std::min(area.width(), area.height());
    if (side <= 0) return;
    const double unit = side / 16;
    const QPointF origin(area.center().x() - side / 2, area.center().y() - side / 2);
    // Glyphs that erase are drawn on a layer of their own, so erasing leaves the background showing.
    if (fault != GlyphFault::none || kind == _GlyphKind::ethernet) {
        // The layer has as many pixels as the screen uses, which keeps the glyph sharp: a side of
        // 15 at a ratio of 1.5 needs 22.5, rounded up to 23. With the ratio set on the image, the
        // scale below still counts in logical units.
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        QImage layer(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        QPainter inner(&layer);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.scale(unit, unit);
        // The fault must come second, since it erases part of the finished glyph and draws its
        // mark in the gap.
        paintKind(inner);
        _paintFault(inner);
        inner.end();
        painter.drawImage(QRectF(origin, QSizeF(side, side)), layer);
        return;
    }
    // Only a glyph without a fault gets here, so there is no overlay to draw. Save and restore
    // keep the shift, the scale and the pens from the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    painter.scale(unit, unit);
    paintKind(painter);
    painter.restore();
}

// The comparison is the defaulted one, so a field added to the struct takes part without a change
// here.
bool _TransportGlyphPainter::shouldRepaint(const _TransportGlyphPainter& old) const { return !(*this == old); }

void _TransportGlyphPainter::paintKind(QPainter& painter) const {
    switch (kind) {
    case _GlyphKind::wifi: return _paintArcs(painter);
    case _GlyphKind::accessPoint: return _paintAccessPoint(painter);
    case _GlyphKind::cellular: return _paintBars(painter);
    case _GlyphKind::ethernet: return _paintPlug(painter);
    case _GlyphKind::cloud: return _paintCloud(painter);
    case _GlyphKind::localPeers: return _paintPeers(painter);
    }
}

void _TransportGlyphPainter::_paintArcs(QPainter& painter) const {
    const QPointF centre(8, 13);
    QPainterPath dot;
    dot.addEllipse(centre, 1.35, 1.35);
    // The dot follows `active` alone: an active link at level 0 is a full dot under three faint
    // arcs.
    painter.fillPath(dot, faded(colour, active ? 1 : 0.24));
    painter.setBrush(Qt::NoBrush);
    const double radii[] = {3.7, 6.9, 10.4};
    for (int i = 0; i < 3; ++i) {
        // Arcs light from the inside out: level 2 gives thick strokes at radii 3.7 and 6.9 and
        // leaves 10.4 thin and faint. An inactive glyph lights none, whatever its level.
        const bool lit = active && i < level;
        painter.setPen(lit ? strokePen(colour, 1.9) : strokePen(colour, 1.1, 0.24));
        painter.drawPath(arc(centre, radii[i], -142, 104));
    }
}

void _TransportGlyphPainter::_paintAccessPoint(QPainter& painter) const {
    fillRounded(painter, QRectF(QPointF(5.6, 8.9), QPointF(10.4, 13.2)), 1.1, colour);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(strokePen(colour, 1.5));
    const QPointF centre(8, 11.05);
    // Two arcs on each side of the box, from -22 to 22 degrees on the right and from 158 to 202 on
    // the left. Level and `active` play no part here.
    for (const double radius : {4.6, 6.4}) {
        painter.drawPath(arc(centre, radius, -22, 44));
        painter.drawPath(arc(centre, radius, 158, 44));
    }
}

void _TransportGlyphPainter::_paintBars(QPainter& painter) const {
    const double heights[] = {4.0, 6.4, 8.8, 11.3};
    for (int i = 0; i < 4; ++i) {
        // Bars 2.6 wide at steps of 3.8 leave gaps of 1.2; the last runs from 12.4 to 15. Each top
        // is 14 minus the height, so all stand on one base line.
        const double left = 1 + 3.8 * i;
        fillRounded(painter, QRectF(left, 14 - heights[i], 2.6, heights[i]), 0.6, faded(colour, active && i < level ? 1 : 0.24));
    }
}

void _TransportGlyphPainter::_paintPlug(QPainter& painter) const {
    fillRounded(painter, QRectF(QPointF(6.6, 2.2), QPointF(9.4, 4.4)), 0.6, colour);
    fillRounded(painter, QRectF(QPointF(3.4, 4.2), QPointF(12.6, 11.6)), 1.1, colour);
    fillRounded(painter, QRectF(QPointF(7.3, 11.6), QPointF(8.7, 14.0)), 0.5, colour);
    // The three contacts are cut out of the body down to its lower edge at 11.6, which is why this
    // kind needs a layer even without a fault.
    for (const double x : {5.3, 7.45, 9.6}) {
        QPainterPath slot;
        slot.addRoundedRect(QRectF(x, 8.6, 1.1, 3.0), 0.25, 0.25);
        erase(painter, slot);
    }
}

void _TransportGlyphPainter::_paintCloud(QPainter& painter) const {
    QPainterPath path(QPointF(3.4, 13));
    path.cubicTo(QPointF(2.05, 13), QPointF(1, 11.95), QPointF(1, 10.6));
    path.cubicTo(QPointF(1, 9.35), QPointF(1.9, 8.3), QPointF(3.2, 8.05));
    path.cubicTo(QPointF(3.75, 6.35), QPointF(5.25, 5.3), QPointF(7.05, 5.5));
    path.cubicTo(QPointF(8.55, 3.75), QPointF(11.45, 4.45), QPointF(11.9, 7.05));
    path.cubicTo(QPointF(13.65, 7.25), QPointF(15, 8.55), QPointF(15, 10.2));
    path.cubicTo(QPointF(15, 11.8), QPointF(13.7, 13), QPointF(12.05, 13));
    // Closing the path draws the flat base from (12.05, 13) back to the start.
    path.closeSubpath();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(active ? strokePen(colour, 1.45) : strokePen(colour, 1.1, 0.24));
    painter.drawPath(path);
}

void _TransportGlyphPainter::_paintPeers(QPainter& painter) const {
    fillRounded(painter, QRectF(QPointF(1.5, 5.6), QPointF(6.2, 10.4)), 1.2, colour);
    fillRounded(painter, QRectF(QPointF(9.8, 5.6), QPointF(14.5, 10.4)), 1.2, colour);
    painter.setPen(strokePen(colour, 1.5));
    // The round caps reach 0.75 past each end, to 5.85 and 10.15, so the line runs into both
    // boxes.
    painter.drawLine(QPointF(6.6, 8), QPointF(9.4, 8));
}

void _TransportGlyphPainter::_paintFault(QPainter& painter) const {
    switch (fault) {
    case GlyphFault::none:
        return;
    case GlyphFault::slash:
        // The gap is 2.9 wide and the stroke 1.5, which leaves 0.7 clear on either side; without
        // it the slash would merge with a glyph of the same colour.
        eraseLine(painter, QPointF(2.2, 13.8), QPointF(13.8, 2.2), 2.9);
        painter.setPen(strokePen(colour, 1.5));
        painter.drawLine(QPointF(2.2, 13.8), QPointF(13.8, 2.2));
        return;
    case GlyphFault::alert:
    case GlyphFault::roam: {
        // The clearing of radius 4 leaves a gap of about 1 around the mark, as the disc has radius
        // 3 and the ring reaches 2.45 plus half its pen. It passes the grid's edge at 16, where
        // the layer ends.
        const QPointF badge(12.8, 12.8);
        QPainterPath clearing;
        clearing.addEllipse(badge, 4, 4);
        erase(painter, clearing);
        if (fault == GlyphFault::roam) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(strokePen(colour, 1.15));
            painter.drawEllipse(badge, 2.45, 2.45);
            return;
        }
        QPainterPath disc;
        disc.addEllipse(badge, 3, 3);
        painter.fillPath(disc, colour);
        // The exclamation mark is a hole in the disc, so it shows the background, whatever its
        // colour.
        QPainterPath mark;
        mark.addRoundedRect(QRectF(QPointF(12.28, 10.95), QPointF(13.32, 13.11)), 0.52, 0.52);
        mark.addEllipse(QPointF(12.8, 14.22), 0.6, 0.6);
        erase(painter, mark);
        return;
    }
    }
}

TransportGlyph::TransportGlyph(_GlyphKind kind, int level, bool active, GlyphFault fault, const QColor& colour, double size, QWidget* parent)
    : QWidget(parent), painter_{kind, level, active, fault, colour}, size_(size) {
    setObjectName(QStringLiteral("transportGlyph"));
    // Rounded up so that a fraction isn't cut off: a size of 15.5 gets a widget of 16 but is still
    // painted at 15.5.
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setAttribute(Qt::WA_TranslucentBackground);
}

// The size isn't part of the look, so a change here never moves the layout.
void TransportGlyph::setGlyph(const _TransportGlyphPainter& glyph) {
    if (!glyph.shouldRepaint(painter_)) return;
    painter_ = glyph;
    update();
}

QSize TransportGlyph::sizeHint() const { return {int(std::ceil(size_)), int(std::ceil(size_))}; }

void TransportGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter_.paint(painter, QRectF(0, 0, size_, size_));
}
