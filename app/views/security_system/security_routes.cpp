#include "views/security_system/security_routes.h"

#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/route_args.h"
#include "views/security_system/rf_sensor_edit_v.h"
#include "views/security_system/rf_sensors_v.h"
#include "views/security_system/rf_signals_v.h"
#include "views/security_system/ss_settings_v.h"

QWidget* SecurityRoutes::build(const QString& name, const RouteArgs& args) {
    if (!args.module) {
        LogA::w(name + QStringLiteral(" opened without a module"));
        return nullptr;
    }
    if (name == ModuleRoutes::kRFSensorsV) return new RFSensorsV(*args.module);
    if (name == ModuleRoutes::kRFSignalsV) return new RFSignalsV(*args.module);
    const Json* extra = args.extra.is_object() ? &args.extra : nullptr;
    if (name == ModuleRoutes::kSSSettingsV) {
        std::optional<ConfigM> config;
        if (extra && extra->contains("config") && (*extra)["config"].is_object()) {
            try {
                config = ConfigM::fromMap2((*extra)["config"]);
            } catch (const std::exception& e) {
                LogA::e(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
            }
        }
        return new SSSettingsV(config, *args.module);
    }
    if (name == ModuleRoutes::kRFSensorEditV) {
        if (!extra || !extra->contains("entry") || !(*extra)["entry"].is_object()) return nullptr;
        SSSensor entry;
        try {
            entry = SSSensor::fromMap((*extra)["entry"]);
        } catch (const std::exception& e) {
            LogA::e(QStringLiteral("security entry editor: ") + QString::fromUtf8(e.what()));
            return nullptr;
        }
        const int token = extra->value("token", 0);
        return new RFSensorEditV(entry, *args.module, [token](SSSensor saved) { emit SecurityEditorRelay::I().saved(token, saved); });
    }
    return nullptr;
}
