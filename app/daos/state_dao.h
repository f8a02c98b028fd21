#pragma once

// Module states in the store "states", one document per module id.

#include "db/idb.h"
#include "models/module_state.h"
#include "platform/task.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <optional>

// All stored states, at subscription and after every change of "states" (unreadable ones skipped).
class StateStream {
public:
    explicit StateStream(DocStream docs) : docs_(std::move(docs)) {}
    QMetaObject::Connection subscribe(const QObject* context, std::function<void(const QList<StateM>&)> listener) const;

private:
    DocStream docs_;
};

class StateDao {
public:
    explicit StateDao(IDb& db) : db_(db) {}
    static StateDao& I();

    // Every stored state in key order; one that cannot be read is skipped and logged.
    Task<QList<StateM>> query();
    // The state stored under `mid`, or none (also when it cannot be read, which is logged).
    Task<std::optional<StateM>> get(QString mid);
    // Writes the fields `state` holds over the stored ones, never its "offline"; gives the key.
    Task<QString> set(StateM state);
    // Replaces the stored state with the snapshot merge of `state` over it; gives the key.
    Task<QString> setSnapshot(StateM state, bool preserveOffline, bool keepTime);
    // The same, only when `shouldApply` says yes of the state stored at that moment: reading,
    // deciding and writing are one step of the store (IDb::updateData), so no other snapshot of the
    // module lands in between. Gives the key, or none when nothing was written.
    Task<std::optional<QString>> setSnapshotIf(StateM state, bool preserveOffline, bool keepTime,
                                               std::function<bool(const std::optional<StateM>&)> shouldApply);
    // `fresh` over `stored`: "time" only with `keepTime`; "dou" and "diu" only when `fresh` has
    // them; with `preserveOffline`, "offline" as stored (none when stored has none).
    static Json mergeStateSnapshotForStorage(const Json& fresh, bool preserveOffline, const Json& stored, bool keepTime);
    Task<> delete_by_id(QString mid);
    StateStream queryStream();

private:
    IDb& db_;
};
