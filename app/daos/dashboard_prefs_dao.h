#pragma once

#include "models/dashboard_prefs.h"
#include "platform/task.h"

#include <QString>

class PreferenceContainer;

// The dashboard layout under "dashboard_prefs" of the default preferences, one for all users.
class DashboardPrefsDao {
public:
    explicit DashboardPrefsDao(PreferenceContainer& prefs) : prefs_(prefs) {}

    // The stored map read with DashboardPrefs::fromMap; anything else (nothing among it) gives the
    // default layout.
    DashboardPrefs get() const;
    // Writes the layout and waits for the write.
    Task<> set(DashboardPrefs prefs);
    // Drops every favourite and room item of that module (ids compared without their first
    // "ivra-"); rooms stay, even when emptied.
    Task<> removeDevice(QString mid);

    // `mid` without the first occurrence of "ivra-" (exact case), wherever it stands.
    static QString _normalizeMid(const QString& mid);

    static DashboardPrefsDao& I();

private:
    PreferenceContainer& prefs_;
};
