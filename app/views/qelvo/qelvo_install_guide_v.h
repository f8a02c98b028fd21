#pragma once

// The level sensor's install guide and the ways into the live installation check. The tank settings
// start it in its start-live mode: finishing or skipping it puts the live check in its place. From
// the check it opens read-only, and the check opens the alignment help.

#include "models/module_vm.h"

#include <QWidget>

#include <functional>
#include <optional>

class QELvoInstallGuideV : public QWidget {
    Q_OBJECT
public:
    static const QString kGuideScreen;
    static const QString kAlignScreen;

    // From the tank settings: the guide in its start-live mode, then the live check of `sensorId`.
    // `onTankSaved` receives (full, empty) in metres after the check saved the tank.
    static void openQelvoInstall(const ModuleVM& module, qint64 sensorId, std::optional<qint64> tankType,
                                 std::function<void(double full, double empty)> onTankSaved);
    // From the live check: the guide, read-only; finishing it returns to the check.
    static void openReadOnly(const ModuleVM& module, qint64 sensorId);
    // The alignment help.
    static void openAlign();
};
