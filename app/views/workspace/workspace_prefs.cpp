/*
 * Stores a user's last module per scope, the recent modules and the picker's order as JSON values
 * in the default preference container. Access goes through readKey and writeKey, which answer a
 * missing container with no value or false; writeKey also logs a failed write instead of passing
 * the exception on. The per-user keys end in the user id, so users do not see each other's
 * entries. Values of an unexpected JSON type are skipped when read, and nothing is cached between
 * calls.
 */
#include "views/workspace/workspace_prefs.h"

#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "services/auth.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace detail_workspace_prefs {

const QString kSelectionPrefix = QStringLiteral("device_workspace_selection_v1.");
const QString kRecentPrefix = QStringLiteral("device_workspace_recent_v1.");
const QString kPickerSortKey = QStringLiteral("device_workspace_picker_sort_v1");

PreferenceContainer* defaults() { return PreferenceStore::I().opened(PreferenceStore::kDefault); }

std::optional<Json> readKey(const QString& key) {
    PreferenceContainer* container = defaults();
    if (!container) return std::nullopt;
    return container->read(key);
}

// Writes and swallows a failure, telling the caller whether it held.
Task<bool> writeKey(QString key, Json value) {
    PreferenceContainer* container = defaults();
    if (!container) co_return false;
    try {
        // Key and value were taken by value, so they live in the coroutine frame while the write
        // is awaited.
        co_await container->write(key, std::move(value));
        co_return true;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("workspace preference not stored: ") + QString::fromUtf8(e.what()));
        co_return false;
    }
}

// The value must be a string, otherwise get throws; callers test is_string() first.
QString textOf(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

}  // namespace detail_workspace_prefs

using namespace detail_workspace_prefs;

WorkspaceSelectionStore WorkspaceSelectionStore::current() { return WorkspaceSelectionStore(Auth::registeredUserId()); }

std::optional<QString> WorkspaceSelectionStore::_key() const {
    if (!userId_ || userId_->isEmpty()) return std::nullopt;
    return kSelectionPrefix + *userId_;
}

std::optional<QString> WorkspaceSelectionStore::_recentKey() const {
    if (!userId_ || userId_->isEmpty()) return std::nullopt;
    return kRecentPrefix + *userId_;
}

QHash<QString, QString> WorkspaceSelectionStore::_read() const {
    QHash<QString, QString> map;
    const std::optional<QString> key = _key();
    if (!key) return map;
    const std::optional<Json> stored = readKey(*key);
    if (!stored || !stored->is_object()) return map;
    for (auto it = stored->begin(); it != stored->end(); ++it) {
        if (it.value().is_string()) map.insert(QString::fromStdString(it.key()), textOf(it.value()));
    }
    return map;
}

std::optional<QString> WorkspaceSelectionStore::rememberedFor(const QString& scopeId) const {
    const QHash<QString, QString> map = _read();
    const auto found = map.constFind(scopeId);
    if (found == map.cend()) return std::nullopt;
    return *found;
}

QStringList WorkspaceSelectionStore::recents() const {
    QStringList list;
    const std::optional<QString> key = _recentKey();
    if (!key) return list;
    const std::optional<Json> stored = readKey(*key);
    if (!stored || !stored->is_array()) return list;
    for (const Json& item : *stored) {
        if (item.is_string()) list.append(textOf(item));
    }
    return list;
}

Task<> WorkspaceSelectionStore::remember(QString scopeId, QString mid) const {
    const std::optional<QString> key = _key();
    const std::optional<QString> recentKey = _recentKey();
    if (!key || !recentKey) co_return;
    // The stored map keeps its order; the scope's entry is replaced in place or appended.
    Json map = Json::object();
    if (const std::optional<Json> stored = readKey(*key); stored && stored->is_object()) {
        for (auto it = stored->begin(); it != stored->end(); ++it) {
            // Entries that are not strings are left out here and so disappear from the stored map
            // with this write.
            if (it.value().is_string()) map[it.key()] = it.value();
        }
    }
    // The new id goes first and its older occurrence is skipped: recents a, b, c with b chosen
    // become b, a, c.
    QStringList recent{mid};
    for (const QString& old : recents()) {
        if (old != mid) recent.append(old);
    }
    // This mid() is the list's slice method, not the module id; a ninth entry falls off the end.
    recent = recent.mid(0, kMaxRecents);
    map[scopeId.toStdString()] = mid.toStdString();
    Json list = Json::array();
    for (const QString& id : recent) list.push_back(id.toStdString());
    // The recents are written only once the selection is stored, so a failure here leaves both
    // values as they were. From this await on only locals are used, not the store object.
    if (!co_await writeKey(*key, std::move(map))) co_return;
    co_await writeKey(*recentKey, std::move(list));
}

QString WorkspacePickerSortPref::name(WorkspacePickerSort sort) {
    switch (sort) {
    case WorkspacePickerSort::location: return QStringLiteral("location");
    case WorkspacePickerSort::name: return QStringLiteral("name");
    case WorkspacePickerSort::status: return QStringLiteral("status");
    case WorkspacePickerSort::recent: return QStringLiteral("recent");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("location");
}

WorkspacePickerSort WorkspacePickerSortPref::read() {
    const std::optional<Json> stored = readKey(kPickerSortKey);
    if (!stored || !stored->is_string()) return WorkspacePickerSort::location;
    const QString text = textOf(*stored);
    for (WorkspacePickerSort sort : {WorkspacePickerSort::location, WorkspacePickerSort::name, WorkspacePickerSort::status, WorkspacePickerSort::recent}) {
        // Comparing with name() keeps reading and writing on the same words; changing a word there
        // makes values stored under the old one read as location.
        if (name(sort) == text) return sort;
    }
    return WorkspacePickerSort::location;
}

Task<> WorkspacePickerSortPref::write(WorkspacePickerSort sort) { co_await writeKey(kPickerSortKey, Json(name(sort).toStdString())); }
