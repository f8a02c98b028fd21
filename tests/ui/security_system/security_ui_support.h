/*
 * Builds in memory the module that the security tests start from. The caller gets its own copy and
 * changes single fields to make a case, so a change to the values here reaches the texts and
 * counts those tests expect.
 */
#pragma once

// A current module with the security system: two outputs (the second the siren, on when asked), two
// inputs (one named), three entries and settings; the firmware given.

#include "models/module_vm.h"

#include <nlohmann/json.hpp>

namespace security_ui_support {

inline ModuleVM securityModule(const char* firmware = "4.105+500", bool sirenOn = false, bool persian = false) {
    ModuleVM vm;
    vm.mid = QStringLiteral("SS1");
    vm.name = persian ? QStringLiteral("خانه") : QStringLiteral("House");
    vm.type = ModuleType::TZ5;
    vm.schema = 1;
    vm.v = QString::fromLatin1(firmware);
    vm.config_flags = ConfigFlags(32 | 0x4000 | 0x100000);
    ModuleDOut lamp;
    lamp.id = 0;
    lamp.name = persian ? QStringLiteral("چراغ") : QStringLiteral("Lamp");
    ModuleDOut siren;
    siren.id = 1;
    siren.name = persian ? QStringLiteral("آژیر حیاط") : QStringLiteral("Yard siren");
    siren.state = sirenOn ? 1 : 0;
    vm.douts = QList<ModuleDOut>{lamp, siren};
    ModuleDIn front;
    front.id = 0;
    front.name = persian ? QStringLiteral("در جلو") : QStringLiteral("Front");
    ModuleDIn second;
    second.id = 1;
    vm.dins = {front, second};
    SecuritySystemConfig ssc;
    // Points at the siren's id above. The two must stay equal, or sirenOn would switch an output
    // that the siren banner does not follow.
    ssc.alarm_pin_ind = 1;
    ssc.ad = 30;
    ssc.ae = 1;
    vm.ssc = ssc;
    vm.ssState = SSState::away;
    QList<SSSensor> entries;
    for (const char* text : {R"({"rid":1,"c":4242,"n":"Door","z":2,"t":1})", R"({"rid":2,"c":0,"n":"Hall","z":4,"t":0})",
                             R"({"rid":3,"c":777,"n":"Fob","a":5,"t":10})"})
        entries.append(SSSensor::fromMap(parseJson(text)));
    // Replaces names only, by position in the list above; codes, zones and kinds stay the same in
    // both languages.
    if (persian) {
        entries[0].name = QStringLiteral("در ورودی");
        entries[1].name = QStringLiteral("راهرو");
        entries[2].name = QStringLiteral("ریموت");
    }
    vm.sssensors = entries;
    return vm;
}

}  // namespace security_ui_support
