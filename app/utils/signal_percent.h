#pragma once

// Signal readings of modules as whole percentages (halves rounded away from zero).

// A cellular level as modules report it (0..15; others are clamped first).
int cellularPercent(int level);
// A Wi-Fi strength in dBm: -90 and below give 0, -30 and above 100; 0 means no reading and gives 0.
int wifiPercent(int dbm);
