#include "views/security_system/wss_on_off.h"
#include "platform/clock.h"
#include "platform/page_guard.h"

#include "services/handlers.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"
#include "wids/shown_gate.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <optional>

namespace detail_wss_on_off {

struct ModeLook {
    QString icon;
    QColor accent;
    QColor soft;
};

ModeLook lookOf(SSState mode, const ColorScheme& scheme) {
    switch (mode.value()) {
    case SSState::stay: return {QStringLiteral("home-fill"), QColor(0x26A69A), QColor(0x4DB6AC)};
    case SSState::away: return {QStringLiteral("shield-fill"), QColor(0xEF5350), QColor(0xE57373)};
    default: return {QStringLiteral("lock_open"), scheme[ColorRole::onSurface], scheme[ColorRole::onSurfaceVariant]};
    }
}

QString labelOf(SSState mode) {
    if (mode == SSState::off) return WSS_ON_OFF::tr("Off");
    return mode.localizedLabel();
}

// A 20-unit ring with an open quarter: the pending button's mark.
QIcon ringIcon(const QColor& colour) {
    QPixmap pixmap(40, 40);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(2, 2, 16, 16), 90 * 16, -270 * 16);
    return QIcon(pixmap);
}

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// The siren circle's pictures, one for each step of its pulse. The pulse's colour moves a quarter of the
// way between two theme colours in 32 steps (a step moves a channel by a level and a half at most), so
// each of the 33 pictures is drawn once and kept for all circles: a frame copies a kept picture (4 KiB at
// pixel ratio 1) instead of blending an anti-aliased circle and the bell twelve times a second. (Kept by
// exact colour, the hundred-odd colours of the blend came up at the beat's random phases, and pictures
// were still being drawn a minute into a pulse.) Another theme or pixel ratio starts them afresh.
constexpr int kPulseSteps = 32;
struct SirenPictures {
    QColor face;
    QColor bell;
    qreal ratio = 0;
    // No picture is made before the first paint: a pixmap cannot be made before the application.
    std::optional<QPixmap> bellPicture;
    QHash<int, QPixmap> bySteps;
};
SirenPictures sirenPictures;
int sirenCircles = 0;

// The banner's 32-unit circle with the ringing bell, painted in the error colour moved towards the
// error-container colour by a quarter of the pulse. It stands inside the banner's error-container face and
// paints that face around itself, so a frame of the pulse repaints the circle alone, and only when its
// step moves.
class SirenCircle : public QWidget {
public:
    explicit SirenCircle(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("sirenCircle"));
        setFixedSize(32, 32);
        setAttribute(Qt::WA_OpaquePaintEvent);
        ++sirenCircles;
    }
    ~SirenCircle() override {
        if (--sirenCircles == 0) sirenPictures = SirenPictures{};  // the last banner takes the pictures with it
    }
    // Returns whether a frame was asked for: only when the pulse moves to another step.
    bool setPulse(double v) {
        pulse_ = v;
        const int step = stepOf(v);
        if (step == step_) return false;
        step_ = step;
        update();
        return true;
    }
    double pulse() const { return pulse_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture(step_));
    }

private:
    static int stepOf(double pulse) { return int(std::lround(std::clamp(pulse, 0.0, 1.0) * kPulseSteps)); }

    const QPixmap& picture(int step) const {
        SirenPictures& kept = sirenPictures;
        const ColorScheme& scheme = AppTheme::current();
        const qreal ratio = devicePixelRatioF();
        if (kept.face != scheme[ColorRole::errorContainer] || kept.bell != scheme[ColorRole::onError] || kept.ratio != ratio)
            kept = SirenPictures{scheme[ColorRole::errorContainer], scheme[ColorRole::onError], ratio, {}, {}};
        const auto found = kept.bySteps.constFind(step);
        if (found != kept.bySteps.constEnd()) return *found;
        if (!kept.bellPicture)
            kept.bellPicture = AppIcons::icon(QStringLiteral("notifications_active"), kept.bell, 18).pixmap(18, 18, QIcon::Normal, QIcon::On);
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.fillRect(rect(), kept.face);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(double(step) / kPulseSteps));
        painter.drawEllipse(QRectF(rect()));
        painter.drawPixmap(QPoint((width() - 18) / 2, (height() - 18) / 2), *kept.bellPicture);
        painter.end();
        return *kept.bySteps.insert(step, QPixmap::fromImage(std::move(image)));
    }

    static QColor colour(double pulse) {
        const ColorScheme& scheme = AppTheme::current();
        const QColor a = scheme[ColorRole::error];
        const QColor b = scheme[ColorRole::errorContainer];
        const double v = pulse * 0.25;
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * v, a.greenF() + (b.greenF() - a.greenF()) * v,
                                a.blueF() + (b.blueF() - a.blueF()) * v);
    }

    double pulse_ = 0;
    int step_ = 0;
};

}  // namespace detail_wss_on_off

using namespace detail_wss_on_off;

WSS_ON_OFF::WSS_ON_OFF(ModuleVM module, QWidget* parent) : QWidget(parent), module_(std::move(module)) {
    setObjectName(QStringLiteral("securityControl"));
    build();
}

SSState WSS_ON_OFF::displayedMode(std::optional<SSState> state) {
    if (!state) return SSState::off;
    switch (state->value()) {
    case SSState::night:
    case SSState::stay: return SSState::stay;
    case SSState::away: return SSState::away;
    default: return SSState::off;
    }
}

QList<SSState> WSS_ON_OFF::offeredModes(const ModuleVM& module) {
    QList<SSState> modes = {SSState::off};
    if (module.firmwareAtLeast(QStringLiteral("4.32"))) modes.append(SSState::stay);
    modes.append(SSState::away);
    return modes;
}

bool WSS_ON_OFF::sirenActive(const ModuleVM& module) {
    const std::optional<ModuleDOut> siren = module.securitySirenOutput();
    return siren && siren->state == 1;
}

bool WSS_ON_OFF::setModule(ModuleVM module) {
    if (offeredModes(module) != modes_) return false;
    const bool restyleNeeded = displayedMode(module.ssState) != displayedMode(module_.ssState);
    module_ = std::move(module);
    followSiren();
    if (restyleNeeded) restyle();
    return true;
}

void WSS_ON_OFF::pulseWhile(bool open) {
    const Clock& clock = Clock::I();
    if (open && !pulseBeat_.isActive()) {
        pulseStart_ = clock.monotonic() - pulseElapsed_;
        pulseBeat_ = FrameBeat::listen(banner_, [this] {
            const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::I().monotonic() - pulseStart_).count();
            pulse_->setCurrentTime(int(ms % pulse_->duration()));
            // A frame the circle does not get painted (scrolled away, covered) closes the gate until the
            // circle is painted again.
            if (static_cast<SirenCircle*>(bannerCircle_)->setPulse(pulse_->currentValue().toDouble())) pulseGate_->frameAsked();
        });
    } else if (!open && pulseBeat_.isActive()) {
        pulseBeat_.cancel();
        pulseBeat_ = ClockTimer();
        pulseElapsed_ = clock.monotonic() - pulseStart_;  // the pulse resumes from here
    }
}

QAbstractButton* WSS_ON_OFF::choice(SSState mode) const {
    const qsizetype at = modes_.indexOf(mode);
    return at < 0 ? nullptr : choices_.at(at);
}

void WSS_ON_OFF::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    followSiren();

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    modes_ = offeredModes(module_);
    for (const SSState mode : modes_) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("securityChoice"));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize({20, 20});
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(60);
        button->setCursor(Qt::PointingHandCursor);
        button->setText(labelOf(mode));
        button->setAccessibleName(labelOf(mode));
        connect(button, &QToolButton::clicked, this, [this, mode] { detach(_set(mode), "WSS_ON_OFF::_set"); });
        row->addWidget(button, 1);
        choices_.append(button);
    }
    column->addLayout(row);
    restyle();
}

void WSS_ON_OFF::followSiren() {
    const bool active = sirenActive(module_);
    if (!banner_ && !active) return;
    if (!banner_) {
        const ColorScheme& scheme = AppTheme::current();
        banner_ = new QWidget;
        banner_->setObjectName(QStringLiteral("sirenBanner"));
        banner_->setAttribute(Qt::WA_StyledBackground, true);
        banner_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(banner_);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        auto* circle = new SirenCircle;
        bannerCircle_ = circle;
        row->addWidget(circle);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        bannerCaption_ = plainLabel(bannerCaption(), TextStyles::labelSmall, QFont::Bold, ColorRole::onErrorContainer);
        bannerCaption_->setObjectName(QStringLiteral("sirenCaption"));
        texts->addWidget(bannerCaption_);
        bannerName_ = new ElidedLabel(sirenName(module_), TextStyles::bodyMedium, QFont::Bold, ColorRole::onErrorContainer);
        bannerName_->setObjectName(QStringLiteral("sirenName"));
        texts->addWidget(bannerName_);
        row->addLayout(texts, 1);
        // Styled once; the pulse repaints the circle alone.
        banner_->setStyleSheet(QStringLiteral("QWidget#sirenBanner { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                   .arg(scheme[ColorRole::errorContainer].name(), withOpacity(scheme[ColorRole::error], 0.45).name(QColor::HexArgb)));

        // The pulse: 0 to 1 in 900 ms and back, repeating while the banner can be seen. Its curve is the
        // animation's; the screens' frame beat moves it on, rather than Qt's animation timer at the
        // display's rate.
        pulse_ = new QVariantAnimation(this);
        pulse_->setStartValue(0.0);
        pulse_->setKeyValueAt(0.5, 1.0);
        pulse_->setEndValue(0.0);
        pulse_->setDuration(1800);
        // The circle is what the pulse paints: its gate opens while it is shown and painted.
        pulseGate_ = new ShownGate(circle, [this](bool open) { pulseWhile(open); }, ShownGate::Motion::ignores);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, banner_);
    }
    if (bannerName_->text() != sirenName(module_)) bannerName_->setText(sirenName(module_));
    banner_->setVisible(active);
}

void WSS_ON_OFF::restyle() {
    const ColorScheme& scheme = AppTheme::current();
    const bool dark = scheme.isDark();
    const SSState shown = displayedMode(module_.ssState);
    for (qsizetype i = 0; i < modes_.size(); ++i) {
        const SSState mode = modes_.at(i);
        QAbstractButton* button = choices_.at(i);
        const ModeLook look = lookOf(mode, scheme);
        const bool selected = mode == shown;
        const bool pending = pending_ && *pending_ == mode;
        button->setEnabled(!pending_);
        button->setProperty("selected", selected);
        button->setIcon(pending ? ringIcon(look.accent)
                                : AppIcons::icon(look.icon, selected ? look.accent : withAlpha(look.soft, 190), 20));
        const QColor card = AppSurfaces::card(scheme);
        QString style;
        if (selected) {
            const QColor base = dark ? scheme[ColorRole::surfaceContainerHigh] : card;
            const QColor tint = withAlpha(look.accent, dark ? 55 : 24);
            const double a = tint.alphaF();
            const QColor over = QColor::fromRgbF(base.redF() * (1 - a) + tint.redF() * a, base.greenF() * (1 - a) + tint.greenF() * a,
                                                 base.blueF() * (1 - a) + tint.blueF() * a);
            style = QStringLiteral("QToolButton { background: %1; border: 1.5px solid %2; border-radius: 16px; color: %3; font-size: 11px;"
                                   " font-weight: bold; padding: 8px 4px; }")
                        .arg(over.name(), withAlpha(look.accent, 190).name(QColor::HexArgb), look.accent.name());
        } else {
            style = QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 16px; color: %3; font-size: 11px;"
                                   " font-weight: 500; padding: 8px 4px; }")
                        .arg(card.name(), withAlpha(scheme[ColorRole::outlineVariant], 110).name(QColor::HexArgb),
                             scheme[ColorRole::onSurfaceVariant].name());
        }
        button->setStyleSheet(style);
    }
}

Task<> WSS_ON_OFF::_set(SSState target) {
    if (pending_ || target == displayedMode(module_.ssState)) co_return;
    const PageGuard self(this);
    pending_ = target;
    restyle();
    try {
        co_await Handlers::on_security_system_state_tap(self->module_, target);
    } catch (const std::exception& e) {
        // The handler has shown what it knows; anything else it lets through is told here.
        LogA::e(QStringLiteral("security state change failed: ") + QString::fromUtf8(e.what()));
        AppNotice::error(Utils::generateErrorMessage(std::current_exception()));
    }
    if (!self) co_return;
    self->pending_.reset();
    self->restyle();
}

QString WSS_ON_OFF::bannerCaption() { return tr("Active").toUpper(); }

QString WSS_ON_OFF::sirenName(const ModuleVM& module) {
    const std::optional<ModuleDOut> siren = module.securitySirenOutput();
    return siren && siren->name && !siren->name->trimmed().isEmpty() ? *siren->name : tr("Alarm Siren");
}

void WSS_ON_OFF::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        for (qsizetype i = 0; i < modes_.size(); ++i) {
            choices_.at(i)->setText(labelOf(modes_.at(i)));
            choices_.at(i)->setAccessibleName(labelOf(modes_.at(i)));
        }
        // The banner's caption and the siren's default name, in place.
        if (bannerCaption_) bannerCaption_->setText(bannerCaption());
        if (bannerName_) bannerName_->setText(sirenName(module_));
    }
    QWidget::changeEvent(event);
}
