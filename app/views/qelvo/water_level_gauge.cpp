#include "views/qelvo/water_level_gauge.h"

#include "l10n/local_number.h"
#include "platform/checked_number.h"
#include "platform/animation_setting.h"
#include "theme/app_theme.h"
#include "wids/app_card.h"
#include "wids/shown_gate.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLabel>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace detail_water_level_gauge {

using namespace std::chrono_literals;

constexpr double kTwoPi = 2 * std::numbers::pi;

QColor tankTowardsWhite(const QColor& c, double t) {
    return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * t), float(c.greenF() + (1 - c.greenF()) * t),
                            float(c.blueF() + (1 - c.blueF()) * t));
}

// The toolkit's ease-out cubic and ease-out (quadratic) curves, written out: a frame asks for them
// twice, and building a QEasingCurve allocates.
double tankEaseOutCubic(double t) {
    const double u = std::clamp(t, 0.0, 1.0) - 1;
    return u * u * u + 1;
}
double tankEaseOut(double t) {
    const double u = std::clamp(t, 0.0, 1.0);
    return u * (2 - u);
}

// A translucent plain colour as a brush that fills on the painting thread. Qt's raster engine hands a
// translucent plain fill of many spans (an anti-aliased wave or stroke) to its thread pool, and waking
// those threads costs several times the fill itself, twelve times a second; a gradient of that one
// colour draws the same pixels without them.
QBrush tankTranslucent(const QColor& colour) {
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, 1));
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, colour);
    return QBrush(gradient);
}

// The points of one liquid surface across `rect` (left to right) around the height `base`: one every
// 2 pixels and the right edge, 1.5 waves across the width. Written into `out`, which keeps its storage
// from frame to frame.
void tankSurfacePoints(QPolygonF& out, const QRectF& rect, double base, double amplitude, double phase) {
    const double left = rect.left();
    const double right = rect.right();
    const double k = kTwoPi / ((right - left) / 1.5);
    const auto y = [&](double x) {
        const double u = x - left;
        return base - amplitude * std::sin(k * u + phase) - 0.3 * amplitude * std::sin(2.3 * k * u - 2 * phase);
    };
    out.clear();
    out.append(QPointF(left, y(left)));
    for (double x = left + 2; x < right; x += 2) out.append(QPointF(x, y(x)));
    out.append(QPointF(right, y(right)));
}

// The outline a pen `width` wide draws along the polyline `line` moved down by `dy`: each point moved
// half the width out on either side, the joins mitred, the ends squared. The waves' lines are filled as
// this rather than stroked: it is the same band, at less than half of what the general stroker costs
// per frame. Written into `out`.
void tankRibbon(QPolygonF& out, const QPolygonF& line, double width, double dy = 0) {
    const qsizetype n = line.size();
    out.clear();
    if (n < 2) return;
    out.resize(2 * n);
    const double half = width / 2;
    const auto unit = [](const QPointF& v) {
        const double length = std::hypot(v.x(), v.y());
        return length > 0 ? v / length : QPointF(1, 0);
    };
    const auto normal = [](const QPointF& d) { return QPointF(-d.y(), d.x()); };
    const QPointF shift(0, dy);
    const auto point = [&line, &shift](qsizetype i) { return line[i] + shift; };
    QPointF* upper = out.data();
    QPointF* lower = out.data() + 2 * n - 1;  // the lower side runs back from the end
    QPointF before = unit(point(1) - point(0));
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF after = i + 1 < n ? unit(point(i + 1) - point(i)) : before;
        QPointF at = point(i);
        QPointF offset;
        if (i == 0 || i == n - 1) {
            const QPointF d = i == 0 ? after : before;
            at += (i == 0 ? -d : d) * half;
            offset = normal(d) * half;
        } else {
            const QPointF mitre = unit(normal(before) + normal(after));
            const QPointF side = normal(before);
            offset = mitre * (half / std::max(0.25, QPointF::dotProduct(mitre, side)));
        }
        upper[i] = at + offset;
        *(lower - i) = at - offset;
        before = after;
    }
}

QRectF tankInner(const QRectF& outer) { return outer.adjusted(4, 4, -4, -4); }


}  // namespace detail_water_level_gauge

using namespace detail_water_level_gauge;

TankColors TankColors::of(const ColorScheme& scheme, bool low) {
    const bool dark = scheme.isDark();
    TankColors c;
    if (low) {
        c.liquidTop = QColor(dark ? 0xF5C26B : 0xF6B23E);
        c.liquidBottom = QColor(dark ? 0xB9781F : 0xD9861A);
    } else {
        c.liquidTop = QColor(dark ? 0x6FB0F5 : 0x5AA0EC);
        c.liquidBottom = QColor(dark ? 0x2F64B3 : 0x2468C4);
    }
    c.surfaceLine = tankTowardsWhite(c.liquidTop, 0.55);
    c.body = withOpacity(scheme[ColorRole::surfaceContainerHighest], dark ? 0.55 : 0.8);
    c.inner = dark ? withOpacity(Qt::black, 0.35) : scheme[ColorRole::surfaceContainerLow];
    c.outline = scheme[ColorRole::outlineVariant];
    c.ticks = withOpacity(scheme[ColorRole::onSurfaceVariant], 0.35);
    return c;
}

// ---- Painting ----

double TankPainter::amplitude(double sloshT) { return 1.6 + 2.6 * (1 - tankEaseOutCubic(sloshT)); }

double TankPainter::phase(double flowPhase, double sloshT) { return kTwoPi * flowPhase + kTwoPi * 1.6 * tankEaseOut(sloshT); }

QPainterPath TankPainter::_surface(const QRectF& rect, double base, double amplitude, double phase) {
    QPolygonF points;
    tankSurfacePoints(points, rect, base, amplitude, phase);
    QPainterPath path;
    path.addPolygon(points);
    return path;
}

void TankPainter::paint(QPainter& painter, const QSizeF& size, const Frame& f) {
    paintBody(painter, size, f);
    paintLiquid(painter, size, f);
    paintMarks(painter, size, f);
}

void TankPainter::paintBody(QPainter& painter, const QSizeF& size, const Frame& f) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF outer(QPointF(0, 0), size);
    painter.setBrush(f.colors.body);
    painter.drawRoundedRect(outer, 16, 16);
    painter.setBrush(f.colors.inner);
    painter.drawRoundedRect(tankInner(outer), 12, 12);
    painter.restore();
}

void TankPainter::paintLiquid(QPainter& painter, const QSizeF& size, const Frame& f, const QRectF& exposed) {
    if (!f.hasValue || f.fraction <= 0) return;
    const QRectF inner = tankInner(QRectF(QPointF(0, 0), size));
    const double h = inner.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A part drawn alone (the painter's own clip) that lies inside the inner tank and between its rounded
    // corners needs no clip of ours: the rounded outline would cut nothing there.
    const bool within = !exposed.isEmpty() && inner.contains(exposed) && exposed.top() >= inner.top() + 12 &&
                        exposed.bottom() <= inner.bottom() - 12;
    if (!within) {
        QPainterPath clip;
        clip.addRoundedRect(inner, 12, 12);
        painter.setClipPath(clip);
    }
    const double surfaceY = inner.bottom() - h * f.fraction;
    const double a = amplitude(f.sloshT);
    const double phi = phase(f.flowPhase, f.sloshT);
    // Each wave is filled as the polygon of its surface closed along the tank's bottom. The points are
    // written into lists kept from frame to frame: a frame allocates nothing for them.
    static thread_local QPolygonF wave;
    static thread_local QPolygonF ribbon;
    const auto closeBelow = [&inner](QPolygonF& surface) {
        surface.append(QPointF(inner.right(), inner.bottom()));
        surface.append(QPointF(inner.left(), inner.bottom()));
    };
    tankSurfacePoints(wave, inner, surfaceY - 1.5, 0.8 * a, 2.2 - phi);
    closeBelow(wave);
    painter.setBrush(tankTranslucent(withOpacity(f.colors.liquidTop, 0.45)));
    painter.drawPolygon(wave);
    tankSurfacePoints(wave, inner, surfaceY, a, phi);
    // The soft band and the surface line: the line widened as a pen of that width would draw it, filled
    // over the front wave.
    QLinearGradient gradient(QPointF(0, surfaceY - 1.3 * a), QPointF(0, inner.bottom()));
    gradient.setColorAt(0, f.colors.liquidTop);
    gradient.setColorAt(1, f.colors.liquidBottom);
    tankRibbon(ribbon, wave, 4, 2.5);
    const QBrush soft = tankTranslucent(withOpacity(f.colors.surfaceLine, 0.25));
    const qsizetype surfacePoints = wave.size();
    closeBelow(wave);
    painter.setBrush(gradient);
    painter.drawPolygon(wave);
    wave.resize(surfacePoints);
    painter.setBrush(soft);
    painter.drawPolygon(ribbon, Qt::WindingFill);
    tankRibbon(ribbon, wave, 1.5);
    painter.setBrush(f.colors.surfaceLine);
    painter.drawPolygon(ribbon, Qt::WindingFill);
    painter.restore();
}

void TankPainter::paintMarks(QPainter& painter, const QSizeF& size, const Frame& f) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(QPointF(0, 0), size);
    const QRectF inner = tankInner(outer);
    const double h = inner.height();
    painter.setPen(QPen(f.colors.ticks, 1));
    for (const double at : {0.25, 0.5, 0.75}) {
        const double y = inner.bottom() - h * at;
        const double length = at == 0.5 ? 10 : 6;
        painter.drawLine(QPointF(inner.right() - length, y), QPointF(inner.right(), y));
    }

    painter.setPen(Qt::NoPen);
    const QRectF glass(QPointF(inner.left() + 3, inner.top() + 4), QPointF(inner.left() + 8, inner.bottom() - 4));
    QLinearGradient shine(glass.topLeft(), glass.bottomLeft());
    shine.setColorAt(0, withOpacity(Qt::white, 0.22));
    shine.setColorAt(1, withOpacity(Qt::white, 0.04));
    painter.setBrush(shine);
    painter.drawRoundedRect(glass, 3, 3);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(f.hasValue ? f.colors.outline : withOpacity(f.colors.outline, 0.45), 1));
    painter.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.restore();
}

// ---- The component ----

WaterLevelGauge::WaterLevelGauge(std::optional<double> percent, double width, double height, double lowPercent, bool animateFlow,
                                 QWidget* parent)
    : QWidget(parent), percent_(percent), lowPercent_(lowPercent), animateFlow_(animateFlow), fill_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("waterLevelGauge"));
    setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
    // The slosh and the flow repaint this gauge alone: on a card's face it paints that face behind its
    // rounded corners itself (see _updateFlow), so nothing below it is drawn again for a frame.
    fraction_ = level() / 100;
    fill_->setDuration(450);
    fill_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(fill_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        fraction_ = value.toDouble();
        update();
    });

    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("gaugeText"));
    text_->setAlignment(Qt::AlignCenter);
    text_->setLayoutDirection(Qt::LeftToRight);
    text_->setTextFormat(Qt::PlainText);
    // The label holds the percent, its font and colour; the gauge paints it from its kept picture, so
    // a frame of the flow lays out no text.
    text_->hide();
    restyle();

    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { restyle(); });
    connect(&AnimationSetting::I(), &AnimationSetting::changed, this, [this](bool on) {
        if (!on && slosh_ && slosh_->state() == QAbstractAnimation::Running) {
            slosh_->stop();
            sloshT_ = 1;
            update();
        }
    });
    // The slosh plays once, on the first show, after the gate below has seen that show.
    runOnFirstShow(this, [this] { _slosh(); });
    // The flow ticks only while the gauge can be seen; the gate also follows the desktop's animation setting.
    gate_ = new ShownGate(this, [this](bool) { _updateFlow(); });
}

WaterLevelGauge::~WaterLevelGauge() { flowTimer_.cancel(); }

double WaterLevelGauge::level() const { return hasValue() ? std::clamp(*percent_, 0.0, 100.0) : 0.0; }

bool WaterLevelGauge::hasValue() const { return percent_ && std::isfinite(*percent_); }

bool WaterLevelGauge::isLow() const { return hasValue() && level() <= lowPercent_; }

QString WaterLevelGauge::text() const { return text_->text(); }

bool WaterLevelGauge::isSloshRunning() const { return slosh_ && slosh_->state() == QAbstractAnimation::Running; }

TankPainter::Frame WaterLevelGauge::frame() const {
    return TankPainter::Frame{fraction_, hasValue(), TankColors::of(AppTheme::current(), isLow()), sloshT_, flowPhase_};
}

void WaterLevelGauge::restyle() {
    const ColorScheme& scheme = AppTheme::current();
    QFont font = text_->font();
    font.setBold(true);
    text_->setFont(font);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, scheme[ColorRole::onSurface]);
    text_->setPalette(palette);
    under_ = over_ = QPixmap();  // drawn again for the new text or colours
    const std::optional<qint64> percent = hasValue() ? roundedInt(level()) : std::nullopt;
    text_->setText(percent ? localPercent(*percent) : QStringLiteral("—"));
    setAccessibleName(text_->text());
    update();
}

void WaterLevelGauge::setPercent(std::optional<double> percent) {
    const std::optional<double> old = percent_;
    const bool hadValue = hasValue();
    percent_ = percent;
    const bool sloshes = hadValue != hasValue() || (hadValue && hasValue() && std::abs(*percent_ - *old) >= 1);
    const double target = level() / 100;
    fill_->stop();
    if (target != fraction_) {
        fill_->setStartValue(fraction_);
        fill_->setEndValue(target);
        fill_->start();
    }
    restyle();
    if (sloshes) _slosh();
}

void WaterLevelGauge::_slosh() {
    if (!slosh_) {
        slosh_ = new QVariantAnimation(this);
        slosh_->setDuration(3200);
        slosh_->setStartValue(0.0);
        slosh_->setEndValue(1.0);
        connect(slosh_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            sloshT_ = value.toDouble();
            update();
        });
    }
    slosh_->stop();
    if (!AnimationSetting::I().enabled()) {
        sloshT_ = 1;
        update();
        return;
    }
    sloshT_ = 0;
    slosh_->start();
}

void WaterLevelGauge::_updateFlow() {
    const bool run = animateFlow_ && gate_ && gate_->open();
    if (run) setAttribute(Qt::WA_OpaquePaintEvent, AppCard::faceBehind(this).has_value());
    Clock& clock = Clock::I();
    if (run && !flowTimer_.isActive()) {
        flowStart_ = clock.monotonic() - flowElapsed_;
        flowTimer_ = FrameBeat::listen(this, [this] {
            const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::I().monotonic() - flowStart_).count();
            flowPhase_ = double(ms % 5000) / 5000;
            // A band that does not get painted (scrolled away, clipped) stops the flow until the gauge is
            // painted again.
            if (updateSurface()) gate_->frameAsked();
        });
    } else if (!run && flowTimer_.isActive()) {
        flowTimer_.cancel();
        flowTimer_ = ClockTimer();
        flowElapsed_ = clock.monotonic() - flowStart_;  // the phase resumes from here
    }
}

bool WaterLevelGauge::updateSurface() {
    // Only the waves move with the flow: the band inside the tank that they can sweep at the slosh's
    // present height is repainted, nothing when there is no liquid. The slosh and the fill repaint the
    // whole gauge at each of their steps, their last one included, so a band drawn for a calmer surface
    // never leaves a taller wave behind.
    if (!hasValue() || fraction_ <= 0) return false;
    const QRectF inner = tankInner(QRectF(rect()));
    const double surfaceY = inner.bottom() - inner.height() * fraction_;
    const double a = TankPainter::amplitude(sloshT_);
    // A surface moves at most 1.3 amplitudes from its base; a line widened along a slope m reaches
    // sqrt(1 + m²) times its half width up and down (the steepest slope of 1.5 waves is 1.69 a k).
    const double slope = 1.69 * a * kTwoPi * 1.5 / inner.width();
    const double stretch = std::sqrt(1 + slope * slope);
    const double above = std::max(1.5 + 1.3 * 0.8 * a, 1.3 * a + 0.75 * stretch);  // the back wave, the line's upper half
    const double below = 1.3 * a + 2.5 + 2 * stretch;                                  // the soft band's lower half
    const double top = std::floor(surfaceY - above - 1);  // a pixel more each way for the anti-aliased edges
    const double bottom = std::ceil(surfaceY + below + 1);
    const QRect band = QRect(int(inner.left()), int(top), int(inner.width()), int(bottom - top)) & inner.toAlignedRect();
    if (band.isEmpty()) return false;
    update(band);
    return true;
}

void WaterLevelGauge::paintEvent(QPaintEvent* event) {
    std::optional<QColor> face;
    if (testAttribute(Qt::WA_OpaquePaintEvent)) face = AppCard::faceBehind(this).value_or(AppSurfaces::card(AppTheme::current()));
    const qreal ratio = devicePixelRatioF();
    if (under_.isNull() || under_.size() != size() * ratio || under_.devicePixelRatio() != ratio || layersFace_ != face)
        drawStillLayers(ratio, face);
    QPainter painter(this);
    painter.drawPixmap(0, 0, under_);
    TankPainter::paintLiquid(painter, QSizeF(size()), frame(), QRectF(event->rect()));
    painter.drawPixmap(0, 0, over_);
}

void WaterLevelGauge::drawStillLayers(qreal ratio, const std::optional<QColor>& face) {
    const TankPainter::Frame f = frame();
    const QSizeF canvas(size());
    const auto layer = [&](const std::function<void(QPainter&)>& draw) {
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        draw(painter);
        painter.end();
        return QPixmap::fromImage(std::move(image));
    };
    under_ = layer([&](QPainter& painter) {
        if (face) painter.fillRect(rect(), *face);
        TankPainter::paintBody(painter, canvas, f);
    });
    over_ = layer([&](QPainter& painter) {
        TankPainter::paintMarks(painter, canvas, f);
        // The percent over its soft halo in the surface colour.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(text_->font());
        const QColor surface = AppTheme::current()[ColorRole::surface];
        const QRectF box(rect());
        // Rings of offsets at 1 and 2 units, fainter further out: a cheap stand-in for a 4-unit blur.
        for (const auto& [radius, alpha] : {std::pair{2.0, 0.25}, std::pair{1.0, 0.6}}) {
            painter.setPen(withOpacity(surface, alpha));
            for (int step = 0; step < 8; ++step) {
                const double angle = step * std::numbers::pi / 4;
                painter.drawText(box.translated(radius * std::cos(angle), radius * std::sin(angle)), Qt::AlignCenter, text_->text());
            }
        }
        painter.setPen(text_->palette().color(QPalette::WindowText));
        painter.drawText(box, Qt::AlignCenter, text_->text());
    });
    layersFace_ = face;
}
