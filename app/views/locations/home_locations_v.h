#pragma once

// The "Locations" manager: the user's locations in their order, to create, rename, delete, reorder
// (dragging a card, or Ctrl+Up and Ctrl+Down on it) and fill with modules. Every change is shown at
// once, stored on the record as it is stored at that moment, and announced with the refresh signal.

#include "models/home_locations_prefs.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "daos/home_locations_prefs_dao.h"
#include "wids/in_place_setters.h"

#include <QList>
#include <QWidget>

class AppButton;
class CScaffold;
class QVBoxLayout;
class ReorderableColumn;

class HomeLocationsV : public QWidget {
    Q_OBJECT
public:
    explicit HomeLocationsV(QWidget* parent = nullptr);

    // What tests read of the drawn state.
    const HomeLocationsPrefs& preferences() const { return preferences_; }
    bool loading() const { return loading_; }
    ReorderableColumn* list() const { return list_; }
    AppButton* addButton() const { return add_; }

    void _addLocation();
    void _renameLocation(QString id);
    void _deleteLocation(QString id);
    void _reorderLocations(int oldIndex, int newIndex);
    void _assignModulesToLocation(QString id);
    int _assignedCount(const QString& id) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    Task<> _load();
    // Shows `change` made to the screen's copy at once, then stores it.
    void _save(HomeLocationsPrefsDao::Change change);
    Task<> _store(HomeLocationsPrefs before, HomeLocationsPrefsDao::Change change);
    Task<> _runAdd();
    Task<> _runRename(QString id);
    Task<> _runDelete(QString id);
    Task<> _runAssign(QString id);
    Task<> _openMenu(QString id, QPoint at);
    void draw();
    QWidget* locationCard(const HomeLocation& location);

    HomeLocationsPrefs preferences_;
    QList<ModuleVM> modules_;
    bool loading_ = true;
    CScaffold* scaffold_;
    QVBoxLayout* column_;
    ReorderableColumn* list_;
    AppButton* add_;
    InPlaceSetters texts_;
};
