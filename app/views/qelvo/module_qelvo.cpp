#include "views/qelvo/module_qelvo.h"

#include <cmath>

std::optional<double> ModuleQELvo::getQELvosorPercent(const ModuleSensorV0& sensor) {
    if (!sensor.min || !sensor.max || *sensor.min == *sensor.max) return std::nullopt;
    const double min = *sensor.min;
    const double max = *sensor.max;
    // Limits the wrong way round would read a constant 100 %, and no reading as a full tank: neither
    // is a level.
    if (!(min < max) || !sensor.value || std::isnan(*sensor.value)) return std::nullopt;
    double d = *sensor.value;
    if (d > max) d = max;
    if (!(d >= min)) d = min;
    // Only the four known shapes give a percent: an absent shape (also an unknown number, which the
    // configuration reads as absent) is not taken for NA.
    if (!sensor.shape) return std::nullopt;
    switch (sensor.shape->value()) {
    case QELvoType::NA:
    case QELvoType::CUBIC:
    case QELvoType::CYL_VER:
        return (max - d) / (max - min) * 100;
    case QELvoType::CYL_HOR: {
        const double theta = std::acos(1 - 2 * (max - d) / (max - min));
        return (2 * theta - std::sin(2 * theta)) * 0.5 / 3.1415 * 100;
    }
    }
    return std::nullopt;
}
