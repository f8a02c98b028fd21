#pragma once

// The list of a module's scenes as tiles: a tap runs the scene; a long press, a right click or the
// context-menu key opens a menu with "Settings" (the scene editor) and "Delete" (after a
// confirmation). Without scenes the page invites the user to create the first one. The list follows
// its module in the app-wide list on every refresh signal.

#include "models/module_vm.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"
#include "wids/in_place_setters.h"

#include <QList>
#include <QPoint>
#include <QWidget>

#include <optional>

class CScaffold;
class ModuleListRead;
class QToolButton;
class QVBoxLayout;
class WSceneCard;

class ScenesV : public QWidget {
    Q_OBJECT
public:
    explicit ScenesV(ModuleVM module, QWidget* parent = nullptr);

    const ModuleVM& module() const { return module_; }
    CScaffold* scaffold() const { return scaffold_; }
    QToolButton* addButton() const { return add_; }
    QList<WSceneCard*> tiles() const { return tiles_; }
    // The empty state's parts (null while scenes show).
    QWidget* emptyState() const { return empty_; }

    // The id of a new scene: the first of 1 to 100 that no scene of the module has; none when all are
    // taken.
    static std::optional<qint64> _firstAvailableSceneId(const ModuleVM& module);

    void add();
    void edit(const SceneM& scene);
    // The tile menu at `position` (in the window's coordinates).
    Task<> _showSceneMenu(SceneM scene, QPoint position);
    Task<> confirmDelete(SceneM scene);

    // Where the last pointer-down on a tile was, in the window's coordinates.
    QPoint _tapPos;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    ModuleVM module_;
    CScaffold* scaffold_;
    QToolButton* add_;
    QVBoxLayout* column_;
    QList<WSceneCard*> tiles_;
    QWidget* empty_ = nullptr;
    QWidget* grid_ = nullptr;
    RefreshSubscription refresh_;
    // The texts of the page and its rows, set again on a language switch.
    InPlaceSetters texts_;
    InPlaceSetters frameTexts_;
    // Reads the module's list when the app holds none; adding waits until it is known.
    ModuleListRead* read_;
};
