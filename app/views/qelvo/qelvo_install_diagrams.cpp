/*
 * Provides the drawing routines the tank illustrations share, and a live tank widget that shows a
 * reading and two limits on a common scale. New inputs are stored and trigger a repaint; each
 * paint derives the scale and marks from them and records where the two limit boxes ended up. The
 * mouse is tested against those recorded boxes, while the keyboard acts on the limit that has the
 * focus. Both end in the same callback, with true for the full limit and false for the empty one.
 * The wave animation changes only the phase of the surface.
 */
#include "views/qelvo/qelvo_install_diagrams.h"
#include "wids/key_activation.h"

#include "theme/app_theme.h"
#include "wids/shown_gate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace detail_qelvo_install_diagrams {

// The height at which distance 0 lies: the sensor, the tank's top and the start of each dimension
// mark.
constexpr double kTop = 10;
// The strip left of the tank that holds the marks, whose columns are at 22, 66 and 110.
constexpr double kMarksWidth = 140;
// The distance at which the surface is drawn while the inputs say `near`, in place of a reading.
constexpr double kNearM = 0.15;
constexpr int kWaveMs = 4000;

void arrowHead(QPainter& p, QPointF tip, QPointF along) {
    // `along`: the unit vector from the tip into the line.
    const QPointF side(-along.y(), along.x());
    p.drawLine(tip, tip + along * 5.6 + side * 4);
    p.drawLine(tip, tip + along * 5.6 - side * 4);
}

}  // namespace detail_qelvo_install_diagrams

using namespace detail_qelvo_install_diagrams;

// ---- shared routines ----------------------------------------------------------------------------

QColor QelvoDraw::role(ColorRole r, ColorRole fallback) {
    const ColorScheme& scheme = AppTheme::current();
    // A role counts as unset when its colour is invalid. The fallback is returned unchecked, so it
    // has to be a role that the scheme does fill.
    return scheme[r].isValid() ? scheme[r] : scheme[fallback];
}

QString QelvoDraw::meters(double value) { return QString::number(value, 'f', 2); }

void QelvoDraw::dashed(QPainter& p, QPointF from, QPointF to) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // Points that coincide have no direction; without this the unit vector would divide by 0.
    if (length <= 0) return;
    const QPointF unit = d / length;
    // Dashes and gaps are 3.5 long, and the last dash is cut at the end: a length of 10 gives 0 to
    // 3.5 and 7 to 10.
    for (double s = 0; s < length; s += 7) p.drawLine(from + unit * s, from + unit * std::min(s + 3.5, length));
}

void QelvoDraw::dimension(QPainter& p, double x, double y) {
    p.drawLine(QPointF(x, kTop), QPointF(x, y));
    // A line under 8 pixels stays bare, since each of the two heads takes 5.6 of its length.
    if (y - kTop < 8) return;
    arrowHead(p, QPointF(x, kTop), QPointF(0, 1));
    arrowHead(p, QPointF(x, y), QPointF(0, -1));
}

void QelvoDraw::hDimension(QPainter& p, double a, double b) {
    p.drawLine(QPointF(a, 48), QPointF(b, 48));
    // Keeps both heads pointing outwards when b lies left of a.
    const double dir = b >= a ? 1 : -1;
    arrowHead(p, QPointF(a, 48), QPointF(dir, 0));
    arrowHead(p, QPointF(b, 48), QPointF(-dir, 0));
}

QPainterPath QelvoDraw::tankShape(const QRectF& rect) {
    const double r = 0.22 * std::min(rect.width(), rect.height());
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

// Sums two sine waves, one 48 pixels long and a smaller one 1.7 times as dense, so that the
// surface looks irregular. The line strays at most 2.5 + 0.875 = 3.375 pixels from y.
QPolygonF QelvoDraw::wave(double left, double right, double y, double phase) {
    const double k = 2 * M_PI / 48;
    QPolygonF line;
    auto at = [&](double x) {
        const double t = x - left;
        return QPointF(x, y - 2.5 * std::sin(k * t - phase) - 0.875 * std::sin(1.7 * k * t + 0.6 * phase));
    };
    for (double x = left; x < right; x += 3) line << at(x);
    // The loop stops short of the right edge, so that point is added by itself; otherwise the
    // filled water could end up to 3 pixels early.
    line << at(right);
    return line;
}

void QelvoDraw::water(QPainter& p, const QRectF& tank, double y, double phase) {
    const QPolygonF line = wave(tank.left(), tank.right(), y, phase);
    QPainterPath body;
    body.addPolygon(line);
    body.lineTo(tank.right(), tank.bottom());
    body.lineTo(tank.left(), tank.bottom());
    body.closeSubpath();
    p.save();
    // Keeps the water inside the tank's rounded corners; the restore gives the caller back its own
    // clip and pen.
    p.setClipPath(tankShape(tank));
    p.fillPath(body, QelvoDraw::role(ColorRole::primaryContainer, ColorRole::primary));
    p.setPen(QPen(QelvoDraw::role(ColorRole::primary, ColorRole::primary), 1.5));
    p.drawPolyline(line);
    p.restore();
}

void QelvoDraw::sensor(QPainter& p, QPointF point, const QColor& colour) {
    QPainterPath path;
    path.addRoundedRect(QRectF(point.x() - 8, point.y() + 1 - 8, 16, 16), 3, 3);
    p.fillPath(path, colour);
}

void QelvoDraw::badge(QPainter& p, QPointF c, bool good, const QColor& colour) {
    p.save();
    QPen pen(colour, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 11, 11);
    if (good) {
        p.drawPolyline(QPolygonF({c + QPointF(-5, 0), c + QPointF(-1.5, 4), c + QPointF(5.5, -4)}));
    } else {
        p.drawLine(c + QPointF(-4.5, -4.5), c + QPointF(4.5, 4.5));
        p.drawLine(c + QPointF(4.5, -4.5), c + QPointF(-4.5, 4.5));
    }
    p.restore();
}

// ---- text cache ---------------------------------------------------------------------------------

const QStaticText& QelvoTextCache::get(const QString& text, const QFont& font, const QColor& colour) {
    // The separator keeps neighbouring parts of the key from running together, and the colour
    // includes its alpha, so that texts differing only in opacity get their own entries.
    const QString key = text + QChar(0x1F) + font.key() + QChar(0x1F) + colour.name(QColor::HexArgb);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry;
        entry.text.setText(text);
        entry.text.setTextFormat(Qt::PlainText);
        // Lays the text out for this font now, because the diagram reads size() to place the text
        // before it draws it.
        entry.text.prepare(QTransform(), font);
        it = entries_.insert(key, entry);
    }
    return it->text;
}

void QelvoTextCache::trim() {
    // Changing readings keep adding texts, so 32 or more entries are dropped at once. This
    // destroys the texts that get() has returned references to, so it may run only before a
    // paint's first get().
    if (entries_.size() > 31) entries_.clear();
}

// ---- the live tank diagram ----------------------------------------------------------------------

LiveTankDiagram::LiveTankDiagram(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), wave_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("wlTankDiagram"));
    setLayoutDirection(Qt::LeftToRight);
    setMinimumHeight(190);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    setFocusPolicy(editable() ? Qt::StrongFocus : Qt::NoFocus);
    drawsOwnFocus(this);  // the focused mark is drawn in the diagram
    // Only the diagram repaints on a wave frame; the page around it stays as it is.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    wave_->setStartValue(0.0);
    wave_->setEndValue(1.0);
    wave_->setDuration(kWaveMs);
    wave_->setLoopCount(-1);
    connect(wave_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        phase_ = value.toDouble() * 2 * M_PI;
        update();
    });
    // The wave runs while the diagram can be seen and the desktop wants animations.
    new ShownGate(this, [this](bool open) { followAnimationSetting(open); });
}

LiveTankDiagram::~LiveTankDiagram() {
    // The animation is a child object that the base class deletes after this class's members are
    // gone; stopping it here ends its ticks first.
    wave_->stop();
    cache_.clear();
}

// Pausing instead of stopping lets the wave go on from the same phase when the diagram is seen
// again. A wave that never ran is left alone, since Qt can't pause a stopped animation, and
// start() serves only that state.
void LiveTankDiagram::followAnimationSetting(bool run) {
    if (!run) {
        if (wave_->state() == QAbstractAnimation::Running) wave_->pause();  // the surface stays at its current phase
    } else if (wave_->state() == QAbstractAnimation::Paused) {
        wave_->resume();
    } else if (wave_->state() != QAbstractAnimation::Running) {
        wave_->start();
    }
}

bool LiveTankDiagram::animating() const { return wave_->state() == QAbstractAnimation::Running; }

void LiveTankDiagram::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    setFocusPolicy(editable() ? Qt::StrongFocus : Qt::NoFocus);
    // Without editing there is nothing to hit, so the old boxes go at once instead of at the next
    // paint.
    if (!editable()) {
        fullBox_.reset();
        emptyBox_.reset();
    }
    update();
}

// A limit of zero or below counts as not set, here and in empty().
std::optional<double> LiveTankDiagram::full() const {
    return inputs_.fullM && *inputs_.fullM > 0 ? inputs_.fullM : std::nullopt;
}
std::optional<double> LiveTankDiagram::empty() const {
    return inputs_.emptyM && *inputs_.emptyM > 0 ? inputs_.emptyM : std::nullopt;
}

// The distance that the tank's full height stands for, at least 0.6. If the empty limit is the
// largest value, it is the scale itself and its mark reaches the tank's bottom: 2.0 with a reading
// of 1.5 gives 2.0. Otherwise 8 % is added below the largest value: a reading of 2.5 gives 2.7.
double LiveTankDiagram::scaleM(std::optional<double> d, std::optional<double> f, std::optional<double> e) {
    const double m = std::max({e.value_or(0), d.value_or(0), f.value_or(0), 0.6});
    if (e && *e >= m) return *e;
    return 1.08 * m;
}

// The 13 is kTop plus the 3 pixels left under the tank. At a height of 190, distance 0 lies at 10,
// half the scale at 98.5 and the full scale at 187. The clamp keeps larger values on the tank's
// bottom. The scale must be above 0, which scaleM ensures.
double LiveTankDiagram::yOf(double v, double scale, double height) { return kTop + (height - 13) * std::clamp(v / scale, 0.0, 1.0); }

// The index picks the column and also tells the limits from the reading: 0 is E, 1 is D, 2 is F.
// When editing is possible, an unset limit still gets a mark with a dash, E at the full scale and
// F at 15 % of it, so that there is a box to click.
QList<LiveTankDiagram::Mark> LiveTankDiagram::marks() const {
    const double s = scaleM(inputs_.distanceM, full(), empty());
    QList<Mark> out;
    if (empty())
        out.append({0, QStringLiteral("E"), *empty(), QelvoDraw::meters(*empty())});
    else if (editable())
        out.append({0, QStringLiteral("E"), s, QStringLiteral("—")});
    if (inputs_.distanceM && !inputs_.near) out.append({1, QStringLiteral("D"), *inputs_.distanceM, QelvoDraw::meters(*inputs_.distanceM)});
    if (full())
        out.append({2, QStringLiteral("F"), *full(), QelvoDraw::meters(*full())});
    else if (editable())
        out.append({2, QStringLiteral("F"), 0.15 * s, QStringLiteral("—")});
    return out;
}

std::optional<bool> LiveTankDiagram::hitTest(QPointF p) const {
    if (!editable()) return std::nullopt;
    // The boxes are those of the last paint, widened by 10 pixels for easier aim. F is tested
    // first and wins where the two overlap.
    if (fullBox_ && fullBox_->adjusted(-10, -10, 10, 10).contains(p)) return true;
    if (emptyBox_ && emptyBox_->adjusted(-10, -10, 10, 10).contains(p)) return false;
    return std::nullopt;
}

void LiveTankDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    cache_.trim();
    const ColorScheme& scheme = AppTheme::current();
    const double w = std::min(width() - kMarksWidth, 190.0);
    const double h = height();
    const QRectF tank(kMarksWidth, kTop, w, h - 3 - kTop);
    const double sensorX = kMarksWidth + 0.32 * w;
    // marks() computes its scale from the same three values; the two must agree, or placeholders
    // would miss their place.
    const double s = scaleM(inputs_.distanceM, full(), empty());
    auto y = [&](double v) { return yOf(v, s, h); };

    // Liquid and beam.
    std::optional<double> surface;
    // `near` takes precedence over a distance: the surface gets a fixed place, and neither the
    // beam nor the D mark is drawn.
    if (inputs_.near) {
        surface = y(kNearM);
    } else if (inputs_.distanceM) {
        surface = y(*inputs_.distanceM);
        // The beam widens by 0.18 to each side per pixel of depth: a surface at 98.5 gives a depth
        // of 80.5 and a half width of about 19.5.
        const double depth = *surface - 18;
        QPolygonF beam({QPointF(sensorX - 5, 18), QPointF(sensorX + 5, 18), QPointF(sensorX + 5 + 0.18 * depth, *surface),
                        QPointF(sensorX - 5 - 0.18 * depth, *surface)});
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(scheme[ColorRole::primary], 0.12));
        p.drawPolygon(beam);
    }
    if (surface) QelvoDraw::water(p, tank, *surface, phase_);

    // Reference lines.
    p.setPen(QPen(QelvoDraw::role(ColorRole::outline, ColorRole::onBackground), 1));
    QList<double> lines;
    if (full()) lines << *full();
    if (empty()) lines << *empty();
    if (inputs_.distanceM && !inputs_.near) lines << *inputs_.distanceM;
    for (double v : lines) QelvoDraw::dashed(p, QPointF(22, y(v)), QPointF(tank.right(), y(v)));
    QelvoDraw::dashed(p, QPointF(22, kTop), QPointF(sensorX, kTop));

    // Tank and sensor.
    p.setPen(QPen(scheme[ColorRole::onSurface], 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(QelvoDraw::tankShape(tank));
    QelvoDraw::sensor(p, QPointF(sensorX, kTop), scheme[ColorRole::primary]);

    // Level and volume.
    QFont headline = font();
    headline.setPixelSize(TextStyles::titleMedium + 8);
    headline.setBold(true);
    QFont small = font();
    small.setPixelSize(TextStyles::labelSmall);
    small.setWeight(QFont::DemiBold);
    if (inputs_.levelText && surface) {
        QFont volumeFont = small;
        volumeFont.setPixelSize(12);
        const double column = tank.bottom() - *surface;
        // The text goes into the liquid only if the column is tall enough, over 62 pixels with a
        // volume line and over 44 without. Otherwise it stands 8 pixels above the surface, in the
        // colour meant for the plain background.
        const bool inside = column > (inputs_.volumeText ? 62 : 44);
        const QColor colour = inside ? QelvoDraw::role(ColorRole::onPrimaryContainer, ColorRole::onPrimary) : scheme[ColorRole::onSurface];
        const QStaticText& level = cache_.get(*inputs_.levelText, headline, colour);
        const QStaticText* volume = inputs_.volumeText ? &cache_.get(*inputs_.volumeText, volumeFont, colour) : nullptr;
        const double pairH = level.size().height() + (volume ? volume->size().height() : 0);
        const double top = inside ? (*surface + tank.bottom() - pairH) / 2 : *surface - 8 - pairH;
        // Right of the middle, at 62 % of the tank's width, since the sensor and its beam are at
        // 32 %.
        const double cx = tank.center().x() + 0.12 * w;
        p.setPen(colour);
        p.setFont(headline);
        p.drawStaticText(QPointF(cx - level.size().width() / 2, top), level);
        if (volume) {
            p.setFont(volumeFont);
            p.drawStaticText(QPointF(cx - volume->size().width() / 2, top + level.size().height()), *volume);
        }
    }

    // Dimension marks.
    fullBox_.reset();
    emptyBox_.reset();
    QFont letterFont = small;
    letterFont.setBold(true);
    QFont valueFont = small;
    valueFont.setPixelSize(10);
    for (const Mark& mark : marks()) {
        const bool limit = mark.index != 1;
        const QColor colour = !limit || editable() ? scheme[ColorRole::primary] : QelvoDraw::role(ColorRole::onSurfaceVariant, ColorRole::onSurface);
        const double x = 22 + 44 * mark.index;
        const double to = y(mark.valueM);
        p.setPen(QPen(colour, 1.2));
        QelvoDraw::dimension(p, x, to);
        const QStaticText& letter = cache_.get(mark.letter, letterFont, colour);
        const QStaticText& value = cache_.get(mark.text, valueFont, colour);
        const double pairW = std::max(letter.size().width(), value.size().width());
        const double pairH = letter.size().height() + value.size().height();
        // The label is centred on its line if at least 10 pixels remain at either end, else it
        // goes 4 below the tip. With a label height of 24, a tip at 60 puts the top at 23, and a
        // tip at 40 puts it at 44.
        const double top = pairH + 10 < to - 10 ? (kTop + to - pairH) / 2 : to + 4;
        const QRectF pair(x - pairW / 2, top, pairW, pairH);
        if (limit && editable()) {
            const QRectF box = pair.adjusted(-5, -4, 5, 4);
            QPainterPath path;
            path.addRoundedRect(box, 6, 6);
            p.fillPath(path, QelvoDraw::role(ColorRole::surfaceContainerHighest, ColorRole::surface));
            // The stronger frame needs the widget's focus as well, because focused_ keeps its
            // value after the focus has left.
            const bool keyed = focused_ && hasFocus() && *focused_ == (mark.index == 2);
            p.setPen(QPen(withOpacity(scheme[ColorRole::primary], keyed ? 1.0 : 0.7), keyed ? 2.4 : 1.2));
            p.drawPath(path);
            (mark.index == 2 ? fullBox_ : emptyBox_) = box;
        } else {
            // Blanks the dimension line behind the text, which would otherwise run through it.
            p.fillRect(pair.adjusted(-1, 0, 1, 0), scheme[ColorRole::surface]);
        }
        p.setPen(colour);
        p.setFont(letterFont);
        p.drawStaticText(QPointF(x - letter.size().width() / 2, top), letter);
        p.setFont(valueFont);
        p.drawStaticText(QPointF(x - value.size().width() / 2, top + letter.size().height()), value);
    }
}

void LiveTankDiagram::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // hitTest gives nothing unless editing is possible, so the callback isn't reached in a
    // read-only diagram.
    if (const std::optional<bool> hit = hitTest(event->position())) inputs_.onEditLimit(*hit);
}

void LiveTankDiagram::mouseMoveEvent(QMouseEvent* event) {
    setCursor(hitTest(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void LiveTankDiagram::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (editable() && focused_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        inputs_.onEditLimit(*focused_);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tab goes F, then E, then on to the next control; Shift+Tab the other way.
bool LiveTankDiagram::focusNextPrevChild(bool next) {
    // The focus stays inside only when the limit and the direction agree: Tab on F (true, true)
    // moves to E, Shift+Tab on E (false, false) moves to F. In the other two cases the base class
    // moves on to the neighbouring control.
    if (hasFocus() && editable() && focused_ && *focused_ == next) {
        focused_ = !next;
        update();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void LiveTankDiagram::focusInEvent(QFocusEvent* event) {
    // Entering by Shift+Tab starts at E, the last stop; any other way in, a click included, starts
    // at F.
    focused_ = event->reason() != Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void LiveTankDiagram::focusOutEvent(QFocusEvent* event) {
    // The repaint removes the stronger frame, as the paint checks hasFocus().
    update();
    QWidget::focusOutEvent(event);
}
