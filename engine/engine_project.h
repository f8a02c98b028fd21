#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the engine runs: where its files lie and what the application's entry point receives.
// Paths are relative to the program's folder; the engine resolves them, the host only passes them on.
struct EngineProject {
    QString assetsPath;          // the engine's assets folder
    QString appLibraryPath;      // the application library
    QByteArray entryPoint;       // empty: the application's default entry point, "appMain"
    QStringList entryArguments;  // the program's arguments without the program path
};
