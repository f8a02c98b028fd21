#pragma once

// One module's block on the classic home: its name, type and link chips, the security control, the
// sensors and the outputs that belong to no group, and a banner when the module needs a software
// update. Two forms, chosen by the stored section redesign flag.

#include "models/module_vm.h"

#include <QPoint>
#include <QWidget>

#include <optional>

class ModuleSectionV : public QWidget {
    Q_OBJECT
public:
    ModuleSectionV(ModuleVM module, bool redesign, QWidget* parent = nullptr);

    // New data for the same module (the home hands a new view model after every packet).
    void setModule(ModuleVM module, bool redesign);
    const ModuleVM& module() const { return module_; }

    // The signal percentage of an RSSI in dBm, rounded first.
    static double calc_wifiPer_from_rssi(double rssi);
    // Where the last tap-down on any section header happened, in window coordinates; the header's
    // long-press menu opens there.
    static std::optional<QPoint> _tapPos;

private:
    ModuleVM module_;
    bool redesign_ = false;
};
