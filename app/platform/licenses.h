#pragma once

#include <QList>
#include <QString>

#include <functional>

// Licences of outside works the app bundles, shown on request; each text is produced only when it
// is asked for.
class Licenses {
public:
    struct Entry {
        QString package;
        std::function<QString()> text;
    };

    static void add(QString package, std::function<QString()> text);
    static QList<Entry> entries();
};
