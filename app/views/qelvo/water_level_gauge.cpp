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
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace detail_water_level_gauge {

using namespace std::chrono_literals;

constexpr double kTwoPi = 2 * std::numbers::pi;

QColor tankTowardsWhite(const QColor& c, double t) {
    return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * t), float(c.greenF() + (1 - c.greenF()) * t),
                            float(c.blueF() + (1 - c.blueF()) * t));
}

double tankEaseOutCubic(double t) { return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(t, 0.0, 1.0)); }
double tankEaseOut(double t) { return QEasingCurve(QEasingCurve::OutQuad).valueForProgress(std::clamp(t, 0.0, 1.0)); }

QPainterPath tankClosedBelow(QPainterPath surface, const QRectF& inner) {
    surface.lineTo(inner.right(), inner.bottom());
    surface.lineTo(inner.left(), inner.bottom());
    surface.closeSubpath();
    return surface;
}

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
    const double left = rect.left();
    const double right = rect.right();
    const double k = kTwoPi / ((right - left) / 1.5);
    const auto y = [&](double x) {
        const double u = x - left;
        return base - amplitude * std::sin(k * u + phase) - 0.3 * amplitude * std::sin(2.3 * k * u - 2 * phase);
    };
    QPainterPath path(QPointF(left, y(left)));
    for (double x = left + 2; x < right; x += 2) path.lineTo(x, y(x));
    path.lineTo(right, y(right));
    return path;
}

void TankPainter::paint(QPainter& painter, const QSizeF& size, const Frame& f) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF outer(QPointF(0, 0), size);
    painter.setBrush(f.colors.body);
    painter.drawRoundedRect(outer, 16, 16);
    const QRectF inner = outer.adjusted(4, 4, -4, -4);
    painter.setBrush(f.colors.inner);
    painter.drawRoundedRect(inner, 12, 12);
    const double h = inner.height();

    if (f.hasValue && f.fraction > 0) {
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(inner, 12, 12);
        painter.setClipPath(clip);
        const double surfaceY = inner.bottom() - h * f.fraction;
        const double a = amplitude(f.sloshT);
        const double phi = phase(f.flowPhase, f.sloshT);
        painter.setBrush(withOpacity(f.colors.liquidTop, 0.45));
        painter.drawPath(tankClosedBelow(_surface(inner, surfaceY - 1.5, 0.8 * a, 2.2 - phi), inner));
        const QPainterPath front = _surface(inner, surfaceY, a, phi);
        QLinearGradient gradient(QPointF(0, surfaceY - 1.3 * a), QPointF(0, inner.bottom()));
        gradient.setColorAt(0, f.colors.liquidTop);
        gradient.setColorAt(1, f.colors.liquidBottom);
        painter.setBrush(gradient);
        painter.drawPath(tankClosedBelow(front, inner));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(f.colors.surfaceLine, 0.25), 4));
        painter.drawPath(front.translated(0, 2.5));
        painter.setPen(QPen(f.colors.surfaceLine, 1.5));
        painter.drawPath(front);
        painter.restore();
    }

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
    halo_ = QPixmap();  // drawn again for the new text or colours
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
            if (!gate_->checkOnScreen()) return;  // scrolled away: stopped until painted again
            const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::I().monotonic() - flowStart_).count();
            flowPhase_ = double(ms % 5000) / 5000;
            updateSurface();
        });
    } else if (!run && flowTimer_.isActive()) {
        flowTimer_.cancel();
        flowTimer_ = ClockTimer();
        flowElapsed_ = clock.monotonic() - flowStart_;  // the phase resumes from here
    }
}

void WaterLevelGauge::updateSurface() {
    // Only the waves move with the flow: the band they can sweep at the slosh's height is repainted (the
    // slosh and the fill repaint the whole gauge), nothing when there is no liquid.
    if (!hasValue() || fraction_ <= 0) return;
    const QRectF inner = QRectF(rect()).adjusted(4, 4, -4, -4);
    const double surfaceY = inner.bottom() - inner.height() * fraction_;
    const double reach = 1.3 * TankPainter::amplitude(0);
    update(QRect(0, int(std::floor(surfaceY - reach - 5)), width(), int(std::ceil(2 * reach + 12))) & rect());
}

void WaterLevelGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (testAttribute(Qt::WA_OpaquePaintEvent))
        painter.fillRect(rect(), AppCard::faceBehind(this).value_or(AppSurfaces::card(AppTheme::current())));
    TankPainter::paint(painter, QSizeF(size()), frame());
    // The percent over its soft halo in the surface colour, drawn once per text and kept: a frame of
    // the flow only blits it.
    const qreal ratio = devicePixelRatioF();
    if (halo_.isNull() || halo_.size() != size() * ratio) {
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter halo(&image);
        halo.setRenderHint(QPainter::Antialiasing);
        halo.setRenderHint(QPainter::TextAntialiasing);
        halo.setFont(text_->font());
        const QColor surface = AppTheme::current()[ColorRole::surface];
        const QRect box = rect();
        // Rings of offsets at 1 and 2 units, fainter further out: a cheap stand-in for a 4-unit blur.
        for (const auto& [radius, alpha] : {std::pair{2.0, 0.25}, std::pair{1.0, 0.6}}) {
            halo.setPen(withOpacity(surface, alpha));
            for (int step = 0; step < 8; ++step) {
                const double angle = step * std::numbers::pi / 4;
                halo.drawText(QRectF(box).translated(radius * std::cos(angle), radius * std::sin(angle)), Qt::AlignCenter, text_->text());
            }
        }
        halo.setPen(text_->palette().color(QPalette::WindowText));
        halo.drawText(QRectF(box), Qt::AlignCenter, text_->text());
        halo.end();
        halo_ = QPixmap::fromImage(std::move(image));
    }
    painter.drawPixmap(0, 0, halo_);
}
