/*
 * Wraps the output tile that DeviceCard builds in a widget of its own, so that the wrapper can be
 * placed like any other component while tile() still gives access to the inner one.
 */
#include "views/stand_ins/section_stand_ins.h"

#include "utils/log_a.h"
#include "platform/navigator.h"
#include "services/handlers.h"
#include "theme/app_theme.h"
#include "views/home/components/device_card.h"
#include "views/home/components/sensor_card.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/io_state_unknown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RedesignedOutputTile::RedesignedOutputTile(const ModuleVM& module, const ModuleDOut& output, QWidget* parent)
    : QWidget(parent), tile_(DeviceCard::output(module, output, output.id, true)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the tile a child of this wrapper, which then owns it.
    layout->addWidget(tile_);
}
