#pragma once

// logged(part): how many messages LogA has kept since the test began that contain `part`.

#include "utils/log_a.h"

#include <QString>

inline int logged(const QString& part) {
    int count = 0;
    for (const LogM& entry : LogA::getLogs())
        if (entry.msg.contains(part)) ++count;
    return count;
}
