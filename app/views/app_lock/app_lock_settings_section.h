#pragma once

// The app lock's row in the settings. The lock cannot be switched on on this platform, so the switch
// stays off and disabled whatever PIN entries secure storage holds, and says where it is available.

#include "views/settings/settings_tiles.h"

class AppLockSettingsSection : public SettingsTile {
    Q_OBJECT
public:
    explicit AppLockSettingsSection(QWidget* parent = nullptr);
    WSwitch* toggle() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};
