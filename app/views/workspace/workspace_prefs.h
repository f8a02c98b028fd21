#pragma once

// What the workspace remembers between runs, in the default preference container: whether the user
// chose the classic home, per user the module last shown in each location scope and the recently
// used modules, and the picker's order. Reads fall back to defaults and failed writes are dropped;
// nothing here reports a failure.

#include "platform/task.h"
#include "services/device_workspace_switch.h"
#include "views/workspace/workspace_state.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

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
