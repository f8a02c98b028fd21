#pragma once

// Where a test keeps a picture for people to look at: in the folder that IVRA_PICTURES_DIR names (made
// when missing), so that one run gathers a set in one place, else beside the test program.

#include <QCoreApplication>
#include <QDir>
#include <QString>

inline QString picturePath(const QString& name) {
    QString folder = qEnvironmentVariable("IVRA_PICTURES_DIR");
    if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}
