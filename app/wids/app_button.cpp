#include "wids/app_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/key_activation.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

AppButton::AppButton(const QString& label, std::function<void()> onPressed, AppButtonVariant variant, const QString& icon,
                     bool fullWidth, QWidget* parent)
    : QPushButton(label, parent), variant_(variant), icon_(icon) {
    static const char* const names[] = {"primary", "secondary", "text"};
    setProperty("variant", QString::fromLatin1(names[static_cast<int>(variant)]));
    setCursor(Qt::PointingHandCursor);
    FocusRing::installWatcher();  // the ring and Enter for the keyboard's button
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onPressed_) onPressed_();
    });
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &AppButton::restyle);
    setOnPressed(std::move(onPressed));
}

void AppButton::setOnPressed(std::function<void()> onPressed) {
    onPressed_ = std::move(onPressed);
    setEnabled(static_cast<bool>(onPressed_));
    restyle();
}

void AppButton::setIconName(const QString& icon) {
    if (icon == icon_) return;
    icon_ = icon;
    restyle();
    updateGeometry();
    update();
}

void AppButton::restyle() {
    if (icon_.isEmpty()) return;
    const ColorScheme& s = AppTheme::current();
    QColor colour = variant_ == AppButtonVariant::primary ? s[ColorRole::onPrimary] : s[ColorRole::primary];
    if (!isEnabled()) colour = withOpacity(s[ColorRole::onSurface], 0.38);
    setIcon(AppIcons::icon(icon_, colour, 18));
    setIconSize({18, 18});
}

namespace detail_app_button {

constexpr int kGap = 6;         // between the icon and the label
constexpr int kStyleGap = 4;    // what the style's size hint leaves between them
constexpr int kSlack = 2;       // so that a label that fits is never elided by rounding

}  // namespace detail_app_button

QSize AppButton::sizeHint() const {
    QSize size = QPushButton::sizeHint();
    if (!icon_.isEmpty()) size.rwidth() += detail_app_button::kGap - detail_app_button::kStyleGap + detail_app_button::kSlack;
    return size;
}

std::pair<QRect, QRect> AppButton::contentRects() const {
    using namespace detail_app_button;
    if (icon_.isEmpty()) return {};
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QSize icon = iconSize();
    // A little more than the advance: the label is elided only when it really does not fit.
    const int textWidth = std::min(fontMetrics().horizontalAdvance(text()) + kSlack, std::max(0, contents.width() - icon.width() - kGap));
    const int total = icon.width() + kGap + textWidth;
    const int left = contents.x() + (contents.width() - total) / 2;
    const int iconTop = contents.y() + (contents.height() - icon.height()) / 2;
    // The icon comes first in reading order: on the left, or on the right in right-to-left text.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect iconRect(rtl ? left + textWidth + kGap : left, iconTop, icon.width(), icon.height());
    const QRect labelRect(rtl ? left : left + icon.width() + kGap, contents.y(), textWidth, contents.height());
    return {iconRect, labelRect};
}

QRect AppButton::iconRect() const { return contentRects().first; }
QRect AppButton::labelRect() const { return contentRects().second; }

// The style sheet's button mirrors an icon away from a centred label in right-to-left text: the
// frame comes from the style, the icon and the label are drawn here, side by side.
void AppButton::paintEvent(QPaintEvent* event) {
    if (icon_.isEmpty()) return QPushButton::paintEvent(event);
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QIcon shownIcon = option.icon;
    const QString label = option.text;
    option.icon = QIcon();
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const auto [iconPlace, labelPlace] = contentRects();
    shownIcon.paint(&painter, iconPlace, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.setPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(labelPlace, Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(label, Qt::ElideRight, labelPlace.width()));
}

void AppButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) restyle();
    QPushButton::changeEvent(event);
}

CEButton::CEButton(const QString& label, std::function<void()> onPressed, QWidget* parent) : QPushButton(label, parent) {
    setObjectName(QStringLiteral("ceButton"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onPressed_) onPressed_();
    });
    setOnPressed(std::move(onPressed));
}

void CEButton::setOnPressed(std::function<void()> onPressed) {
    onPressed_ = std::move(onPressed);
    setEnabled(static_cast<bool>(onPressed_));
}
