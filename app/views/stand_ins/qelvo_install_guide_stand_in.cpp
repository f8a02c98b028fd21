/*
 * Opens the install guide's page by name with the module and the sensor's id, which travels as
 * decimal text in the route arguments, and returns at once.
 */
#include "views/stand_ins/qelvo_install_guide_stand_in.h"

#include "platform/navigator.h"
#include "platform/route_args.h"

void QELvoInstallGuideV::openQelvoInstall(const ModuleVM& module, qint64 sensorId, std::optional<qint64> tankType,
                                          std::function<void(double full, double empty)> onTankSaved) {
    Q_UNUSED(tankType);
    Q_UNUSED(onTankSaved);
    Navigator::pushNamed(QStringLiteral("QELvoInstallGuideV"), RouteArgs{module, QString::number(sensorId), Json()});
}
