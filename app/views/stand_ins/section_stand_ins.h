#pragma once

// STAND-INS until the security-system screens and the redesigned output tile land: the least that
// the home's module section needs of them. Each is replaced by its real screen or component.

#include "models/dout.h"
#include "models/module_vm.h"
#include "platform/task.h"

#include <QString>
#include <QWidget>

#include <functional>

class AppButton;

// STAND-IN arm and disarm control of a module's security system: Off, Stay (firmware 4.32 and
// later) and Away; a choice sends the arm request through the command handlers.
class WSS_ON_OFF : public QWidget {
    Q_OBJECT
public:
    explicit WSS_ON_OFF(ModuleVM module, QWidget* parent = nullptr);
    QList<AppButton*> choices() const { return choices_; }

private:
    ModuleVM module_;
    QList<AppButton*> choices_;
};

// STAND-IN output tile of the redesigned controls: the output tile of the device components.
class RedesignedOutputTile : public QWidget {
    Q_OBJECT
public:
    RedesignedOutputTile(const ModuleVM& module, const ModuleDOut& output, QWidget* parent = nullptr);
    QWidget* tile() const { return tile_; }

private:
    QWidget* tile_;
};
