#pragma once

// The module ids whose stored records were written since the last take(). The data-access objects
// note every write of a module's state, configuration or lists as it is made, so the home refreshes
// only the modules a burst of packets touched instead of reading back every module.

#include <QSet>
#include <QString>

class ModuleChanges {
public:
    static void note(const QString& mid);
    // The noted ids, and the list emptied.
    static QSet<QString> take();
};
