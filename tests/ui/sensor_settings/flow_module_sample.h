#pragma once

// A current module holding one flow meter (sensor 3) with the given readings: flow rate, meter
// reading, volume.

#include "models/module_vm.h"

#include <initializer_list>
#include <optional>

inline ModuleVM flowModuleSample(const QString& mid, std::initializer_list<std::optional<double>> readings) {
    ModuleVM vm;
    vm.mid = mid;
    vm.schema = 1;
    vm.v = QStringLiteral("4.105+466");
    SensorVM1 flow;
    flow.id = 3;
    flow.p = 40;
    for (const std::optional<double>& reading : readings) {
        SensorValue value;
        value.v = reading;
        flow.values.append(value);
    }
    vm.sensors_v1 = QList<SensorVM1>{flow};
    return vm;
}
