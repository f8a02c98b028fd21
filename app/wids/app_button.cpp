#include "wids/app_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QStyle>

AppButton::AppButton(const QString& label, std::function<void()> onPressed, AppButtonVariant variant, const QString& icon,
                     bool fullWidth, QWidget* parent)
    : QPushButton(label, parent), variant_(variant), icon_(icon) {
    static const char* const names[] = {"primary", "secondary", "text"};
    setProperty("variant", QString::fromLatin1(names[static_cast<int>(variant)]));
    setCursor(Qt::PointingHandCursor);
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

void AppButton::restyle() {
    if (icon_.isEmpty()) return;
    const ColorScheme& s = AppTheme::current();
    QColor colour = variant_ == AppButtonVariant::primary ? s[ColorRole::onPrimary] : s[ColorRole::primary];
    if (!isEnabled()) colour = withOpacity(s[ColorRole::onSurface], 0.38);
    setIcon(AppIcons::icon(icon_, colour, 18));
    setIconSize({18, 18});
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
