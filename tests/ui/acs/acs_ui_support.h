#pragma once

// A module for the controller screens: one sensor value reading 23.46, an output with a name and one
// without, the firmware given.

#include "models/module_vm.h"

namespace acs_ui_support {

inline ModuleVM acsModule(const char* firmware = "4.105+522", bool persian = false) {
    ModuleVM vm;
    vm.mid = QStringLiteral("AC1");
    vm.name = persian ? QStringLiteral("گلخانه") : QStringLiteral("Greenhouse");
    vm.type = ModuleType::TZ5;
    vm.schema = 1;
    vm.v = QString::fromLatin1(firmware);
    SensorVM1 sensor;
    sensor.id = 2;
    sensor.name = persian ? QStringLiteral("دماسنج") : QStringLiteral("Air");
    SensorValue value;
    value.t = SensorType_t::ofNumber(2);
    value.v = 23.46;
    sensor.values = {value};
    vm.sensors_v1 = QList<SensorVM1>{sensor};
    ModuleDOut heater;
    heater.id = 0;
    heater.name = persian ? QStringLiteral("بخاری") : QStringLiteral("Heater");
    ModuleDOut unnamed;
    unnamed.id = 1;
    vm.douts = QList<ModuleDOut>{heater, unnamed};
    vm.acs = QList<AutomaticControlM>{};
    return vm;
}

}  // namespace acs_ui_support
