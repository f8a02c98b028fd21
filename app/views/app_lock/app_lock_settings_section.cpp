#include "views/app_lock/app_lock_settings_section.h"

#include <QCheckBox>

AppLockSettingsSection::AppLockSettingsSection(QWidget* parent)
    : SettingsTile(QStringLiteral("lock"), tr("App lock"), tr("App lock is available on Android and iOS devices."), new QCheckBox, {}, parent) {
    setObjectName(QStringLiteral("app-lock-settings"));
    toggle()->setChecked(false);
    toggle()->setEnabled(false);
}

QCheckBox* AppLockSettingsSection::toggle() const { return static_cast<QCheckBox*>(trailing()); }
