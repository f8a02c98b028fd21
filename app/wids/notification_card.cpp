/*
 * Assembles a tappable card from an icon and a wrapping text, and keeps its colours in step with
 * the theme. One lambda does the colouring, run once at construction and again at each theme
 * change. A tap on the card goes through tap(), which runs the caller's action.
 */
#include "wids/notification_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/app_card.h"
#include "wids/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

NotificationCard::NotificationCard(std::function<void()> onTap, const QString& text, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), text_(text) {
    setObjectName(QStringLiteral("notificationCard"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("notificationIcon"));
    icon->setFixedSize(22, 22);
    auto* label = plainLabel(text, TextStyles::bodyMedium, QFont::DemiBold, ColorRole::onTertiaryContainer, true);
    label->setObjectName(QStringLiteral("notificationText"));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Equal stretches at both ends keep icon and text together in the middle.
    row->addStretch(1);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* card = new AppCard(content, AppCard::Handlers{[this] { tap(); }, {}, {}}, QMargins(14, 12, 14, 12));
    const auto paint = [this, card, icon, label] {
        const ColorScheme& scheme = AppTheme::current();
        card->setFillColor(scheme[ColorRole::tertiaryContainer]);
        icon->setPixmap(AppIcons::pixmap(QStringLiteral("warning"), scheme[ColorRole::onTertiaryContainer], 22, devicePixelRatioF()));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, scheme[ColorRole::onTertiaryContainer]);
        label->setPalette(palette);
    };
    paint();
    // The card is the connection's context: once it is destroyed, the lambda, which holds plain
    // pointers to the card and its parts, is no longer called.
    connect(&AppTheme::notifier(), &AppTheme::changed, card, paint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

void NotificationCard::setText(const QString& text) {
    text_ = text;
    // The label is found by the object name given in the constructor, so the two must stay the
    // same.
    if (auto* label = findChild<QLabel*>(QStringLiteral("notificationText"))) label->setText(text);
}

void NotificationCard::tap() {
    // An empty action makes a tap do nothing.
    if (onTap_) onTap_();
}
