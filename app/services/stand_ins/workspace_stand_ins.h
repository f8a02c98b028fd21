#pragma once

// STAND-IN until the device workspace lands: the switch between the workspace and the classic home,
// which the shell follows. Replaced by its real class.

#include "platform/task.h"

#include <QObject>

// True when the device workspace is the home: the default container's "classic_home_v1", inverted
// (missing: the workspace). Every change is delivered to observers.
class DeviceWorkspaceSwitch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    bool enabled() const { return enabled_; }
    // Changes at once, then stores "classic_home_v1" when the default container is open.
    Task<> setEnabled(bool enabled);

    // Read from the default container on first use.
    static DeviceWorkspaceSwitch& I();

signals:
    void enabledChanged(bool enabled);

private:
    DeviceWorkspaceSwitch();
    bool enabled_ = true;
};
