#pragma once

// The device picker: a bottom sheet listing the other modules of the scope (or every module that
// matches a search) in the chosen order, with the scope chips, the sort and recents menus, the
// current module's feature actions and card, and links to the device list and the locations
// manager. It answers with the chosen module and the scope to show it in, or with nothing; every
// other action first closes the sheet and then runs.

#include "models/home_locations_prefs.h"
#include "platform/task.h"
#include "views/workspace/workspace_components.h"
#include "views/workspace/workspace_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QListWidget;
class QToolButton;
class QVBoxLayout;

struct WorkspacePickerSheet {
    HomeLocationsPrefs prefs;
    QList<WorkspacePickerEntry> entries;
    QStringList recents;
    std::optional<QString> currentMid;
    QString scope;
    std::function<void()> onManageDevices;
    std::function<void()> onManageLocations;
    QList<WorkspaceMenuItem> menuItems;
    std::optional<QString> cardName;
    std::optional<QString> cardDetails;
    std::function<QWidget*()> linkStatus;  // builds the current module's transport chips, or none
    std::function<void()> onSettings;

    using Result = std::optional<std::pair<QString, QString>>;  // (module id, scope id)
    // Over `host` (the root navigator's window when none).
    static Task<Result> showWorkspacePicker(WorkspacePickerSheet sheet, QPointer<QWidget> host = nullptr);
};

// The feature actions of the current module: 4 per row from 520 px, else 2 (an odd last one of two
// per row takes the full width); those that need the module are disabled while it is unreachable.
class _DeviceActions : public QWidget {
    Q_OBJECT
public:
    _DeviceActions(QList<WorkspaceMenuItem> items, bool reachable, QWidget* parent = nullptr);
    static int perRowFor(int width) { return width >= 520 ? 4 : 2; }
    QList<QWidget*> tiles() const { return tiles_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;
    QWidget* grid_;
    int top_ = 0;
    QList<QWidget*> tiles_;
};

class _WorkspacePickerSheetState : public QWidget {
    Q_OBJECT
public:
    _WorkspacePickerSheetState(WorkspacePickerSheet sheet, int height, QWidget* parent = nullptr);

    void _pick(const QString& mid);
    void _closeSearch();
    void _openSearch(const QString& text = {});
    QString _details(const WorkspacePickerEntry& entry) const;
    QString _locationsOf(const QString& mid) const;
    static QString _sortLabel(WorkspacePickerSort sort);
    void closeThen(std::function<void()> action);
    void setScope(const QString& scope);
    void setSort(WorkspacePickerSort sort);

    // What is listed now, and the recent rows.
    QList<WorkspacePickerEntry> listed() const { return listed_; }
    QList<WorkspacePickerEntry> recentRows() const;
    QStringList scopes() const;
    bool searching() const { return searching_; }
    WorkspacePickerSort sort() const { return sort_; }
    QString scope() const { return scope_; }
    QLineEdit* query() const { return query_; }
    QListWidget* list() const { return list_; }
    std::function<void()> takeAfterClose() { return std::exchange(afterClose_, {}); }
    QSize sizeHint() const override { return {640, height_}; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void rebuildHeader();
    WorkspacePickerSheet sheet_;
    int height_;
    QString scope_;
    WorkspacePickerSort sort_;
    bool searching_ = false;
    QList<WorkspacePickerEntry> listed_;
    std::function<void()> afterClose_;
    QVBoxLayout* column_;
    QWidget* header_;
    QLineEdit* query_;
    QWidget* scopeRow_ = nullptr;
    QWidget* body_ = nullptr;
    QListWidget* list_ = nullptr;
};
