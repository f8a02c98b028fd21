#pragma once

// The default home of a signed-in user while the workspace is on: one module at a time out of the
// selected location scope. The screen starts the connection hub and the first module list, resolves
// on every build which module to show (keeping the user's place when the list changes), remembers
// the choice per scope, builds each module's feature menu and page, offers newly found modules, and
// lets other screens open a module here (`openDevice`). Everything around the page is the shell's.

#include "models/home_locations_prefs.h"
#include "platform/page_guard.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"
#include "views/home/home_location_labels.h"
#include "views/workspace/workspace_components.h"
#include "views/workspace/workspace_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <memory>
#include <optional>

class DeviceWorkspaceShell;

class DeviceWorkspaceV : public QWidget {
    Q_OBJECT
public:
    explicit DeviceWorkspaceV(QWidget* parent = nullptr);
    ~DeviceWorkspaceV() override;

    // Selects the module here when a workspace is shown and can show it, and returns to the first
    // page; otherwise opens the module's own page, or does nothing for an unknown id.
    static Task<> openDevice(QString mid);
    // The workspace shown now, if any.
    static DeviceWorkspaceV* current();

    bool isReady() const { return ready_; }
    const HomeLocationsPrefs& prefs() const { return prefs_; }
    std::optional<QString> selected() const { return selected_; }
    WorkspaceRoot root() const { return root_; }
    DeviceWorkspaceShell* shell() const { return shell_; }
    QWidget* inboxButton() const { return inbox_; }
    // Whether the name prompt has been handled, and whether the update notices were asked for.
    bool namePrompted() const { return namePrompted_; }
    bool updateNoticesAsked() const { return noticesTried_; }

    // The app-wide list's modules that are not pending, pointing into that list: valid until the list
    // is next replaced, so read at once.
    QList<const ModuleVM*> _usable() const;
    QList<WorkspaceMenuItem> _menu(const ModuleVM& module);
    // "None yet", "1 schedule", "2 schedules" and the like.
    static QString countText(const QString& kind, int count);
    std::function<void()> settingsAction(const ModuleVM& module) const;
    QWidget* _page(const ModuleVM& module, QWidget* reuse);
    Task<> _select(QString mid, QString scopeId);
    void build();
    void _showUpdateNotices();
    void _reviewPending();
    // Marks the screen ready (the first module list is computed) and builds it.
    void _markReady();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static Task<> _init(PageGuard<DeviceWorkspaceV> self);
    static Task<> _afterFirstFrame(PageGuard<DeviceWorkspaceV> self);
    static Task<> _openReview(PageGuard<DeviceWorkspaceV> self);
    void _loadPrefs();
    // `items`: homeLocationModuleItem of each usable module, in the same order.
    WorkspaceRoot _resolve(const QList<HomeModuleItem>& items);
    // What waits for the user: the claim queue's panel and each module found on the LAN that the user
    // has not decided about, each with the key that names it and what builds its widget.
    struct PendingItem {
        QString key;
        std::function<QWidget*()> make;
    };
    QList<PendingItem> _pendingItems();
    QList<QWidget*> _pendingWidgets();
    QWidget* _setupBody();
    QWidget* reviewCard();
    void _openFromElsewhere(const QString& mid);

    static QPointer<DeviceWorkspaceV> _current;
    DeviceWorkspaceShell* shell_;
    QWidget* inbox_;
    RefreshSubscription subscription_;
    bool ready_ = false;
    HomeLocationsPrefs prefs_;
    std::optional<QString> selected_;
    bool namePrompted_ = false;
    bool firstFrameDone_ = false;
    bool noticesTried_ = false;
    // The picker entries of the last build and the records they were labelled from: a push changes
    // no record but the reachability of its module, if anything.
    QList<WorkspaceModuleRecord> records_;
    QList<WorkspacePickerEntry> entries_;
    QStringList lastOrder_;
    std::optional<QString> lastScope_;
    WorkspaceRoot root_ = WorkspaceSetup{};
    bool wide_ = false;
    int sizeClass_ = -1;
    bool redraw_ = false;  // the next build draws the shell again even when its data is the same (a new theme, a new size class)
};
