#pragma once

// The editor of one scene: its name and its steps (outputs switched on or off, and on modules that
// can send them, stored IR and RF codes). It works on a copy: nothing changes anywhere until the save
// callback succeeds, and then the editor closes itself. Save stays disabled while a save runs.

#include "models/module_vm.h"
#include "models/scene.h"
#include "platform/task.h"
#include "wids/in_place_setters.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class CScaffold;
class EditorRow;
class QToolButton;
class QVBoxLayout;
class SaveAction;

class SceneEditV : public QWidget {
    Q_OBJECT
public:
    // True when the module accepted the scene and the store holds it.
    using SaveScene = std::function<Task<bool>(SceneM)>;

    SceneEditV(SceneM scene, ModuleVM module, SaveScene onSave, QWidget* parent = nullptr);

    const SceneM& scene() const { return scene_; }
    bool isSaving() const { return saving_; }
    CScaffold* scaffold() const { return scaffold_; }
    SaveAction* saveAction() const { return save_; }
    EditorRow* nameRow() const { return nameRow_; }
    // The step rows shown, in order (steps on vanished outputs have none), and the add rows.
    QList<EditorRow*> stepRows() const { return stepRows_; }
    QList<EditorRow*> addRows() const { return addRows_; }
    const QHash<qint64, QString>& irNames() const { return irNames_; }

    Task<> _onAddOutput();
    // `replace`: the key of the step a new pick replaces (its place is kept); none appends.
    Task<> _onAddIrCode(std::optional<quint64> replace = std::nullopt);
    Task<> _onAddRfCode(std::optional<quint64> replace = std::nullopt);
    Task<> _onSceneNameChange();
    void _onSave();
    Task<> save();
    // The key of the step at `index` (steps keep their key while they move).
    quint64 keyAt(int index) const { return keys_.value(index); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void _putCode(std::optional<quint64> replace, SceneOutputM step);
    int _indexOf(quint64 key) const { return int(keys_.indexOf(key)); }
    void removeStep(quint64 key);
    Task<> _loadIrNames();
    EditorRow* _buildOutputTile(int index);
    EditorRow* _buildCodeTile(int index);
    void deleteTip(QToolButton* remove);

    SceneM scene_;
    QList<quint64> keys_;  // one per step, so a step is found by identity
    quint64 nextKey_ = 1;
    ModuleVM module_;
    SaveScene onSave_;
    bool saving_ = false;
    QHash<qint64, QString> irNames_;
    CScaffold* scaffold_;
    SaveAction* save_;
    QVBoxLayout* column_;
    EditorRow* nameRow_ = nullptr;
    QList<EditorRow*> stepRows_;
    QList<EditorRow*> addRows_;
    // The texts of the rows drawn, set again on a language switch.
    InPlaceSetters texts_;
};
