#pragma once

// STAND-IN until the install guide and its live installation check land: the entry the tank settings
// page calls. It opens the guide's least page; the callback is never called.

#include "models/module_vm.h"

#include <QtGlobal>

#include <functional>
#include <optional>

class QELvoInstallGuideV {
public:
    static void openQelvoInstall(const ModuleVM& module, qint64 sensorId, std::optional<qint64> tankType,
                                 std::function<void(double full, double empty)> onTankSaved);
};
