/*
 * Judges the correction by its absolute value: -50.0 passes, 50.1 fails.
 */
#include "models/flow_calibration.h"

#include <cmath>

bool flowCalibrationValid(std::optional<double> correction) {
    return correction && std::isfinite(*correction) && std::fabs(*correction) <= 50.0;
}
