#include "views/qelvo/qelvo_install_guide_v.h"

#include "platform/navigator.h"
#include "platform/route_args.h"
#include "views/qelvo/qelvo_install_v.h"

const QString QELvoInstallGuideV::kGuideScreen = QStringLiteral("QELvoInstallGuideV");
const QString QELvoInstallGuideV::kAlignScreen = QStringLiteral("QELvoAlignV");

void QELvoInstallGuideV::openQelvoInstall(const ModuleVM& module, qint64 sensorId, std::optional<qint64> tankType,
                                          std::function<void(double full, double empty)> onTankSaved) {
    Navigator::pushPage(new QELvoInstallV(module, sensorId, tankType, std::move(onTankSaved)));
}

void QELvoInstallGuideV::openReadOnly(const ModuleVM& module, qint64 sensorId) {
    RouteArgs args;
    args.module = module;
    args.id = QString::number(sensorId);
    Navigator::pushNamed(kGuideScreen, args);
}

void QELvoInstallGuideV::openAlign() { Navigator::pushNamed(kAlignScreen); }
