#include "views/app_lock/app_lock_settings_section.h"

#include "wids/w_toggle.h"

AppLockSettingsSection::AppLockSettingsSection(QWidget* parent)
    : SettingsTile(QStringLiteral("lock"), tr("App lock"), tr("App lock is available on Android and iOS devices."), new WSwitch, {}, parent) {
    setObjectName(QStringLiteral("app-lock-settings"));
    toggle()->setChecked(false);
    toggle()->setEnabled(false);
}

WSwitch* AppLockSettingsSection::toggle() const { return static_cast<WSwitch*>(trailing()); }
