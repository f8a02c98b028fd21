/*
 * Builds a settings row whose switch is off and disabled, and sets its texts again on each
 * language change.
 */
#include "views/app_lock/app_lock_settings_section.h"

#include "wids/w_toggle.h"

#include <QEvent>

AppLockSettingsSection::AppLockSettingsSection(QWidget* parent)
    : SettingsTile(QStringLiteral("lock"), {}, {}, new WSwitch, {}, parent) {
    retranslate();
    setObjectName(QStringLiteral("app-lock-settings"));
    toggle()->setChecked(false);
    toggle()->setEnabled(false);
}

// The cast relies on the constructor having passed a WSwitch as the trailing widget.
WSwitch* AppLockSettingsSection::toggle() const { return static_cast<WSwitch*>(trailing()); }

void AppLockSettingsSection::retranslate() { setTexts(tr("App lock"), tr("App lock is available on Android and iOS devices.")); }

void AppLockSettingsSection::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    SettingsTile::changeEvent(event);
}
