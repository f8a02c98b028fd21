#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Helpers for a test's own world (see own-world).

// A fresh, empty folder for the running test, removed when the test ends. `name` gives several.
QString testFolder(const QString& name = QStringLiteral("folder"));

// True when loopback is the only network interface of this process.
bool onlyLoopback();

// The addresses the URL launcher was asked to open in this test process (the test main installs a
// launcher that records them instead of starting a browser).
QList<QUrl>& openedUrls();
