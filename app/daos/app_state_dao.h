#pragma once

#include "models/app_state.h"

class PreferenceContainer;

// Reads the app-wide local switches stored under "app_state" of the default preferences. Nothing in
// the app writes that key.
class AppStateDao {
public:
    explicit AppStateDao(PreferenceContainer& prefs) : prefs_(prefs) {}

    // Nothing stored reads as an empty map. A stored value that is not a map, or one the reader
    // refuses, reads as the default state with a warning in the log, so that one bad value cannot
    // stop the hub or the home from starting.
    AppState get() const;

    static AppStateDao& I();

private:
    PreferenceContainer& prefs_;
};
