/*
 * Scales raw readings linearly to 0..100: level 7 gives 47, -60 dBm gives 50.
 */
#include "utils/signal_percent.h"

#include <algorithm>
#include <cmath>

int cellularPercent(int level) {
    const int clamped = std::clamp(level, 0, 15);
    return static_cast<int>(std::lround(clamped * 100.0 / 15.0));
}

// Without the zero check, 0 would clamp to 100.
int wifiPercent(int dbm) {
    if (dbm == 0) return 0;
    const double percent = std::clamp((static_cast<double>(dbm) + 90.0) * 100.0 / 60.0, 0.0, 100.0);
    return static_cast<int>(std::lround(percent));
}
