#pragma once

// STAND-IN until the redesigned output tile lands: the least that the home's module section needs of
// it. It is replaced by its real component.

#include "models/dout.h"
#include "models/module_vm.h"

#include <QString>
#include <QWidget>

#include <functional>

// STAND-IN output tile of the redesigned controls: the output tile of the device components.
class RedesignedOutputTile : public QWidget {
    Q_OBJECT
public:
    RedesignedOutputTile(const ModuleVM& module, const ModuleDOut& output, QWidget* parent = nullptr);
    QWidget* tile() const { return tile_; }

private:
    QWidget* tile_;
};
