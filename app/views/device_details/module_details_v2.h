#pragma once

// The page of one current module (API version 1): its scenes, its groups with the outputs, inputs and
// sensor values each holds, the items of no group with the security control and the sensor cards,
// and a bar of actions to the settings hub, the event history, the rules and the schedules. A group
// filter chooses which groups are shown. The page follows the module in the app-wide list and closes
// back to the first route when the module leaves it.

#include "models/module_vm.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"
#include "wids/in_place_setters.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CScaffold;
class WSceneCard;
class QAbstractButton;
class QVBoxLayout;

class ModuleDetailsV2 : public QWidget {
    Q_OBJECT
public:
    // Filter values: none = "All groups", kNoGroup = "No group", else a group id.
    static constexpr qint64 kNoGroup = -1;

    explicit ModuleDetailsV2(ModuleVM module, QWidget* parent = nullptr);

    const ModuleVM& module() const { return module_; }
    CScaffold* scaffold() const { return scaffold_; }
    std::optional<qint64> groupFilter() const { return filter_; }
    void setGroupFilter(std::optional<qint64> filter);

    // What is drawn now: the section titles in order (groups, then the ungrouped title; a filter
    // title when nothing else offers the menu), the action labels, and the bar in use.
    QStringList sectionTitles() const;
    QStringList actionLabels() const;
    QWidget* bottomBar() const;
    QWidget* wideBar() const;
    // The tiles of a group's section (empty boxes included), by group id.
    QList<QWidget*> groupTiles(qint64 groupId) const;
    // Whether the scene cards wrap (else they scroll in one row).
    bool scenesWrap() const { return scenesWrap_; }

    // The group menu at `globalPos`; what it chose is applied.
    Task<> _onTapGroupsDropDown(QPoint globalPos);
    // Where the last tap-down on a group title was (global).
    static QPoint _tapPos;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // What decides the page's rows for `module` (values left out), with the group filter and the
    // layout the page has now.
    QString rowsKey(const ModuleVM& module) const;

private:
    void onRefresh();
    void rebuild();
    // New values of the same rows, shown in the tiles the page has (keeping the focus and a press).
    void updateInPlace();
    // The page's own texts and every tile's in the language in force, in the widgets the page has.
    void retranslate();
    void rebuildIfLayoutChanged();
    void relayOut(bool phone, double contentWidth);
    void showBars(bool phone);
    // The scenes' wrapping grid or row for `contentWidth`, holding the cards there are.
    QWidget* scenesContainer(int contentWidth);
    void relayScenes(int contentWidth);
    QWidget* buildScenes(int contentWidth);
    QWidget* buildGroupSection(const GroupM& group, double contentWidth);
    QWidget* buildUngrouped(double contentWidth);
    // An output tile and a sensor card that take new values in place.
    QWidget* outputTile(const ModuleDOut& output);
    QWidget* sensorCard(const SensorVM1& sensor);
    // Registers a section title (the last of titles_ when `listed`) or the action buttons to take their
    // texts again on a change of language.
    void retitled(QWidget* title, std::function<QString()> text, bool listed = true);
    void relabelled(QList<QPointer<QAbstractButton>> buttons);
    QWidget* buildWideBar();
    QWidget* buildBottomBar();
    struct Action {
        QString label;
        QString icon;
        std::function<void()> run;
    };
    QList<Action> _actions() const;
    double contentWidth() const;

    ModuleVM module_;
    CScaffold* scaffold_;
    QWidget* content_;
    QVBoxLayout* column_;
    RefreshSubscription _rnsub;
    std::optional<qint64> filter_;
    QStringList titles_;
    QString drawnKey_;
    // One per widget that shows values: takes them from module_ again.
    QList<std::function<void()>> inPlace_;
    // The texts the page sets itself (titles, action labels).
    InPlaceSetters texts_;
    QHash<qint64, QList<QWidget*>> groupTiles_;
    QPointer<QWidget> bottomBar_;
    QPointer<QWidget> wideBar_;
    QPointer<QWidget> wideGap_;
    QPointer<QWidget> scenesBox_;
    QList<QPointer<WSceneCard>> sceneCards_;
    bool scenesWrap_ = false;
    std::optional<bool> drawnPhone_;
    std::optional<bool> drawnWrap_;
    std::optional<bool> drawnWideGrid_;
};
