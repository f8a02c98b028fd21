#pragma once

// Whether the device workspace or the classic home is the home page, remembered in the default
// preference container.

#include "platform/task.h"

#include <QObject>

// True while the device workspace is the home (unless "classic_home_v1" holds exactly true). Read
// once at first use, then the only source of truth; every change reaches observers at once.
class DeviceWorkspaceSwitch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    bool enabled() const { return enabled_; }
    // Changes at once, then stores the inverse under "classic_home_v1"; a failed write is dropped.
    Task<> set(bool enabled);
    Task<> setEnabled(bool enabled) { return set(enabled); }

    static DeviceWorkspaceSwitch& I();
    static bool _read();

signals:
    void enabledChanged(bool enabled);

private:
    DeviceWorkspaceSwitch();
    bool enabled_ = true;
};
