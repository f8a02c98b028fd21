#pragma once

// What the workspace shows for a current module: its security control, its scenes, a rail of its
// groups that filters what follows, its outputs as switch tiles and its sensors. The page is drawn
// from the module view each time the workspace hands it a new one; the group chosen per module is
// kept in memory until the process ends. A legacy module gets its classic page, embedded.

#include "models/module_vm.h"
#include "platform/page_guard.h"
#include "platform/task.h"
#include "views/workspace/workspace_state.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <QWidget>

class DeviceCard;
class ElidedLabel;
class IoStateUnknown;
class QVBoxLayout;
class SectionGrid;
class WSS_ON_OFF;
class _SceneChip;

// The group chosen per module id; a chosen group that no longer exists reads as "All".
class GroupSelections {
public:
    GroupSelection of(const QString& mid, const QList<GroupM>& groups) const;
    GroupSelection set(const QString& mid, const GroupSelection& selection);
    void clear() { map_.clear(); }

private:
    QHash<QString, GroupSelection> map_;
};

class WorkspaceControlsV : public QWidget {
    Q_OBJECT
public:
    explicit WorkspaceControlsV(ModuleVM module, QWidget* parent = nullptr);

    static GroupSelections& workspaceGroupSelections();

    const ModuleVM& module() const { return module_; }
    // A new view of the same (or another) module. The page is drawn again only when what it lists
    // changes (its scenes, groups, choice, outputs, sensors, security control); new values of the
    // same rows (a state, a reading, an uptime) are shown in the tiles it has, which keep the focus
    // and a press.
    void setModule(ModuleVM module);
    // What decides the page's rows for `module`, values left out.
    static QString rowsKey(const ModuleVM& module);
    QList<GroupM> _groups() const;
    void _select(const GroupSelection& selection);
    static int _onCount(const QList<ModuleDOut>& outputs);

    // The column the page lays itself out in (the width it was last drawn for).
    int drawnWidth() const { return drawnWidth_; }
    // Sensor cards side by side in the last drawing.
    int sensorCardsPerRow() const { return sensorsPerRow_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    // The same rows laid out for a new width class.
    void relayOut();
    void updateInPlace();
    // Keeps the title of a section header, or the text of a notice, in the current language.
    void retitle(QWidget* holder, const char* childName, std::function<QString()> text);
    QWidget* outputsBlock(const QList<ModuleDOut>& outputs, bool withHeader);

    ModuleVM module_;
    // The rows of the last drawing and the widgets that show values in them.
    QString drawnKey_;
    QPointer<WSS_ON_OFF> security_;
    QList<QPointer<_SceneChip>> sceneChips_;
    QPointer<ElidedLabel> onCount_;
    QList<QPointer<IoStateUnknown>> outputTiles_;
    QPointer<SectionGrid> sensorCards_;
    QList<SensorVM1> drawnSensors_;
    QList<QPointer<DeviceCard>> valueTiles_;
    // Sets the texts the page draws itself (section titles, notices, chips, tooltips) again in the
    // current language.
    QList<std::function<void()>> retranslate_;
    QWidget* content_ = nullptr;
    QVBoxLayout* layout_;
    int drawnWidth_ = -1;
    int sensorsPerRow_ = 0;
    bool placed_ = false;  // resized once: until then nothing is drawn
};

// One scene of the module as a chip: active (already in its target state) or not; a tap runs the
// scene once at a time (the run is the command registry's, so a chip built again while it travels
// still shows it). A scene without an id cannot be run: its chip is disabled and says so.
class _SceneChip : public QWidget {
    Q_OBJECT
public:
    _SceneChip(ModuleVM module, SceneM scene, QWidget* parent = nullptr);
    bool isRunning() const;
    bool isActive() const { return active_; }
    const SceneM& scene() const { return scene_; }
    // A new view of the same module: the chip keeps its widget (and the focus) and redraws.
    void setModule(ModuleVM module);

    QString label() const;
    void _run();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ModuleVM module_;
    SceneM scene_;
    bool active_;
};

// The classic page of a legacy module, embedded in the workspace.
class WorkspaceLegacyControlsV : public QWidget {
    Q_OBJECT
public:
    explicit WorkspaceLegacyControlsV(ModuleVM module, QWidget* parent = nullptr);
};
