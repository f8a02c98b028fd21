/*
 * Paints a round avatar from its current state, reading the theme's colours at each paint, so
 * setActive and a theme change need only ask for a repaint. The widget is fixed at 42 square, and
 * the circle, icon and dot are placed by constants that rely on that size.
 */
#include "wids/app_icon_avatar.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QStyle>

AppIconAvatar::AppIconAvatar(const QString& icon, SchemeTone tone, bool active, bool statusDot, bool outlinedWhenInactive, QWidget* parent)
    : QWidget(parent), icon_(icon), tone_(tone), active_(active), statusDot_(statusDot), outlined_(outlinedWhenInactive) {
    setFixedSize(42, 42);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
}

void AppIconAvatar::setActive(bool active) {
    active_ = active;
    update();
}

void AppIconAvatar::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(1, 1, 40, 40);
    const ColorRole container[] = {ColorRole::primaryContainer, ColorRole::secondaryContainer, ColorRole::tertiaryContainer};
    const ColorRole onContainer[] = {ColorRole::onPrimaryContainer, ColorRole::onSecondaryContainer, ColorRole::onTertiaryContainer};
    const ColorRole toneColour[] = {ColorRole::primary, ColorRole::secondary, ColorRole::tertiary};
    // The tone's number indexes the three arrays above, so their order must follow that of
    // SchemeTone.
    const int t = static_cast<int>(tone_);
    painter.setPen(Qt::NoPen);
    if (active_) {
        painter.setBrush(s[container[t]]);
    } else {
        painter.setBrush(s[ColorRole::surfaceContainerHighest]);
        if (outlined_) painter.setPen(QPen(s[ColorRole::outline], 1.5));
    }
    // A pen is centred on its path: drawing in by 0.75, half its width, keeps the outline within
    // the 40 circle.
    painter.drawEllipse(outlined_ && !active_ ? circle.adjusted(0.75, 0.75, -0.75, -0.75) : circle);
    const QColor iconColour = active_ ? s[onContainer[t]] : s[ColorRole::onSurfaceVariant];
    // Without an icon the circle stands alone: a subclass draws its own glyph on it.
    if (!icon_.isEmpty()) painter.drawPixmap(QRect(10, 10, 22, 22), AppIcons::pixmap(icon_, iconColour, 22, 2.0));
    if (statusDot_) {
        // 9.6 across, reaching 1 beyond the avatar's edge at the bottom end corner.
        const QRectF logical(41 + 1 - 9.6, 41 + 1 - 9.6, 9.6, 9.6);
        // Mirrored about the width of 42: the dot spans 32.4 to 42, so in right-to-left it spans 0
        // to 9.6.
        const QRectF dot = layoutDirection() == Qt::RightToLeft ? QRectF(42 - logical.right(), logical.top(), 9.6, 9.6) : logical;
        painter.setBrush(active_ ? s[toneColour[t]] : s[ColorRole::outlineVariant]);
        // The ring in the surface colour parts the dot from the circle it overlaps.
        painter.setPen(QPen(s[ColorRole::surface], 1.5));
        painter.drawEllipse(dot);
    }
}
