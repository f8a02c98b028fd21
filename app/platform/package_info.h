#pragma once

#include "platform/task.h"

#include <QString>

// What the program knows of itself: its name and the version and build number it was built with.
struct PackageInfo {
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;

    // The installed program's information.
    static Task<PackageInfo> fromPlatform();
    bool operator==(const PackageInfo&) const = default;
};

// The package information as the rest of the app uses it (unchanged on this platform).
Task<PackageInfo> canonicalizePackageInfo(PackageInfo info);
