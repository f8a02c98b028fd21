#pragma once

// What the workspace remembers between runs, in the default preference container: whether the user
// chose the classic home, per user the module last shown in each location scope and the recently
// used modules, and the picker's order. Reads fall back to defaults and failed writes are dropped;
// nothing here reports a failure.

#include "platform/task.h"
#include "views/workspace/workspace_state.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// True while the device workspace is the home (unless "classic_home_v1" holds exactly true). Read
// once at first use, then the only source of truth; every change reaches observers at once.
class DeviceWorkspaceSwitch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    bool enabled() const { return enabled_; }
    // Changes at once, then stores the inverse under "classic_home_v1"; a failed write is dropped.
    Task<> set(bool enabled);
    Task<> setEnabled(bool enabled) { return set(enabled); }

    static DeviceWorkspaceSwitch& I();
    static bool _read();

signals:
    void enabledChanged(bool enabled);

private:
    DeviceWorkspaceSwitch();
    bool enabled_ = true;
};

// The signed-in user's remembered modules; made afresh for each use and reading the container again
// on every call. Without a user (or with a blank id) nothing is read or written.
class WorkspaceSelectionStore {
public:
    explicit WorkspaceSelectionStore(std::optional<QString> userId) : userId_(std::move(userId)) {}
    // For the user signed in now.
    static WorkspaceSelectionStore current();

    static constexpr int kMaxRecents = 8;

    std::optional<QString> rememberedFor(const QString& scopeId) const;
    // Most recent first.
    QStringList recents() const;
    // Remembers `mid` for the scope and moves it to the front of the recents.
    Task<> remember(QString scopeId, QString mid) const;

    std::optional<QString> _key() const;
    std::optional<QString> _recentKey() const;
    QHash<QString, QString> _read() const;

private:
    std::optional<QString> userId_;
};

namespace WorkspacePickerSortPref {
WorkspacePickerSort read();
Task<> write(WorkspacePickerSort sort);
// "location", "name", "status", "recent".
QString name(WorkspacePickerSort sort);
}  // namespace WorkspacePickerSortPref
