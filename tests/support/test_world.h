#pragma once

#include <QString>

// Helpers for a test's own world (see own-world).

// A fresh, empty folder for the running test, removed when the test ends. `name` gives several.
QString testFolder(const QString& name = QStringLiteral("folder"));

// True when loopback is the only network interface of this process.
bool onlyLoopback();
