/*
 * Gives the store tests JSON literals as values and values as text, a store opened from a folder,
 * and a wrapper that makes concurrent callers interleave. A test opens the store, wraps it in
 * YieldingDb and hands the wrapper to the code under test as an IDb. The wrapper keeps no data:
 * after a one-millisecond timer each task-returning call is forwarded to the wrapped store. Those
 * timers need a running Qt event loop, so the tasks cannot finish without one.
 */
#pragma once

// Helpers shared by the store tests.

#include "db/document_db.h"
#include "platform/json.h"
#include "run_task.h"

#include <QCoroTimer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace detail_store_test_support {

inline Json json(const char* text) { return parseJson(text); }
// Json keeps members in insertion order, so comparing two printed values also compares the order
// of their members.
inline std::string printed(const Json& value) { return printJson(value).toStdString(); }

// Drives the asynchronous open to its end, so that a plain test body gets a ready store, which it
// then owns.
inline std::unique_ptr<DocumentDb> openStore(const QString& folder) {
    return runTask(DocumentDb::open(folder), std::chrono::seconds(10));
}

// The real store, with a turn of the event loop before each read and write: callers' steps
// interleave at every wait, as they may with any store behind IDb.
class YieldingDb : public IDb {
public:
    // Keeps a reference without owning it: the wrapped store must outlive the wrapper and every
    // task started through it.
    explicit YieldingDb(IDb& db) : db_(db) {}
    Task<QList<Json>> query(QString store, FilterData filter, QList<SortOrderm> sortOrders) override {
        // The wait opens the gap that tests rely on: two callers that each read and then write can
        // both read before either has written. The arguments are taken by value, so they live in
        // the coroutine's frame during the wait and can be moved on afterwards.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return co_await db_.query(std::move(store), std::move(filter), std::move(sortOrders));
    }
    // Returns a stream and not a task, so it is passed straight on with no wait before it.
    DocStream queryStream(QString store) override { return db_.queryStream(std::move(store)); }
    Task<std::optional<Json>> doc(QString store, QString key) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return co_await db_.doc(std::move(store), std::move(key));
    }
    Task<QList<Json>> moduleDocs(QString store, QString mid, QStringList kinds) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return co_await db_.moduleDocs(std::move(store), std::move(mid), std::move(kinds));
    }
    Task<QList<Json>> moduleDocFields(QString store, QString mid, QStringList kinds, QStringList fields) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return co_await db_.moduleDocFields(std::move(store), std::move(mid), std::move(kinds), std::move(fields));
    }
    Task<QList<Json>> docsOfKinds(QString store, QStringList kinds) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return co_await db_.docsOfKinds(std::move(store), std::move(kinds));
    }
    Task<QString> setData(QString store, Json data, std::optional<QString> key, bool merge) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return co_await db_.setData(std::move(store), std::move(data), std::move(key), merge);
    }
    Task<std::optional<QString>> updateData(QString store, QString key, Update update) override {
        // The wait ends before the update function is handed over, so the wrapper adds no pause
        // inside the wrapped store's own update.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return co_await db_.updateData(std::move(store), std::move(key), std::move(update));
    }
    Task<> deleteDocs(QString store, FilterData filter) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_await db_.deleteDocs(std::move(store), std::move(filter));
    }
    Task<> putDocs(QString store, QList<KeyedDoc> docs) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_await db_.putDocs(std::move(store), std::move(docs));
    }
    Task<> replaceDocs(QString store, QList<KeyedDoc> docs) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_await db_.replaceDocs(std::move(store), std::move(docs));
    }

private:
    IDb& db_;
};

}  // namespace detail_store_test_support
