#pragma once

#include <optional>

// Whether a flow sensor's calibration correction (in percent) may be saved: present, finite and
// within ±50, both bounds included.
bool flowCalibrationValid(std::optional<double> correction);
