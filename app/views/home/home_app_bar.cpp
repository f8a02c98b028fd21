/*
 * Provides three parts of the home screen's app bar: a title with an optional second line, a bell
 * with an unread badge and an indicator of the backend link. The bell and the indicator look up
 * their services when built, follow their change signals and still work out something to show when
 * a service is absent. In the indicator, refresh() reduces the app mode and the socket's status to
 * one state, which then decides its size, its drawing and what a tap does.
 */
#include "views/home/home_app_bar.h"

#include "l10n/local_number.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/demo_mode_service.h"
#include "services/notification_inbox_service.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/screen_routes.h"
#include "views/special_mode_actions.h"
#include "wids/elided_label.h"
#include "wids/key_activation.h"
#include "wids/tap_release.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

HomeAppBarTitle::HomeAppBarTitle(QWidget* parent)
    : QWidget(parent),
      title_(new ElidedLabel(QString(), TextStyles::titleLarge, QFont::DemiBold)),
      subtitle_(new ElidedLabel(QString(), TextStyles::labelSmall, QFont::DemiBold, ColorRole::onSurfaceVariant)) {
    setObjectName(QStringLiteral("homeAppBarTitle"));
    subtitle_->setObjectName(QStringLiteral("homeAppBarSubtitle"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The labels were made without a parent; adding them to the layout hands them to this widget,
    // which deletes them.
    column->addWidget(title_);
    column->addWidget(subtitle_);
    subtitle_->hide();
    restyle();
}

// An empty text hides the line, so it takes no height under the title.
void HomeAppBarTitle::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setHidden(subtitle.isEmpty());
}

// Asks isHidden(), as isVisible() would also be false while the window itself isn't shown yet.
QString HomeAppBarTitle::subtitle() const { return subtitle_->isHidden() ? QString() : subtitle_->text(); }

// Only the title is translated here. The subtitle comes from outside, so its owner has to set it
// again after a language change.
void HomeAppBarTitle::restyle() { title_->setText(tr("IVRA")); }

void HomeAppBarTitle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) restyle();
    QWidget::changeEvent(event);
}

InboxButton::InboxButton(QWidget* parent) : QWidget(parent), button_(new QToolButton(this)), badge_(new QLabel(this)) {
    setObjectName(QStringLiteral("homeInboxButton"));
    setFixedSize(44, 44);
    button_->setObjectName(QStringLiteral("homeInboxBell"));
    // Fixed places instead of a layout, so that the badge can overlap the bell.
    button_->setGeometry(2, 2, 40, 40);
    button_->setIconSize({24, 24});
    button_->setAutoRaise(true);
    connect(button_, &QToolButton::clicked, this, [] { Navigator::pushNamed(ScreenRoutes::kNotificationsV); });
    badge_->setObjectName(QStringLiteral("homeInboxBadge"));
    badge_->setAlignment(Qt::AlignCenter);
    // Lets a click on the badge through to the bell under it.
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Comes before the first setUnread(), which measures the text in the font that this style
    // sheet sets.
    restyle();
    if (auto* inbox = Registry::tryFind<NotificationInboxService>()) {
        connect(inbox, &NotificationInboxService::unreadChanged, this, &InboxButton::setUnread);
        // The signal reports later changes only, so the present count is read once here.
        setUnread(inbox->unread());
    } else {
        setUnread(0);
    }
}

QString InboxButton::badgeText() const { return badge_->text(); }
bool InboxButton::badgeShown() const { return !badge_->isHidden(); }

void InboxButton::setUnread(qint64 unread) {
    // Kept so that a change of reading direction can place the badge again.
    unread_ = unread;
    const QString text = unreadBadgeText(unread);
    badge_->setText(text);
    badge_->setHidden(text.isEmpty());
    // At least as wide as it is high, so a short text gives a circle and a longer one a pill. A
    // text 20 wide makes w 28, and x is then 44 - 28 - 2 = 14 when reading left to right.
    const int w = std::max(16, badge_->fontMetrics().horizontalAdvance(text) + 8);
    // The badge sits on the bell's top end corner.
    const int x = layoutDirection() == Qt::RightToLeft ? 2 : width() - w - 2;
    badge_->setGeometry(x, 2, w, 16);
}

// The scheme's colours are written into the icon and the style sheet at this moment, so both have
// to be made again when the palette changes.
void InboxButton::restyle() {
    const ColorScheme& s = AppTheme::current();
    button_->setIcon(AppIcons::icon(QStringLiteral("notifications"), s[ColorRole::onSurface]));
    button_->setToolTip(tr("Notifications"));
    badge_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; font-size: 10px; font-weight: 700; }")
                              .arg(s[ColorRole::error].name(), s[ColorRole::onError].name()));
}

void InboxButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) restyle();
    // The count is the same; the call only moves the badge to the other side.
    if (event->type() == QEvent::LayoutDirectionChange) setUnread(unread_);
    QWidget::changeEvent(event);
}

namespace detail_home_app_bar {

const QColor kOrange(0xFF, 0x98, 0x00);
const QColor kBlue(0x21, 0x96, 0xF3);

}  // namespace detail_home_app_bar

BackendConnectionIcon::BackendConnectionIcon(QWidget* parent) : QWidget(parent), spin_(new QTimer(this)) {
    setObjectName(QStringLiteral("homeCloudIndicator"));
    setCursor(Qt::PointingHandCursor);
    // The keyboard runs the same tap() as the mouse.
    enableKeyActivation(this, [this] { tap(); }, 8);
    spin_->setInterval(100);  // 12 steps a turn of 1200 ms
    connect(spin_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % 12;
        QWidget::update();
    });
    if (auto* demo = Registry::tryFind<DemoModeService>())
        connect(demo, &DemoModeService::appModeChanged, this, &BackendConnectionIcon::refresh);
    if (auto* hub = Registry::tryFind<WsHub>()) connect(hub, &WsHub::statusChanged, this, &BackendConnectionIcon::refresh);
    // Painting reads the colours afresh, so a new look needs a repaint but no refresh().
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

// Demo comes before offline, and both before the socket: in demo mode even a connected hub shows
// as demo. A missing hub counts as disconnected.
void BackendConnectionIcon::refresh() {
    auto* demo = Registry::tryFind<DemoModeService>();
    auto* hub = Registry::tryFind<WsHub>();
    const WSReconnectStatus status = hub ? hub->status() : WSReconnectStatus::disconnected;
    if (demo && demo->isDemoMode())
        state_ = CloudIndicatorState::demo;
    else if (demo && demo->isOfflineMode())
        state_ = CloudIndicatorState::offline;
    else if (status == WSReconnectStatus::connected)
        state_ = CloudIndicatorState::connected;
    else if (status == WSReconnectStatus::connecting)
        state_ = CloudIndicatorState::connecting;
    else
        state_ = CloudIndicatorState::disconnected;
    setProperty("state", int(state_));
    if (state_ == CloudIndicatorState::connecting) {
        // Starting a running timer begins its interval anew, so frequent refreshes would hold the
        // dots still.
        if (!spin_->isActive()) spin_->start();
    } else {
        spin_->stop();
    }
    // The size depends on the state, so it is asked for only after the state is set.
    const QSize size = sizeHint();
    setFixedSize(size);
    QWidget::update();
}

// Measures with the same bold 12 pixel font and the same words that paintEvent() draws; change
// them together. The 18 added to the width leaves 9 on each side of the centred text.
QSize BackendConnectionIcon::sizeHint() const {
    if (state_ == CloudIndicatorState::demo || state_ == CloudIndicatorState::offline) {
        QFont font = this->font();
        font.setPixelSize(12);
        font.setBold(true);
        const QString text = state_ == CloudIndicatorState::demo ? QStringLiteral("DEMO") : QStringLiteral("OFFLINE");
        return {QFontMetrics(font).horizontalAdvance(text) + 16 + 2, QFontMetrics(font).height() + 8 + 2};
    }
    return {40, 40};
}

void BackendConnectionIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = AppTheme::current();
    if (state_ == CloudIndicatorState::demo || state_ == CloudIndicatorState::offline) {
        const QColor colour = state_ == CloudIndicatorState::demo ? detail_home_app_bar::kOrange : detail_home_app_bar::kBlue;
        // Half a pixel inwards puts the 1 pixel outline on whole pixels and keeps it inside the
        // widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(colour, 1));
        p.setBrush(withOpacity(colour, 0.2));
        p.drawRoundedRect(box, 4, 4);
        QFont font = this->font();
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(rect(), Qt::AlignCenter, state_ == CloudIndicatorState::demo ? QStringLiteral("DEMO") : QStringLiteral("OFFLINE"));
        return;
    }
    const QRect square((width() - 24) / 2, (height() - 24) / 2, 24, 24);
    const QColor iconColour = s[ColorRole::onSurface];
    if (state_ == CloudIndicatorState::connecting) {
        // Twelve dots on a ring, fading behind the leading one.
        const QPointF centre = QRectF(square).center();
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            // Steps since dot i was in the lead: at phase 3, dot 3 has age 0, dot 2 age 1 and dot
            // 4 age 11. Adding 12 keeps the remainder from going negative.
            const int age = (phase_ - i + 12) % 12;
            QColor dot = iconColour;
            // Falls from 1.0 for the leading dot to about 0.22 at age 11, so no dot vanishes.
            dot.setAlphaF(1.0 - age / 12.0 * 0.85);
            // Dot 0 is at the top and the count goes clockwise, as y points down: dot 3 is at the
            // right.
            const double angle = i * std::numbers::pi / 6.0 - std::numbers::pi / 2.0;
            p.setBrush(dot);
            p.drawEllipse(centre + QPointF(std::cos(angle) * 9.0, std::sin(angle) * 9.0), 1.8, 1.8);
        }
        return;
    }
    const bool on = state_ == CloudIndicatorState::connected;
    p.drawPixmap(square, AppIcons::pixmap(on ? QStringLiteral("cloud") : QStringLiteral("cloud_off"),
                                          on ? iconColour : s[ColorRole::error], 24, devicePixelRatioF()));
}

void BackendConnectionIcon::mouseReleaseEvent(QMouseEvent* event) {
    if (isTapRelease(*this, *event)) tap();
}

void BackendConnectionIcon::tap() {
    // In these two modes the tap is about the mode, so the hub isn't asked; the argument is true
    // for demo and false for offline.
    if (state_ == CloudIndicatorState::demo || state_ == CloudIndicatorState::offline) {
        openSpecialModeDialog(state_ == CloudIndicatorState::demo);
        return;
    }
    // Asks the hub for its status at the moment of the tap instead of going by the state last
    // drawn.
    auto* hub = Registry::tryFind<WsHub>();
    tapCloudIndicator(hub ? hub->status() : WSReconnectStatus::disconnected);
}
