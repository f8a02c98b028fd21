/*
 * Plays a looping demonstration of finding a sensor's best tilt, set in a help page with numbered
 * instructions. A single progress value from 0 to 1 carries the state: the loop writes it and asks
 * for a repaint, and the paint routine turns it into seconds. The timeline functions then give the
 * tilt, quality, step and opacity for that instant. They hold no state, so a frame depends only on
 * the progress, the widget's size and font, and the colour theme. A visibility gate starts the
 * loop or parks it on one still frame.
 */
#include "views/qelvo/qelvo_align_v.h"

#include "l10n/local_number.h"
#include "theme/app_theme.h"
#include "views/qelvo/qelvo_install_diagrams.h"
#include "wids/adaptive.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"
#include "wids/shown_gate.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace detail_qelvo_align_v {

constexpr int kLoopMs = 10000;
constexpr double kStill = 0.15;  // t = 1.5 s: step 1 with its arrow
// The two edge vectors of the slanted plane, in units of the 300 × 124 box. The liquid and the
// tank top are the same parallelogram at two heights, so their centres, (128, 106) and (128, 36),
// lie exactly above one another.
const QPointF kLeftRight(176, 0);
const QPointF kForwardBack(52, -28);
const QPointF kLiquidOrigin(14, 120);
const QPointF kTopOrigin(14, 50);

// Eases a share from 0 to 1 with no speed at either end: 0.25 gives about 0.156 and 0.5 gives 0.5.
// It doesn't clamp, so callers must keep s within 0 to 1.
double smooth(double s) { return s * s * (3 - 2 * s); }

QPointF plane(QPointF origin, double u, double v) { return origin + kLeftRight * u + kForwardBack * v; }

QPolygonF quad(QPointF origin) { return QPolygonF({plane(origin, 0, 0), plane(origin, 1, 0), plane(origin, 1, 1), plane(origin, 0, 1)}); }

// Draws a double-headed arrow: each pass takes one end as the tip and sets two barbs 6 back and 4
// aside. Ends that coincide have no direction, so their heads are skipped before the division by
// the length.
void arrow(QPainter& p, QPointF a, QPointF b) {
    p.drawLine(a, b);
    for (const auto& [tip, from] : {std::pair{a, b}, std::pair{b, a}}) {
        const QPointF d = from - tip;
        const double len = std::hypot(d.x(), d.y());
        if (len <= 0) continue;
        const QPointF u = d / len;
        const QPointF n(-u.y(), u.x());
        p.drawLine(tip, tip + u * 6 + n * 4);
        p.drawLine(tip, tip + u * 6 - n * 4);
    }
}

}  // namespace detail_qelvo_align_v

using namespace detail_qelvo_align_v;

// ---- timeline -----------------------------------------------------------------------------------

double AlignTimeline::track(const QList<std::pair<double, double>>& keys, double t) {
    // The list must hold at least one key, with times ascending. This return and the skip in the
    // loop leave the previous key strictly before t, so the division below has a positive span.
    // For the left-right keys at t = 5.2, s is 0.6 / 1.2 = 0.5 and the value 0.75 − 1.4 · 0.5 =
    // 0.05.
    if (t <= keys.first().first) return keys.first().second;
    for (qsizetype i = 1; i < keys.size(); ++i) {
        if (keys[i].first < t) continue;
        const double s = (t - keys[i - 1].first) / (keys[i].first - keys[i - 1].first);
        return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * smooth(s);
    }
    return keys.last().second;
}

std::pair<double, double> AlignTimeline::tilt(double t) {
    // The last 0.4 s eases both tilts from level back to the starting pair, so the tilt at 10 s
    // equals the one at 0 s and the loop joins without a jump. The cap holds the pair for any
    // later t.
    if (t >= 9.6) {
        const double e = smooth(std::min((t - 9.6) / 0.4, 1.0));
        return {0.75 * e, 0.7 * e};
    }
    // The two searches don't overlap: left-right rests at 0.75 until forward-back has settled at
    // 4.6 s. Each one swings through level to the far side and partly back before it stops.
    return {track({{4.6, 0.75}, {5.8, -0.65}, {7.0, 0.3}, {8.2, 0.0}}, t), track({{1.0, 0.7}, {2.2, -0.7}, {3.4, 0.35}, {4.6, 0.0}}, t)};
}

int AlignTimeline::quality(double t) {
    // Reading the tilt 0.4 s earlier makes the lag; the floor at 0 keeps the first moments on the
    // starting tilt.
    const auto [a, b] = tilt(std::max(t - 0.4, 0.0));
    // 1.0525 is 0.75² + 0.7², the starting tilt's squared size, so that tilt scores 0 and level
    // scores 1.
    const double q = std::clamp(1 - (a * a + b * b) / 1.0525, 0.0, 1.0);
    // Rounds to fifths, the steps of the bar. With forward-back level and left-right still at
    // 0.75, q is about 0.47, 5q rounds to 2 and the result is 40.
    return int(std::round(5 * q)) * 20;
}

// 4.6 and 8.2 are the times at which the two tilt tracks settle, so they must change together with
// the keys in tilt().
int AlignTimeline::reached(double t) { return t >= 8.2 ? 3 : t >= 4.6 ? 2 : 1; }

double AlignTimeline::opacity(double t) {
    if (t < 9.6) return 1;
    // Half a sine wave: the opacity dips from 1 to 0.15 and is back at 1 at 10 s, so the return to
    // the starting tilt is shown faded.
    return 1 - 0.85 * std::sin(M_PI * std::min(t - 9.6, 0.4) / 0.4);
}

// ---- the animation ------------------------------------------------------------------------------

SensorAlignAnimation::SensorAlignAnimation(QWidget* parent) : QWidget(parent), loop_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("wlAlignAnimation"));
    setLayoutDirection(Qt::LeftToRight);
    loop_->setStartValue(0.0);
    loop_->setEndValue(1.0);
    loop_->setDuration(kLoopMs);
    loop_->setLoopCount(-1);
    connect(loop_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();  // only the drawing repaints
    });
    // The loop runs while the drawing can be seen and the desktop wants animations.
    new ShownGate(this, [this](bool open) { followAnimationSetting(open); });
    // Called last, so construction ends with the loop stopped and the still frame set; a later
    // call with true starts it.
    followAnimationSetting(false);
}

bool SensorAlignAnimation::animating() const { return loop_->state() == QAbstractAnimation::Running; }

// Unlike a pause, the stop forgets the position: the next start plays the search again from its
// first second. The still value is written after the stop, so no tick replaces it.
void SensorAlignAnimation::followAnimationSetting(bool run) {
    if (!run) {
        loop_->stop();
        progress_ = kStill;
        update();
    } else if (loop_->state() != QAbstractAnimation::Running) {
        loop_->start();
    }
}

void SensorAlignAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 300 × 124 box scaled to fit, proportions kept, centred.
    const double scale = std::min(width() / double(kBox.width()), height() / double(kBox.height()));
    // From here on all coordinates are those of the box. A widget of 600 × 200 gets the scale 200
    // / 124 ≈ 1.61 and a margin of about 58 on the left and right.
    p.translate((width() - kBox.width() * scale) / 2, (height() - kBox.height() * scale) / 2);
    p.scale(scale, scale);
    // Seconds for the timeline; the factor must stay equal to kLoopMs / 1000.
    const double t = progress_ * 10;
    const ColorScheme& scheme = AppTheme::current();
    const QColor primary = scheme[ColorRole::primary];
    const QColor tertiary = QelvoDraw::role(ColorRole::tertiary, ColorRole::secondary);
    const QColor outline = QelvoDraw::role(ColorRole::outline, ColorRole::onBackground);
    p.setOpacity(AlignTimeline::opacity(t));

    // Step markers.
    p.setPen(QPen(outline, 1.2));
    // Runs between the first and last marker centres, 22 and 22 + 28 · 2 = 78. The filled discs
    // come later and cover it.
    p.drawLine(QPointF(22, 10), QPointF(78, 10));
    QFont digits = font();
    digits.setPixelSize(10);
    digits.setBold(true);
    p.setFont(digits);
    const int reached = AlignTimeline::reached(t);
    for (int i = 0; i < 3; ++i) {
        const QPointF c(22 + 28 * i, 10);
        const bool on = i < reached;
        p.setPen(on ? Qt::NoPen : QPen(outline, 1));
        p.setBrush(on ? (i == 2 ? primary : tertiary) : QelvoDraw::role(ColorRole::surfaceContainerHighest, ColorRole::surface));
        p.drawEllipse(c, 8, 8);
        const QColor ink = on ? scheme[i == 2 ? ColorRole::onPrimary : ColorRole::onTertiary] : scheme[ColorRole::onSurface];
        p.setPen(QPen(ink, 1.6));
        if (i < 2)
            p.drawText(QRectF(c.x() - 8, c.y() - 8, 16, 16), Qt::AlignCenter, localNumber(qint64(i) + 1));
        else
            p.drawPolyline(QPolygonF({c + QPointF(-3.5, 0), c + QPointF(-1, 3), c + QPointF(4, -3)}));
    }

    const auto [lr, fb] = AlignTimeline::tilt(t);
    const int quality = AlignTimeline::quality(t);
    const QPointF liquidCentre = plane(kLiquidOrigin, 0.5, 0.5);
    const QPointF pivot = plane(kTopOrigin, 0.5, 0.5);
    // A tilt of 1 moves the spot by 0.24 of the plane's width or 0.42 of its depth. The starting
    // tilt puts it about 47 right of and 8 above the target; a level sensor puts it on the target.
    const QPointF spot = liquidCentre + kLeftRight * (lr * 0.24) + kForwardBack * (fb * 0.42);

    // Liquid surface.
    p.setPen(QPen(outline, 1));
    p.setBrush(QelvoDraw::role(ColorRole::primaryContainer, ColorRole::primary));
    p.drawPolygon(quad(kLiquidOrigin));

    // Guide arrow.
    if (AlignTimeline::arrowShown(t)) {
        p.setPen(QPen(tertiary, 1.6));
        // In the first search the arrow is shifted by the current left-right tilt, so that it runs
        // through the moving spot. In the second, forward-back is already level and the arrow
        // passes through the target. The factor 1.12 makes it 12 % longer than the travel for a
        // tilt of 1.
        if (t < 4.6) {
            const QPointF through = liquidCentre + kLeftRight * (lr * 0.24);
            const QPointF half = kForwardBack * 0.42 * 1.12;
            arrow(p, through - half, through + half);
        } else {
            const QPointF half = kLeftRight * 0.24 * 1.12;
            arrow(p, liquidCentre - half, liquidCentre + half);
        }
    }

    // Target.
    p.setPen(QPen(scheme[ColorRole::onSurface], 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(liquidCentre, 15, 6);

    // Tank top.
    p.save();
    // Multiplied, not set, so the top still fades with the whole drawing during the reset.
    p.setOpacity(p.opacity() * 0.85);
    p.setPen(QPen(outline, 1));
    p.setBrush(QelvoDraw::role(ColorRole::surfaceContainerHighest, ColorRole::surface));
    p.drawPolygon(quad(kTopOrigin));
    p.restore();

    // Beam.
    p.setPen(Qt::NoPen);
    // The beam grows denser with the quality, from an opacity of 0.08 at 0 to 0.28 at 100.
    p.setBrush(withOpacity(primary, 0.08 + 0.2 * quality / 100.0));
    p.drawPolygon(QPolygonF({pivot + QPointF(-4, 6), pivot + QPointF(4, 6), spot + QPointF(17, 0), spot + QPointF(-17, 0)}));

    // Spot, with a check badge once aligned.
    const bool aligned = AlignTimeline::aligned(t);
    p.setBrush(aligned ? primary : tertiary);
    p.drawEllipse(spot, 17, 6.5);
    if (aligned) QelvoDraw::badge(p, spot + QPointF(28, -12), true, primary);

    // Sensor hanging from the pivot, pointing at the spot.
    const QPointF toward = spot - pivot;
    // With x before y, atan2 measures from straight down, the way the body is drawn. The starting
    // tilt gives about 37°. The rotation is negated because a positive one turns clockwise on
    // screen and would swing the lower end left for a spot on the right.
    const double angle = std::atan2(toward.x(), toward.y()) * 180 / M_PI;
    p.save();
    p.translate(pivot);
    p.rotate(-angle);
    QPainterPath body;
    body.addRoundedRect(QRectF(-6, 0, 12, 18), 3, 3);
    p.fillPath(body, primary);
    p.restore();
    p.setBrush(scheme[ColorRole::onSurface]);
    p.drawEllipse(pivot, 2.5, 2.5);

    // Quality bar.
    const QRectF bar(262, 22, 14, 94);
    QPainterPath track;
    track.addRoundedRect(bar, 4, 4);
    p.fillPath(track, QelvoDraw::role(ColorRole::surfaceContainerHighest, ColorRole::surface));
    if (quality > 0) {
        p.save();
        // The clip gives the plain rectangle the bar's rounded corners; the restore lifts it
        // before the ticks and outline. A quality of 40 fills 37.6 of the 94 units, from the
        // bottom up.
        p.setClipPath(track);
        const double h = bar.height() * quality / 100.0;
        p.fillRect(QRectF(bar.left(), bar.bottom() - h, bar.width(), h), quality == 100 ? primary : tertiary);
        p.restore();
    }
    p.setPen(QPen(outline, 1));
    // Four ticks cut the bar into fifths, one for each 20 points of quality.
    for (int i = 1; i < 5; ++i) p.drawLine(QPointF(bar.left(), bar.top() + bar.height() * i / 5), QPointF(bar.right(), bar.top() + bar.height() * i / 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(track);
    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);
    p.setPen(scheme[ColorRole::onSurface]);
    p.drawText(QRectF(bar.center().x() - 20, 6, 40, 14), Qt::AlignCenter, localPercent(quality));
}

// ---- the screen ---------------------------------------------------------------------------------

QELvoAlignV::QELvoAlignV(QWidget* parent) : QWidget(parent), animation_(new SensorAlignAnimation) {
    setObjectName(QStringLiteral("QELvoAlignV"));
    auto* scaffold = new CScaffold(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    scaffold->setAppBar(new CAppBar2(tr("Align the sensor")));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(14);
    animation_->setFixedHeight(200);
    // The animation was created without a parent; adding it to this layout makes it a child of
    // `content`, which then owns it.
    column->addWidget(animation_);
    // Builds one numbered row without a parent, for the column to adopt. The radius of 11 is half
    // the fixed 22, which turns the number's background into a disc.
    auto step = [&](int n, const QString& text) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        QLabel* number = plainLabel(localNumber(qint64(n)), TextStyles::bodySmall, QFont::Bold, ColorRole::onTertiary, false);
        number->setFixedSize(22, 22);
        number->setAlignment(Qt::AlignCenter);
        number->setStyleSheet(QStringLiteral("background: %1; border-radius: 11px;").arg(QelvoDraw::role(ColorRole::tertiary, ColorRole::secondary).name()));
        line->addWidget(number, 0, Qt::AlignTop);
        line->addWidget(plainLabel(text, TextStyles::bodyMedium), 1);
        return row;
    };
    column->addWidget(step(1, tr("Tilt the sensor slowly forward and back. Stop where the quality is highest.")));
    column->addWidget(step(2, tr("Then tilt it slowly left and right. Stop at the highest quality again and fix it there.")));
    column->addWidget(plainLabel(tr("Move in small steps and wait about two seconds at each one: the quality follows a moment later."),
                                 TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
    column->addStretch(1);
    scaffold->setBody(adaptivePageScroll(content, 840, 900, 960));
}
