#pragma once

// The module ids whose stored records were written since the last take(). The data-access objects
// note every write of a module's state, configuration or lists as it is made, so the home refreshes
// only the modules a burst of packets touched instead of reading back every module.

#include <QSet>
#include <QString>

class ModuleChanges {
public:
    // A write of the module's configuration or lists (or of anything of it).
    static void note(const QString& mid);
    // A write of the module's state alone.
    static void noteState(const QString& mid);

    struct Noted {
        QSet<QString> mids;       // every module written
        QSet<QString> stateOnly;  // those of them of which only the state was written
    };
    // The noted ids, and the list emptied.
    static Noted take();
};
