/*
 * Paints four still illustrations directly in widget pixels, working out their geometry from the
 * current size and their colours from the current theme at each paint. Three of them lay
 * themselves out in a centred strip of limited width, while the tank drawing takes its size from
 * the widget's width. Badges, sensors, water and dimension lines come from the routines in
 * QelvoDraw. The order of the calls is the layering: what is drawn later covers what came before,
 * and several shapes rely on this to hide joins.
 */
#include "views/qelvo/qelvo_guide_drawings.h"

#include "theme/app_theme.h"
#include "views/qelvo/qelvo_install_diagrams.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <cmath>

namespace detail_qelvo_guide_drawings {

// The content width (at most 340) and its left edge.
std::pair<double, double> content(const QWidget* w) {
    // A widget 500 wide gives a strip of 340 that starts at 80; one 300 wide gives the whole 300
    // from 0.
    const double width = std::min(double(w->width()), 340.0);
    return {width, (w->width() - width) / 2};
}

// Must be called from the constructor of the class that overrides sizeHint(): during a base
// class's constructor the virtual call wouldn't reach the override, and the minimum height would
// be wrong.
void still(QWidget* w) {
    w->setLayoutDirection(Qt::LeftToRight);
    w->setMinimumHeight(w->sizeHint().height());
}

QColor col(ColorRole r) { return AppTheme::current()[r]; }

}  // namespace detail_qelvo_guide_drawings

using namespace detail_qelvo_guide_drawings;
using QelvoDraw::role;

// ---- trying the sensor against a wall -----------------------------------------------------------

SensorTestDiagram::SensorTestDiagram(QString label, QWidget* parent) : QWidget(parent), label_(std::move(label)) { still(this); }

void SensorTestDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto [w, l] = content(this);
    const double h = height();
    const double floor = h - 18;
    const QColor outline = role(ColorRole::outline, ColorRole::onBackground);
    const QColor tertiary = role(ColorRole::tertiary, ColorRole::secondary);
    p.setPen(QPen(outline, 1.5));
    p.drawLine(QPointF(l, floor), QPointF(l + w, floor));
    // The wall and its hatching.
    const double face = l + w - 46;
    // The fill comes first and the outline second. No brush is set yet, so drawRect adds only the
    // border.
    p.fillRect(QRectF(face, 18, 14, floor - 18), role(ColorRole::surfaceContainerHighest, ColorRole::surface));
    p.drawRect(QRectF(face, 18, 14, floor - 18));
    // Each stroke rises to the right behind the wall, and its lower end at y + 8 must stay above
    // the floor. At a height of 200 the floor is 182 and the last stroke starts at y = 162.
    for (double y = 18; y + 8 < floor; y += 12) p.drawLine(QPointF(face + 14, y + 8), QPointF(face + 22, y));
    // The display unit and its cable.
    const QRectF box(l + 6, floor - 44, 58, 44);
    p.setBrush(role(ColorRole::surfaceContainerHighest, ColorRole::surface));
    p.drawRoundedRect(box, 6, 6);
    p.fillRect(box.adjusted(8, 8, -8, -22), col(ColorRole::primary));
    p.fillRect(QRectF(box.left() + 8, box.bottom() - 12, 30, 4), tertiary);
    // The common centre line of the cable's end, the sensor and the sound arcs; 90 at a height of
    // 200.
    const double axis = h / 2 - 10;
    QPainterPath cable(QPointF(box.center().x(), box.top()));
    // The first control point lies straight above the box and the second level with the end, so
    // the cable leaves upwards and arrives horizontally. Its end at l + 68 is inside the sensor
    // body, which is painted later and hides the join.
    cable.cubicTo(QPointF(box.center().x(), axis - 30), QPointF(l + 50, axis), QPointF(l + 68, axis));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(col(ColorRole::onSurface), 2));
    p.drawPath(cable);
    // The sensor facing right, its face at L + 98, and the sound arcs.
    const double faceX = l + 98;
    QPainterPath body;
    body.addRoundedRect(QRectF(faceX - 36, axis - 13, 30, 26), 4, 4);
    QPainterPath flare;
    // The flare starts 2 pixels inside the body, which ends at faceX − 6, so no gap shows between
    // them.
    flare.addPolygon(QPolygonF({QPointF(faceX - 8, axis - 11), QPointF(faceX, axis - 16), QPointF(faceX, axis + 16), QPointF(faceX - 8, axis + 11)}));
    p.fillPath(body, col(ColorRole::primary));
    p.fillPath(flare, col(ColorRole::primary));
    int i = 0;
    for (double r : {18.0, 34.0, 50.0, 66.0}) {
        // The arcs fade as they widen: 0.75, 0.60, 0.45 and 0.30.
        p.setPen(QPen(withOpacity(col(ColorRole::primary), 0.75 - 0.15 * i++), 1.5));
        const double span = 0.45 * 180 / M_PI;
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. 0.45
        // rad is about 25.8°, so each arc opens from −25.8° over 51.6°, centred on the sensor's
        // axis.
        p.drawArc(QRectF(faceX - r, axis - r, 2 * r, 2 * r), int(-span * 16), int(2 * span * 16));
    }
    // The zero line and the measured distance with its label.
    p.setPen(QPen(outline, 1));
    // Reaches from 40 to 78 so that it crosses the dimension line, which hDimension draws at a
    // height of 48.
    QelvoDraw::dashed(p, QPointF(faceX, 40), QPointF(faceX, 78));
    p.setPen(QPen(tertiary, 1.4));
    QelvoDraw::hDimension(p, faceX, face);
    QFont bold = font();
    bold.setPixelSize(TextStyles::labelSmall + 1);
    bold.setBold(true);
    p.setFont(bold);
    // The box ends at 44 and the text sits on its bottom edge, 4 pixels above the dimension line.
    const QRectF labelBox(faceX, 0, face - faceX, 44);
    QTextOption option(Qt::AlignHCenter | Qt::AlignBottom);
    option.setTextDirection(QGuiApplication::layoutDirection());  // the label alone reads as the language does
    p.setPen(tertiary);
    p.drawText(labelBox, label_, option);
}

// ---- choosing the spot --------------------------------------------------------------------------

SensorLocationDiagram::SensorLocationDiagram(QWidget* parent) : QWidget(parent) { still(this); }

void SensorLocationDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The tank takes 62 % of the width up to 200: a widget 300 wide gives 186, one 340 wide the
    // full 200.
    const double t = std::min(0.62 * width(), 200.0);
    const QRectF tank((width() - t) / 2, 52, t, height() - 3 - 52);
    // The surface lies 52 % of the way down the tank. At a height of 200 the tank runs from 52 to
    // 197 and the surface is at 127.4.
    const double surface = 52 + 0.52 * (tank.bottom() - 52);
    QelvoDraw::water(p, tank, surface);
    // The inlet and its jet landing at 80 % of the width.
    p.setPen(QPen(col(ColorRole::onSurface), 1));
    p.setBrush(col(ColorRole::onSurface));
    // The pipe begins 4 pixels inside the tank's right edge and is cut at the widget's edge. A
    // widget 120 wide leaves it 26.8 instead of 30.
    p.drawRect(QRectF(tank.right() - 4, 76, std::min(30.0, width() - tank.right() + 4), 12));
    QPainterPath jet(QPointF(tank.right() - 4, 82));
    // The first control point is level with the inlet and the second straight above the landing
    // point, so the jet leaves sideways and falls steeply. The 0.8 here and in x2 must stay equal
    // for position 2 to stand over the landing point.
    jet.cubicTo(QPointF(tank.left() + 0.8 * t + 10, 82), QPointF(tank.left() + 0.8 * t, 100), QPointF(tank.left() + 0.8 * t, surface));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withOpacity(col(ColorRole::primary), 0.35), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(jet);
    // Position 1 with its beam, position 2 above the jet.
    const double x1 = tank.left() + 0.4 * t;
    const double x2 = tank.left() + 0.8 * t;
    // Half the beam's width at the surface: the 5 at the sensor plus a fifth of the drop, about 20
    // for a drop of 75.4.
    const double half = 5 + 0.2 * (surface - 52);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(col(ColorRole::primary), 0.14));
    p.drawPolygon(QPolygonF({QPointF(x1 - 5, 60), QPointF(x1 + 5, 60), QPointF(x1 + half, surface), QPointF(x1 - half, surface)}));
    p.setPen(QPen(col(ColorRole::onSurface), 3));
    p.setBrush(Qt::NoBrush);
    // The outline follows the water, jet and beam so that its thick line covers their edges; the
    // sensors then sit on top of it.
    p.drawPath(QelvoDraw::tankShape(tank));
    QelvoDraw::sensor(p, QPointF(x1, 52), col(ColorRole::primary));
    QelvoDraw::sensor(p, QPointF(x2, 52), col(ColorRole::primary));
    QelvoDraw::badge(p, QPointF(x1, 14), true, col(ColorRole::primary));
    QelvoDraw::badge(p, QPointF(x2, 14), false, col(ColorRole::error));
    QFont small = font();
    small.setPixelSize(TextStyles::labelSmall);
    p.setFont(small);
    p.setPen(role(ColorRole::onSurfaceVariant, ColorRole::onSurface));
    p.drawText(QRectF(x1 - 10, 28, 20, 14), Qt::AlignCenter, QStringLiteral("1"));
    p.drawText(QRectF(x2 - 10, 28, 20, 14), Qt::AlignCenter, QStringLiteral("2"));
}

// ---- mounting it straight -----------------------------------------------------------------------

SensorMountDiagram::SensorMountDiagram(QWidget* parent) : QWidget(parent) { still(this); }

void SensorMountDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto [w, l] = content(this);
    const double panelW = (w - 14) / 2;
    for (const bool good : {true, false}) {
        // Two equal panels with a gap of 14: a strip of 340 gives 163 each, the second one
        // starting at l + 177.
        const QRectF panel(l + (good ? 0 : panelW + 14), 0, panelW, height());
        const double liquid = 132;
        const QPolygonF line = QelvoDraw::wave(panel.left(), panel.right(), liquid);
        QPainterPath body;
        // The same wave closes the liquid's area here and is stroked again below, so the edge line
        // fits the fill exactly.
        body.addPolygon(line);
        body.lineTo(panel.bottomRight());
        body.lineTo(panel.bottomLeft());
        body.closeSubpath();
        p.fillPath(body, role(ColorRole::primaryContainer, ColorRole::primary));
        p.setPen(QPen(col(ColorRole::primary), 1.5));
        p.drawPolyline(line);
        p.setPen(QPen(role(ColorRole::outline, ColorRole::onBackground), 1));
        p.setBrush(role(ColorRole::surfaceContainerHighest, ColorRole::surface));
        p.drawRect(QRectF(panel.left(), 38, panel.width(), 9));
        // In radians; 0.38 is about 21.8°.
        const double tilt = good ? 0 : 0.38;
        const QPointF pivot(panel.center().x(), 42);
        // A unit vector from the pivot along the sensor: (0, 1) straight down when upright, about
        // (0.37, 0.93) when tilted, so the lower end leans right.
        const QPointF axis(std::sin(tilt), std::cos(tilt));
        const QPointF face = pivot + axis * 30;
        // Beam along the axis down to the liquid.
        const double reach = (liquid - face.y()) / axis.y();
        // Dividing the vertical gap by the axis's vertical part makes the beam's end land exactly
        // on the liquid. For the tilted sensor the face is at about 69.9, the reach about 66.9 and
        // the end at 132. The axis must never be horizontal, or that divisor would be 0.
        const QPointF hit = face + axis * reach;
        const QPointF side(axis.y(), -axis.x());
        const double spread = 0.2 * (liquid - face.y());
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(col(ColorRole::primary), 0.16));
        p.drawPolygon(QPolygonF({face - side * 8, face + side * 8, hit + side * spread, hit - side * spread}));
        p.save();
        p.translate(pivot);
        // Negated because a positive rotation is clockwise on screen and would swing the lower end
        // left, away from the axis computed above.
        p.rotate(-tilt * 180 / M_PI);
        p.fillRect(QRectF(-20, -2.5, 40, 5), col(ColorRole::primary));
        QPainterPath sensor;
        // Runs from −8 to 30 along the sensor, so its lower end is the `face` from which the beam
        // starts.
        sensor.addRoundedRect(QRectF(-12, -8, 24, 38), 5, 5);
        p.fillPath(sensor, col(ColorRole::primary));
        p.restore();
        if (good) {
            p.setPen(QPen(col(ColorRole::primary), 1.5));
            p.setBrush(Qt::NoBrush);
            for (int i = 0; i < 3; ++i) {
                const double y = face.y() + 14 + 16 * i;
                const double aw = 20 + 8 * i;
                // Half a turn from 0 draws just the upper half of each ellipse. The three domes
                // begin 14, 30 and 46 below the face and widen from 20 to 36, all above the
                // liquid.
                p.drawArc(QRectF(pivot.x() - aw / 2, y, aw, 10), 0, 180 * 16);
            }
            QelvoDraw::badge(p, QPointF(panel.center().x(), 14), true, col(ColorRole::primary));
        } else {
            // The echo leaves at the mirror angle and misses the sensor.
            const QPointF out = QPointF(axis.x(), -axis.y()) * 70;
            const QPointF end = hit + out;
            p.setPen(QPen(col(ColorRole::error), 1.6));
            p.drawLine(hit, end);
            // The unit vector from the arrow's tip back into its line. The divisor must match the
            // 70 used for `out`, or the head changes size.
            const QPointF u = -out / 70;
            const QPointF n(-u.y(), u.x());
            p.drawLine(end, end + u * 7 + n * 4);
            p.drawLine(end, end + u * 7 - n * 4);
            QelvoDraw::badge(p, QPointF(panel.center().x(), 14), false, col(ColorRole::error));
        }
    }
}

// ---- keeping the display dry --------------------------------------------------------------------

DisplayShelterDiagram::DisplayShelterDiagram(QWidget* parent) : QWidget(parent) { still(this); }

void DisplayShelterDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto [w, l] = content(this);
    const double h = height();
    const double ground = h - 10;
    const double cx = l + w / 2;
    const double roofLeft = cx - 100;
    const double roofRight = cx + 100;
    // Rain, stopped by the roof over its span.
    QPen rain(withOpacity(col(ColorRole::primary), 0.55), 2);
    rain.setCapStyle(Qt::RoundCap);
    p.setPen(rain);
    for (double x = l + 6; x <= l + w; x += 17) {
        // Columns up to 6 pixels beyond the roof's ends count as sheltered too. Their drops stop
        // at 46, just above the roof's top edge at 50.
        const bool sheltered = x >= roofLeft - 6 && x <= roofRight + 6;
        const double limit = sheltered ? 46 : ground - 6;
        // The remainder shifts each column's first drop so that the columns don't line up in rows:
        // x = 6 starts at 10, x = 23 at 5 and x = 40 at 11. A drop that would pass the limit is
        // shortened to end on it.
        for (double y = std::fmod(x, 11.0) + 4; y < limit; y += 26) p.drawLine(QPointF(x, y), QPointF(x - 3, std::min(y + 10, limit)));
    }
    // Roof, display box with its screen and buttons.
    p.setPen(Qt::NoPen);
    p.setBrush(role(ColorRole::onSurfaceVariant, ColorRole::onSurface));
    p.drawPolygon(QPolygonF({QPointF(roofLeft + 8, 50), QPointF(roofRight - 8, 50), QPointF(roofRight, 60), QPointF(roofLeft, 60)}));
    const QRectF box(cx - 58, 74, 116, 90);
    p.setPen(QPen(role(ColorRole::outline, ColorRole::onBackground), 1.5));
    p.setBrush(role(ColorRole::surfaceContainerHighest, ColorRole::surface));
    p.drawRoundedRect(box, 8, 8);
    // The larger inset of 40 at the bottom leaves room for the buttons.
    const QRectF screen = box.adjusted(10, 10, -10, -40);
    p.fillRect(screen, col(ColorRole::primary));
    p.fillRect(QRectF(screen.left(), screen.top(), screen.width(), 10), role(ColorRole::primaryContainer, ColorRole::primary));
    p.fillRect(QRectF(screen.left() + 6, screen.top() + 16, 40, 3), col(ColorRole::onPrimary));
    p.fillRect(QRectF(screen.left() + 6, screen.top() + 24, 28, 3), col(ColorRole::onPrimary));
    // fillRect leaves the pen and brush alone, so the buttons still get the box's outline and
    // fill. Their centres at 30, 58 and 86 are symmetrical in the 116 wide box.
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(box.left() + 30 + 28 * i, box.bottom() - 16), 7, 7);
    // Cable down to the ground.
    QPainterPath cable(QPointF(cx, box.bottom()));
    // The control points make the cable drop straight from the box and run out level along the
    // ground.
    cable.cubicTo(QPointF(cx, ground - 10), QPointF(cx + 30, ground), QPointF(cx + 60, ground));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(col(ColorRole::onSurface), 2));
    p.drawPath(cable);
    p.setPen(QPen(role(ColorRole::outline, ColorRole::onBackground), 1.5));
    p.drawLine(QPointF(l, ground), QPointF(l + w, ground));
    QelvoDraw::badge(p, QPointF(box.right() + 20, box.top() + 4), true, col(ColorRole::primary));
}
