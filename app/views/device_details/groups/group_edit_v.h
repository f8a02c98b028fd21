#pragma once

// The editor of one group: its name and its members (outputs, inputs, sensor values), which are
// added, removed and put in order (by drag, or Ctrl+Up and Ctrl+Down on the focused member). It works
// on a copy: nothing changes anywhere until the save callback succeeds, and then the editor closes
// itself. Save stays disabled while a save runs.

#include "models/group.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "wids/in_place_setters.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class AdaptiveGrid;
class CScaffold;
class EditorRow;
class QLabel;
class QVBoxLayout;
class SaveAction;

class GroupEditV : public QWidget {
    Q_OBJECT
public:
    // True when the module accepted the group and the store holds it.
    using SaveGroup = std::function<Task<bool>(GroupM)>;

    GroupEditV(GroupM group, ModuleVM module, SaveGroup onSave, QWidget* parent = nullptr);

    const GroupM& group() const { return group_; }
    QStringList errors() const { return errors_; }
    CScaffold* scaffold() const { return scaffold_; }
    SaveAction* saveAction() const { return save_; }
    EditorRow* nameRow() const { return nameRow_; }
    EditorRow* addRow() const { return addRow_; }
    // The member tiles in order.
    QList<QWidget*> memberTiles() const { return tiles_; }

    // A drag from `from` to `to`: the member leaves `from` and goes in at `to` of the list without it.
    void moveMember(int from, int to);
    void removeMember(int index);
    Task<> _on_add();
    Task<> _on_group_name_change();
    void _on_save();
    Task<> save();

    // The members the add dialogs offer now, as (label, member): outputs, inputs, sensor values.
    struct Offer {
        QString label;
        QString detail;
        GroupItemM item;
    };
    QList<Offer> offeredOutputs() const;
    QList<Offer> offeredInputs() const;
    QList<Offer> offeredSensors() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(int focusIndex = -1);
    // The width the member tiles take their share of: the window's.
    double windowWidth() const;
    // What keeps the group from being saved, in the current language.
    QStringList validate() const;

    GroupM group_;
    ModuleVM module_;
    SaveGroup onSave_;
    QStringList errors_;
    bool saving_ = false;
    CScaffold* scaffold_;
    SaveAction* save_;
    QVBoxLayout* column_;
    EditorRow* nameRow_ = nullptr;
    EditorRow* addRow_ = nullptr;
    QList<QWidget*> tiles_;
    double laidOutWidth_ = 0;
    // The texts of the rows drawn, set again on a language switch.
    InPlaceSetters texts_;
};
