#pragma once

// The inputs of one module ("Inputs"): one shared input tile per input, two to a row; a long press
// on a tile opens that input's editor (or the legacy name-and-icon dialog). The page follows the
// module on every refresh and keeps the view it has when the module is gone.

#include "models/module_vm.h"
#include "utils/refresh_notifier.h"

#include <QWidget>

class CScaffold;
class QLabel;
class QScrollArea;

class ModuleDinsV : public QWidget {
    Q_OBJECT
public:
    explicit ModuleDinsV(ModuleVM module, QWidget* parent = nullptr);

    const ModuleVM& module() const { return module_; }
    CScaffold* scaffold() const { return scaffold_; }
    // The tiles as drawn now, in input order.
    QList<QWidget*> tiles() const;
    // The text shown without inputs; null while there are inputs.
    QLabel* emptyLabel() const { return empty_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow();
    void redraw();
    // New states, titles and texts for the tiles the page has.
    void updateInPlace();
    // What the tiles are built from: the inputs in order, with the icons that choose their avatars.
    static QString rowsKey(const ModuleVM& module);

    ModuleVM module_;
    CScaffold* scaffold_;
    QScrollArea* scroll_;
    QLabel* empty_ = nullptr;
    QList<QWidget*> tiles_;
    QString drawnKey_;
    RefreshSubscription refresh_;
};
