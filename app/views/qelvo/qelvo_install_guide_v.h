#pragma once

// The level sensor's install guide: five pages (try the sensor first, choose the spot, mount it
// straight, keep the display dry, enter the tank distances). From the tank settings it opens in its
// start-live mode: finishing or skipping it puts the live installation check in its place, so going
// back from the check returns to the settings. From the check it opens read-only and finishing it
// returns to that check.

#include "models/module_vm.h"

#include <QWidget>

#include <functional>
#include <optional>

class GuideWalkthrough;

class QELvoInstallGuideV : public QWidget {
    Q_OBJECT
public:
    using OnTankSaved = std::function<void(double full, double empty)>;

    QELvoInstallGuideV(ModuleVM module, qint64 sensorId, std::optional<qint64> tankType, OnTankSaved onTankSaved, bool startLive,
                       QWidget* parent = nullptr);

    GuideWalkthrough* walkthrough() const { return walkthrough_; }
    bool startLive() const { return startLive_; }
    const ModuleVM& module() const { return module_; }
    qint64 sensorId() const { return sensorId_; }

    // From the tank settings: the guide in its start-live mode, then the live check of `sensorId`.
    // `onTankSaved` receives (full, empty) in metres after the check saved the tank.
    static void openQelvoInstall(const ModuleVM& module, qint64 sensorId, std::optional<qint64> tankType,
                                 std::function<void(double full, double empty)> onTankSaved);
    // From the live check: the guide, read-only; finishing it returns to the check.
    static void openReadOnly(const ModuleVM& module, qint64 sensorId);
    // The alignment help.
    static void openAlign();

private:
    void finish();

    ModuleVM module_;
    qint64 sensorId_;
    std::optional<qint64> tankType_;
    OnTankSaved onTankSaved_;
    bool startLive_;
    GuideWalkthrough* walkthrough_;
};
