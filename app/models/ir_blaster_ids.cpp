/*
 * Expands a blaster bit set into numbers: 5 gives 0 and 2.
 */
#include "models/ir_blaster_ids.h"

QList<int> irBlasterIds(std::optional<qint64> bits) {
    QList<int> ids;
    if (!bits || *bits <= 1) return ids;
    ids.append(0);
    for (int n = 1; n <= 15; ++n) {
        if ((*bits >> n) & 1) ids.append(n);
    }
    return ids;
}
