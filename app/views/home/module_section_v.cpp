// PLACEHOLDER body until the section lands: the header's contract is what the home places.

#include "views/home/module_section_v.h"

#include "utils/signal_percent.h"

#include <cmath>

std::optional<QPoint> ModuleSectionV::_tapPos;

ModuleSectionV::ModuleSectionV(ModuleVM module, bool redesign, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), redesign_(redesign) {
    setObjectName(QStringLiteral("module-section-") + module_.mid);
}

void ModuleSectionV::setModule(ModuleVM module, bool redesign) {
    module_ = std::move(module);
    redesign_ = redesign;
}

double ModuleSectionV::calc_wifiPer_from_rssi(double rssi) { return wifiPercent(static_cast<int>(std::lround(rssi))); }
