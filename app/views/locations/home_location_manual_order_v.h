#pragma once

// The hand-made order of the modules of one location scope: the scope's modules as the manual sort
// shows them now, put in order by dragging a card (or Ctrl+Up and Ctrl+Down on it). "Save" reads the
// stored record again, stores the order with the manual sort for the scope, and closes the screen.

#include "models/home_locations_prefs.h"
#include "models/module_vm.h"
#include "views/route_args.h"
#include "platform/task.h"
#include "wids/in_place_setters.h"

#include <QList>
#include <QString>
#include <QWidget>

// What the order editor is opened with (ScreenRoutes::kHomeLocationManualOrderV): the scope's id
// (RouteArgs::id) and its label; its modules are the app-wide list.
struct HomeLocationManualOrderArgs {
    QString scopeId;
    QString label;
    RouteArgs toRoute() const;
    static HomeLocationManualOrderArgs fromRoute(const RouteArgs& args);
};

class CScaffold;
class QPushButton;
class QVBoxLayout;
class ReorderableColumn;

class HomeLocationManualOrderV : public QWidget {
    Q_OBJECT
public:
    HomeLocationManualOrderV(QString scopeId, QString scopeLabel, QList<ModuleVM> modules, QWidget* parent = nullptr);

    QStringList orderedIds() const;
    bool loading() const { return loading_; }
    QPushButton* saveButton() const { return save_; }
    ReorderableColumn* list() const { return list_; }

    void _reorder(int oldIndex, int newIndex);
    void _save();

protected:
    void changeEvent(QEvent* event) override;

private:
    void _load();
    Task<> _runSave();
    void draw();

    QString scopeId_;
    QString scopeLabel_;
    QList<ModuleVM> modules_;
    QList<ModuleVM> ordered_;
    HomeLocationsPrefs preferences_;
    // The texts of the rows drawn, set again on a language switch.
    InPlaceSetters texts_;
    bool loading_ = true;
    bool saving_ = false;
    CScaffold* scaffold_;
    QPushButton* save_;
    QVBoxLayout* column_;
    ReorderableColumn* list_;
};
