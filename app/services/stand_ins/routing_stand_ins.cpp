/*
 * Reduces a module id to one comparable form: " Ivra-ab12 " becomes "AB12".
 */
#include "services/stand_ins/routing_stand_ins.h"

QString normalizeAccountModuleId(const QString& id) {
    QString text = id.trimmed();
    if (text.startsWith(QLatin1String("ivra-"), Qt::CaseInsensitive)) text.remove(0, 5);
    return text.toUpper();
}
