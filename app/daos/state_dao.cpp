/*
 * Stores module states as documents and gives them back as StateM records, leaving out those that
 * cannot be read. set lets the store merge its fields over the stored ones, while both snapshot
 * methods go through setSnapshotIf, which builds the document with mergeStateSnapshotForStorage
 * inside a single store update. Each writing method notes the module id in ModuleChanges before
 * its write, so whoever calls take learns which modules to read again.
 */
#include "daos/state_dao.h"

#include "daos/module_changes.h"
#include "daos/read_each.h"
#include "platform/aside.h"
#include "platform/errors.h"
#include "platform/registry.h"

#include <nlohmann/json.hpp>

namespace detail_state_dao {

const QString kStore = QStringLiteral("states");

StateM readState(const Json& doc) { return StateM::fromMap(doc); }

// The states read into records on the event loop's thread at the most (a few milliseconds' worth).
constexpr qsizetype kReadHere = 1000;

// The states of `docs` read on a worker thread.
std::function<QList<StateM>()> readAside(QList<Json> docs) {
    // The lambda is mutable so that it can clear its captured documents, which frees them on the
    // worker instead of the event loop's thread.
    return [docs = std::move(docs)]() mutable {
        QList<StateM> states = readEach(docs, "StateDao", readState);
        docs.clear();
        return states;
    };
}

void requireMid(const StateM& state) {
    // The mid becomes the document's key, so a state without one is refused before anything is
    // noted or written.
    if (state.mid.isEmpty()) throw InvalidArgumentError("state.mid is required");
}

}  // namespace detail_state_dao

StateDao& StateDao::I() { return Registry::find<StateDao>(); }

QMetaObject::Connection StateStream::subscribe(const QObject* context,
                                               std::function<void(const QList<StateM>&)> listener) const {
    // The listener is first called inside subscribe itself, before the connection is made, and
    // reads all documents into records again on each change.
    return docs_.subscribe(context, [listener = std::move(listener)](const QList<Json>& docs) {
        listener(readEach(docs, "StateDao", detail_state_dao::readState));
    });
}

Task<QList<StateM>> StateDao::query() {
    QList<Json> docs = co_await db_.query(detail_state_dao::kStore, Json(), QList<SortOrderm>());
    // Up to 1000 documents are read right here; from 1001 on the caller gets its answer after a
    // round trip to a worker.
    if (docs.size() <= detail_state_dao::kReadHere) co_return readEach(docs, "StateDao", detail_state_dao::readState);
    // Thousands of states are read into records on a worker thread, where their documents are freed too.
    std::function<QList<StateM>()> work = detail_state_dao::readAside(std::move(docs));
    co_return co_await runAside(QThreadPool::globalInstance(), std::move(work));
}

Task<std::optional<StateM>> StateDao::get(QString mid) {
    const std::optional<Json> doc = co_await db_.doc(detail_state_dao::kStore, mid);
    if (!doc) co_return std::nullopt;
    co_return readOrSkip(*doc, "StateDao", detail_state_dao::readState);
}

Task<QString> StateDao::set(StateM state) {
    detail_state_dao::requireMid(state);
    Json map = state.toMap();
    // The write below merges, so a field missing from the map keeps its stored value; erasing
    // "offline" here is what preserves the stored one.
    map.erase("offline");
    ModuleChanges::noteState(state.mid);
    co_return co_await db_.setData(detail_state_dao::kStore, std::move(map), state.mid, true);
}

Task<QString> StateDao::setSnapshot(StateM state, bool preserveOffline, bool keepTime) {
    // Without a test the update is never declined, so a key comes back unless the write throws.
    const std::optional<QString> key = co_await setSnapshotIf(std::move(state), preserveOffline, keepTime, nullptr);
    co_return key.value_or(QString());
}

Task<std::optional<QString>> StateDao::setSnapshotIf(StateM state, bool preserveOffline, bool keepTime,
                                                     std::function<bool(const std::optional<StateM>&)> shouldApply) {
    detail_state_dao::requireMid(state);
    const QString mid = state.mid;
    const Json fresh = state.toMap();
    // The store reads, decides and writes in one step, so no other snapshot of the module lands
    // between the test and the write.
    IDb::Update update = [&](const std::optional<Json>& stored) -> std::optional<Json> {
        if (shouldApply) {
            std::optional<StateM> storedState;
            // A stored state that cannot be read reaches the test as none, just like a missing
            // one.
            if (stored) storedState = readOrSkip(*stored, "StateDao", detail_state_dao::readState);
            if (!shouldApply(storedState)) return std::nullopt;
        }
        // Noted only once the test has agreed, so a declined snapshot causes no refresh.
        ModuleChanges::noteState(mid);
        return mergeStateSnapshotForStorage(fresh, preserveOffline, stored.value_or(Json::object()), keepTime);
    };
    co_return co_await db_.updateData(detail_state_dao::kStore, mid, std::move(update));
}

// Lays the fresh top-level fields over the stored ones, replacing nested values whole, then drops
// what must not outlive its snapshot. Stored {"a":1,"dou":5,"time":9} with fresh {"a":2} and no
// keepTime gives {"a":2}.
Json StateDao::mergeStateSnapshotForStorage(const Json& fresh, bool preserveOffline, const Json& stored, bool keepTime) {
    Json merged = stored.is_object() ? stored : Json::object();
    for (auto it = fresh.begin(); it != fresh.end(); ++it) merged[it.key()] = it.value();
    // Removes the time whether it came from the stored document or from the fresh one.
    if (!keepTime) merged.erase("time");
    for (const char* field : {"dou", "diu"}) {
        if (!fresh.contains(field)) merged.erase(field);
    }
    // The overlay may have brought in the fresh "offline", so it is set back to the stored value
    // or removed. Without preserveOffline the fresh value stands, or the stored one where the
    // fresh state has none.
    if (preserveOffline) {
        if (stored.is_object() && stored.contains("offline"))
            merged["offline"] = stored["offline"];
        else
            merged.erase("offline");
    }
    return merged;
}

Task<> StateDao::delete_by_id(QString mid) {
    ModuleChanges::noteState(mid);
    co_await db_.deleteDocs(detail_state_dao::kStore, midFilter(mid));
}

StateStream StateDao::queryStream() { return StateStream(db_.queryStream(detail_state_dao::kStore)); }
