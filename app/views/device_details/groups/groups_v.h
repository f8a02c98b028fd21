#pragma once

// The list of a module's groups: a row per group that opens its editor, a delete button at each
// row's end (after a confirmation), and an add button for a new group. The list follows its module in
// the app-wide list on every refresh signal and keeps the view it has when the module is gone.

#include "models/module_vm.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"
#include "wids/in_place_setters.h"

#include <QList>
#include <QWidget>

#include <optional>

class CScaffold;
class ModuleListRead;
class EditorRow;
class QToolButton;
class QVBoxLayout;

class GroupsV : public QWidget {
    Q_OBJECT
public:
    explicit GroupsV(ModuleVM module, QWidget* parent = nullptr);

    const ModuleVM& module() const { return module_; }
    CScaffold* scaffold() const { return scaffold_; }
    QToolButton* addButton() const { return add_; }
    // The group rows in order, and the delete button of each.
    QList<EditorRow*> rows() const { return rows_; }

    // The id of a new group: the first of 1 to 100 that no group of the module has; none when all
    // are taken.
    static std::optional<qint64> _first_available_group_id(const ModuleVM& module);

    // Opens the editor with a new group, or says why not when every id is taken.
    void add();
    void edit(const GroupM& group);
    // Asks, and deletes only on "Yes".
    Task<> confirmDelete(GroupM group);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    ModuleVM module_;
    CScaffold* scaffold_;
    QToolButton* add_;
    QVBoxLayout* column_;
    QList<EditorRow*> rows_;
    RefreshSubscription refresh_;
    InPlaceSetters texts_;
    // Reads the module's list when the app holds none; adding waits until it is known.
    ModuleListRead* read_;
};
