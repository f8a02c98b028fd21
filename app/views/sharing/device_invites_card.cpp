/*
 * Draws a tappable banner with the number of waiting device invites, and a tap on it opens the
 * invites screen. The constructor builds the widgets with empty labels, and retranslate() then
 * writes both texts from count_. A new count and a language change go through that same function,
 * so number and wording stay in step. The count comes from the caller; no service is asked for it
 * here.
 */
#include "views/sharing/device_invites_card.h"

#include "l10n/local_number.h"
#include "platform/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/screen_routes.h"
#include "wids/app_card.h"
#include "wids/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DeviceInvitesCard::DeviceInvitesCard(int count, QWidget* parent) : QWidget(parent), count_(count) {
    setObjectName(QStringLiteral("deviceInvitesCard"));
    const ColorScheme& scheme = AppTheme::current();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* mark = new QLabel;
    mark->setPixmap(AppIcons::pixmap(QStringLiteral("mark_email_unread"), scheme[ColorRole::primary], 24, devicePixelRatioF()));
    row->addWidget(mark);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold);
    title_->setObjectName(QStringLiteral("deviceInvitesCard-title"));
    subtitle_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    auto* chevron = new QLabel;
    // The chevron points the way the page opens: to the end of the line.
    const QPixmap arrow = AppIcons::pixmap(QStringLiteral("chevron_right"), scheme[ColorRole::onSurfaceVariant], 24, devicePixelRatioF());
    // Scaling x by -1 mirrors the pixmap, so one icon serves both reading directions.
    chevron->setPixmap(layoutDirection() == Qt::RightToLeft ? arrow.transformed(QTransform().scale(-1, 1)) : arrow);
    row->addWidget(chevron);

    auto* card = new AppCard(content, {.onTap = [this] { open(); }}, {16, 10, 12, 10});
    QColor border = scheme[ColorRole::primary];
    border.setAlphaF(0.4);
    card->setBorder(QPen(border, 1));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    // Needs count_ and both labels in place, since it fills the labels created empty above.
    retranslate();
}

// The number is part of the title's text, so a new count means writing the title again.
void DeviceInvitesCard::setCount(int count) {
    count_ = count;
    retranslate();
}

QString DeviceInvitesCard::title() const { return title_->text(); }
QString DeviceInvitesCard::subtitle() const { return subtitle_->text(); }

void DeviceInvitesCard::open() { Navigator::pushNamed(ScreenRoutes::kDeviceInvitesV); }

void DeviceInvitesCard::retranslate() {
    // With count_ at 3, %1 becomes whatever localNumber(3) gives.
    title_->setText(tr("Device invites waiting: %1").arg(localNumber(count_)));
    subtitle_->setText(tr("Accept or decline"));
}

void DeviceInvitesCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}
