#pragma once

// STAND-INS until the water-level screens land: the least that
// the tiles and sensor cards need of them. Each is replaced by its real screen or component.

#include "models/module_vm.h"
#include "platform/task.h"

#include <QWidget>

#include <optional>

// STAND-IN screens: each opens the screen's least page by name.
namespace ComponentScreens {
void openQELvoSettingsV(const ModuleVM& module, qint64 sensorId);
}  // namespace ComponentScreens

namespace ModuleQELvo {
// The fill of a legacy tank in percent: none without both limits or with equal ones; the reading is
// clamped between them; a lying cylinder follows its circular cross-section; an unknown shape gives none.
std::optional<double> getQELvosorPercent(const ModuleSensorV0& sensor);
}  // namespace ModuleQELvo

// STAND-IN tank gauge: a rounded tank filled to the level (empty without one), the low mark as a line,
// the fill in the error colour at or below the low mark. No animation yet.
class WaterLevelGauge : public QWidget {
    Q_OBJECT
public:
    WaterLevelGauge(std::optional<double> percent, int width, int height, double lowMark, bool animate, QWidget* parent = nullptr);
    std::optional<double> percent() const { return percent_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> percent_;
    double lowMark_;
};
