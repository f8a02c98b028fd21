#include "db/document_db.h"

#include "platform/aside.h"
#include "platform/errors.h"
#include "platform/json_members.h"
#include "platform/registry.h"
#include "platform/resume.h"
#include "platform/turn_budget.h"
#include "utils/log_a.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace detail_document_db {

constexpr int kBusyTimeoutMs = 5000;
// The store of the modules' last pushed states.
const QString kStatesStore = QStringLiteral("states");
constexpr int kPageCacheKiB = 512;

// How long the writers of committed transactions are resumed in one stretch.
constexpr qint64 kTellBudgetNs = 20'000'000;

// The write-ahead log is copied back into the database file once it holds this many pages (SQLite's
// own default), by a connection of its own on a worker.
constexpr int kCheckpointPages = 1000;

// The longest document that a read of some of a module's documents parses whole before it knows the
// document's kind: longer ones are first read only for their kind, id and the fields asked for.
constexpr qsizetype kWholeParseBytes = 1024;

// The JSON path of a top-level field. SQLite's quoted path segment cannot hold a quote.
QByteArray fieldPath(const QString& field) {
    if (field.contains(QLatin1Char('"'))) throw AppError("a field name holds a quote: " + field.toStdString());
    return "$.\"" + field.toUtf8() + '"';
}

// The module id and the kind of a document as the index "docs_module" holds them: every per-module
// read filters on the id (and most on the kind too), and without the index each would read and
// parse every document of its store.
constexpr const char* kMidExpr = "(CASE WHEN json_valid(doc) THEN json_extract(doc, '$.\"mid\"') END)";
constexpr const char* kKindExpr = "(CASE WHEN json_valid(doc) THEN json_extract(doc, '$.\"t\"') END)";

// Appends to `sql` the test that field `field` equals `value` (same JSON kind, equal value) and
// binds nothing yet: `bindFilter` binds in the same order. `indexed`: the field's expression in the
// index, for a text value looked up through it.
void appendCondition(QByteArray& sql, const Json& value, const char* indexed) {
    if (indexed) {
        sql += QByteArray(" AND ") + indexed + " = ? AND json_type(doc, ?) = 'text'";
        return;
    }
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::boolean:
        sql += " AND json_type(doc, ?) = ?";
        break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        sql += " AND json_type(doc, ?) IN ('integer', 'real') AND json_extract(doc, ?) = ?";
        break;
    case Json::value_t::string:
        sql += " AND json_type(doc, ?) = 'text' AND json_extract(doc, ?) = ?";
        break;
    default:  // lists and objects: the same compact text
        sql += " AND json_type(doc, ?) = ? AND json_extract(doc, ?) = json(?)";
        break;
    }
}

void bindCondition(Stmt& stmt, const QByteArray& path, const Json& value, bool indexed) {
    if (indexed) {
        stmt.bindUtf8(value.get_ref<const std::string&>()).bindUtf8(path);
        return;
    }
    switch (value.type()) {
    case Json::value_t::null:
        stmt.bindUtf8(path).bindUtf8("null");
        break;
    case Json::value_t::boolean:
        stmt.bindUtf8(path).bindUtf8(value.get<bool>() ? "true" : "false");
        break;
    case Json::value_t::number_integer:
        stmt.bindUtf8(path).bindUtf8(path).bind(static_cast<qint64>(value.get<std::int64_t>()));
        break;
    case Json::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        stmt.bindUtf8(path).bindUtf8(path);
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            stmt.bind(static_cast<qint64>(number));
        else
            stmt.bind(static_cast<double>(number));
        break;
    }
    case Json::value_t::number_float:
        stmt.bindUtf8(path).bindUtf8(path).bind(value.get<double>());
        break;
    case Json::value_t::string:
        stmt.bindUtf8(path).bindUtf8(path).bindUtf8(value.get_ref<const std::string&>());
        break;
    default:
        stmt.bindUtf8(path).bindUtf8(value.is_array() ? "array" : "object").bindUtf8(path).bindUtf8(printJson(value));
        break;
    }
}

struct Condition {
    QByteArray path;
    const Json* value;
    bool indexed;  // a text module id or kind, looked up through the index
};

struct Where {
    QByteArray table;  // the table, and the index to read it by when a module id is asked for
    QByteArray sql;
    QList<Condition> conditions;
};

// " store = ? AND ..." for `filter`; a filter that is neither null nor an object is refused.
Where whereOf(const FilterData& filter) {
    Where where{" docs", " WHERE store = ?", {}};
    if (filter.is_null()) return where;
    if (!filter.is_object()) throw AppError("a filter must be a map of field values");
    const auto mid = filter.find("mid");
    const bool midText = mid != filter.end() && mid->is_string();
    // Named, since without statistics the planner prefers the primary key for its order.
    if (midText) where.table = " docs INDEXED BY docs_module";
    for (auto it = filter.begin(); it != filter.end(); ++it) {
        // The kind is looked up through the index only behind a module id, its first column.
        const char* indexed = nullptr;
        if (it.key() == "mid" && it.value().is_string()) indexed = kMidExpr;
        if (it.key() == "t" && it.value().is_string() && midText) indexed = kKindExpr;
        appendCondition(where.sql, it.value(), indexed);
        where.conditions.append({fieldPath(QString::fromStdString(it.key())), &it.value(), indexed != nullptr});
    }
    return where;
}

void bindWhere(Stmt& stmt, const QString& store, const Where& where) {
    stmt.bind(store);
    for (const Condition& c : where.conditions) bindCondition(stmt, c.path, *c.value, c.indexed);
}

// The stored text read back; none (logged) when it is not a JSON object.
std::optional<Json> parseStored(const QString& store, const QString& key, QByteArrayView text) {
    try {
        Json doc = parseJson(text);
        if (doc.is_object()) return doc;
        LogA::w(QStringLiteral("[DocumentDb] skipped %1/%2: not a map").arg(store, key));
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("[DocumentDb] skipped %1/%2: %3").arg(store, key, QString::fromUtf8(e.what())));
    }
    return std::nullopt;
}

// Whether a read document is of one of `kinds`, by the index's test: its "t" is a text, one of them.
bool isOfKinds(const Json& doc, const QStringList& kinds) {
    const auto kind = doc.find("t");
    return kind != doc.end() && kind->is_string() && kinds.contains(QString::fromStdString(kind->get_ref<const std::string&>()));
}

// The documents of `kinds` of the whole store through `db`, by key, in one pass; the rows skipped
// (not a map, not JSON) are told in `skipped` rather than logged, so that a worker thread can run it.
// Stops early, giving what it has, once `stop` is set.
QList<Json> readKinds(const SqliteDb& db, const QString& store, const QStringList& kinds, const std::atomic<bool>* stop,
                      QStringList& skipped) {
    QList<Json> docs;
    if (kinds.isEmpty()) return docs;
    // The rows in key order with no JSON function in the statement: each is parsed here once, a long
    // one (a module's rules, say) first only for its kind and whole only when it is of one of them.
    Stmt stmt(db, "SELECT key, doc FROM docs WHERE store = ? ORDER BY key ASC");
    stmt.bind(store);
    const auto kindOnly = [](const std::string& name) { return name == "t"; };
    while (stmt.step()) {
        if (stop && stop->load(std::memory_order_relaxed)) break;
        const QByteArrayView text = stmt.view(1);
        if (text.size() > kWholeParseBytes) {
            try {
                const Json light = parseJsonMembers(text, kindOnly);
                if (!light.is_object() || !isOfKinds(light, kinds)) continue;
            } catch (const FormatError&) {
                // Refused by the light reading: the whole reading below tells why.
            }
        }
        try {
            Json doc = parseJson(text);
            if (!doc.is_object()) skipped.append(QStringLiteral("[DocumentDb] skipped %1/%2: not a map").arg(store, stmt.text(0)));
            else if (isOfKinds(doc, kinds)) docs.append(std::move(doc));
        } catch (const std::exception& e) {
            skipped.append(QStringLiteral("[DocumentDb] skipped %1/%2: %3").arg(store, stmt.text(0), QString::fromUtf8(e.what())));
        }
    }
    return docs;
}

// What a read on the worker gives: the documents, and the rows it left out, to be logged.
struct AsideRead {
    QList<Json> docs;
    QStringList skipped;
};

// A read through a connection of its own to the file at `path`, on the worker: `read` gets the
// connection, the stop flag and the list of skipped rows.
using AsideReader = DocumentDb::AsideReader;
std::function<AsideRead()> readAside(QString path, std::shared_ptr<std::atomic<bool>> stop, AsideReader read) {
    return [path, stop, read = std::move(read)] {
        SqliteDb aside(path);
        sqlite3_busy_timeout(aside.handle(), kBusyTimeoutMs);
        aside.exec("PRAGMA query_only = 1");
        AsideRead result;
        result.docs = read(aside, stop.get(), result.skipped);
        if (stop->load()) throw Cancelled();  // the store went: a part of it is no answer
        return result;
    };
}

// The matching documents of `store` through `db` (see IDb::query); rows that cannot be read are told
// in `skipped`. Stops early, giving what it has, once `stop` is set.
QList<Json> readWhere(const SqliteDb& db, const QString& store, const FilterData& filter, const QList<SortOrderm>& sortOrders,
                      const std::atomic<bool>* stop, QStringList& skipped) {
    const Where where = whereOf(filter);
    QByteArray sql = "SELECT key, doc FROM" + where.table + where.sql + " ORDER BY ";
    QList<QByteArray> sortPaths;
    for (const SortOrderm& order : sortOrders) {
        sortPaths.append(fieldPath(order.field));
        sql += order.ascending ? "json_extract(doc, ?) ASC, " : "json_extract(doc, ?) DESC, ";
    }
    sql += "key ASC";
    Stmt stmt(db, sql);
    bindWhere(stmt, store, where);
    for (const QByteArray& path : sortPaths) stmt.bindUtf8(path);
    QList<Json> docs;
    while (stmt.step()) {
        if (stop && stop->load(std::memory_order_relaxed)) break;
        try {
            Json doc = parseJson(stmt.view(1));
            if (doc.is_object()) docs.append(std::move(doc));
            else skipped.append(QStringLiteral("[DocumentDb] skipped %1/%2: not a map").arg(store, stmt.text(0)));
        } catch (const std::exception& e) {
            skipped.append(QStringLiteral("[DocumentDb] skipped %1/%2: %3").arg(store, stmt.text(0), QString::fromUtf8(e.what())));
        }
    }
    return docs;
}

// readWhere of those, and readKinds of those, as readers for the worker (made outside the coroutines
// that hand them over: a lambda made inside one is a member of its frame).
AsideReader whereReader(QString store, FilterData filter, QList<SortOrderm> sortOrders) {
    return [store = std::move(store), filter = std::move(filter), sortOrders = std::move(sortOrders)](
               const SqliteDb& db, const std::atomic<bool>* stop, QStringList& skipped) {
        return readWhere(db, store, filter, sortOrders, stop, skipped);
    };
}

AsideReader kindsReader(QString store, QStringList kinds) {
    return [store = std::move(store), kinds = std::move(kinds)](const SqliteDb& db, const std::atomic<bool>* stop, QStringList& skipped) {
        return readKinds(db, store, kinds, stop, skipped);
    };
}

// Creates the file with owner-only permissions before SQLite ever touches it.
void createPrivately(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST)
        throw StorageError("cannot create " + path.toStdString() + ": " + std::strerror(errno));
    if (fd >= 0) ::close(fd);
}

// Copies the write-ahead log of the file at `path` back into the database file, syncing both (the
// log before, the file after): for the worker. Gives SQLite's message when it failed, else empty.
QString checkpoint(const QString& path) {
    try {
        SqliteDb db(path);
        sqlite3_busy_timeout(db.handle(), kBusyTimeoutMs);
        db.exec("PRAGMA synchronous = FULL");
        // Passive: the writer of the event loop goes on meanwhile; what it writes waits for the next time.
        const int code = sqlite3_wal_checkpoint_v2(db.handle(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (code != SQLITE_OK && code != SQLITE_BUSY) return QString::fromUtf8(sqlite3_errmsg(db.handle()));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

StorageError cannotOpen(const QString& path, const QString& why) {
    return StorageError(QStringLiteral("cannot open the local database %1: %2").arg(path, why).toStdString());
}

}  // namespace detail_document_db

struct StoreBatch {
    std::vector<std::coroutine_handle<>> writers;  // waiting for the commit
    std::optional<QString> outcome;                // once committed: empty, or why the commit failed
    bool cancelled = false;                        // the store went before its writers heard
};

namespace detail_document_db {

struct CommitAwaiter {
    std::shared_ptr<StoreBatch> batch;
    bool await_ready() const noexcept { return batch->cancelled || batch->outcome; }
    void await_suspend(std::coroutine_handle<> writer) { batch->writers.push_back(writer); }
    void await_resume() const {
        if (batch->cancelled) throw Cancelled();
        if (!batch->outcome->isEmpty()) throw StorageError(batch->outcome->toStdString());
    }
};

}  // namespace detail_document_db

IDb& IDb::I() { return Registry::find<IDb>(); }

QMetaObject::Connection DocStream::subscribe(const QObject* context, Listener listener) const {
    if (!signal_) return {};
    listener(current_());
    return QObject::connect(signal_.data(), &StoreSignal::changed, context,
                            [current = current_, listener = std::move(listener)] { listener(current()); });
}

DocumentDb::DocumentDb(QString folder) : folder_(std::move(folder)), root_(std::make_unique<QObject>()) {
    // A write of the last turn before the program quits is still committed.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, root_.get(), [this] { commitBatch(); });
}

DocumentDb::~DocumentDb() {
    // A read aside stops at its next row; its waiter gets what it had read.
    stopReads_->store(true);
    if (readers_) readers_->waitForDone();
    if (checkpoints_) checkpoints_->waitForDone();
    // The last commit starts no checkpoint: closing the file copies the log back.
    if (db_.isOpen()) sqlite3_wal_hook(db_.handle(), nullptr, nullptr);
    try {
        if (reading_ || batch_) {
            reading_ = false;
            db_.exec("COMMIT");
        }
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("[DocumentDb] last commit failed: ") + QString::fromUtf8(e.what()));
    }
    // Writers still waiting hear Cancelled on a later turn.
    telling_->storeGone = true;
    if (batch_) {
        for (std::coroutine_handle<> writer : std::exchange(batch_->writers, {})) telling_->line.push_back({writer, batch_});
    }
    for (const Told& told : std::exchange(telling_->line, {})) {
        told.batch->cancelled = true;
        resumeLater(told.writer);
    }
}

QString DocumentDb::generatePath() const { return folder_ + QStringLiteral("/database.db"); }

Task<std::unique_ptr<DocumentDb>> DocumentDb::open(QString folder) {
    auto store = std::make_unique<DocumentDb>(std::move(folder));
    co_await store->init();
    co_return store;
}

Task<> DocumentDb::init() {
    const QString path = generatePath();
    using detail_document_db::cannotOpen;
    if (!QFileInfo::exists(folder_)) {
        if (!QDir().mkpath(folder_)) throw cannotOpen(path, QStringLiteral("its folder cannot be made"));
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) throw cannotOpen(path, QStringLiteral("something else stands in its place"));
    try {
        detail_document_db::createPrivately(path);
        SqliteDb db(path);
        sqlite3_busy_timeout(db.handle(), detail_document_db::kBusyTimeoutMs);
        // Reading the journal mode reads the header: a file that is not a database fails here.
        if (db.scalarText("PRAGMA journal_mode = WAL").compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            throw StorageError("write-ahead logging is not available");
        db.exec("PRAGMA synchronous = FULL");
        // The page cache in the heap at most kPageCacheKiB (SQLite's own default is 2 MB): the store
        // is small and read mostly at a home's start, and a page read again comes from the system's
        // file cache.
        db.exec(QByteArray("PRAGMA cache_size = -" + QByteArray::number(detail_document_db::kPageCacheKiB)).constData());
        db.exec("CREATE TABLE IF NOT EXISTS docs ("
                " store TEXT NOT NULL, key TEXT NOT NULL, doc TEXT NOT NULL,"
                " PRIMARY KEY (store, key)) WITHOUT ROWID");
        db.exec(QByteArray(QByteArray("CREATE INDEX IF NOT EXISTS docs_module ON docs (store, ") +
                           detail_document_db::kMidExpr + ", " + detail_document_db::kKindExpr + ")")
                    .constData());
        // The log is copied back on the worker (startCheckpoint), not inside a commit of the event
        // loop: that copy writes and syncs megabytes. This hook takes the place of SQLite's own.
        sqlite3_wal_hook(db.handle(), &DocumentDb::walHook, this);
        db_ = std::move(db);
    } catch (const StorageError& e) {
        throw cannotOpen(path, QString::fromUtf8(e.what()));
    }
    co_return;
}

const SqliteDb& DocumentDb::db() const {
    if (!db_.isOpen()) throw StorageError("the local database is not open");
    return db_;
}

void DocumentDb::holdRead() {
    if (batch_ || reading_) return;
    db().run("BEGIN");
    reading_ = true;
    if (readEndQueued_) return;
    readEndQueued_ = true;
    QMetaObject::invokeMethod(root_.get(), [this] {
        readEndQueued_ = false;
        endRead();
    }, Qt::QueuedConnection);
}

void DocumentDb::endRead() {
    turnModules_.clear();
    if (!std::exchange(reading_, false)) return;
    // A transaction that only read ends without touching the disk; should it fail all the same, the
    // next statement would find it still open, so it is rolled back.
    try {
        db_.run("COMMIT");
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("[DocumentDb] ending a read failed: ") + QString::fromUtf8(e.what()));
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

QList<Json> DocumentDb::readAll(const QString& store, const FilterData& filter,
                                const QList<SortOrderm>& sortOrders) const {
    QStringList skipped;
    QList<Json> docs = detail_document_db::readWhere(db(), store, filter, sortOrders, nullptr, skipped);
    for (const QString& line : std::as_const(skipped)) LogA::w(line);
    return docs;
}

std::optional<Json> DocumentDb::readOne(const QString& store, const QString& key) const {
    Stmt stmt(db(), "SELECT doc FROM docs WHERE store = ? AND key = ?");
    stmt.bind(store).bind(key);
    if (!stmt.step()) return std::nullopt;
    return detail_document_db::parseStored(store, key, stmt.view(0));
}

void DocumentDb::writeOne(const QString& store, const QString& key, const Json& data) const {
    if (!data.is_object()) throw AppError("a stored document must be a map");
    Stmt stmt(db(), "INSERT OR REPLACE INTO docs (store, key, doc) VALUES (?, ?, ?)");
    stmt.bind(store).bind(key).bindUtf8(printJson(data));
    stmt.run();
}

void DocumentDb::changed(const QString& store) {
    if (StoreSignal* signal = signals_.value(store)) emit signal->changed();
}

Task<QList<Json>> DocumentDb::query(QString store, FilterData filter, QList<SortOrderm> sortOrders) {
    holdRead();
    // All of one module's documents, in key order: kept for the rest of the read transaction.
    const auto mid = filter.is_object() && filter.size() == 1 && sortOrders.isEmpty() ? filter.find("mid") : filter.end();
    const bool oneModule = filter.is_object() && filter.find("mid") != filter.end() && filter.find("mid")->is_string();
    if (!oneModule) {
        // A read across the modules of a large store (every state, a text of megabytes) is read and
        // parsed on the worker.
        if (readsAside(store)) {
            AsideReader read = detail_document_db::whereReader(store, std::move(filter), std::move(sortOrders));
            co_return co_await readOnWorker(std::move(read));
        }
        co_return readAll(store, filter, sortOrders);
    }
    if (!reading_ || mid == filter.end()) co_return readAll(store, filter, sortOrders);
    const QString cacheKey = store + QLatin1Char('\n') + QString::fromStdString(mid->get_ref<const std::string&>());
    if (const auto kept = turnModules_.constFind(cacheKey); kept != turnModules_.cend() && !kept->kinds) co_return kept->docs;
    QList<Json> docs = readAll(store, filter, sortOrders);
    turnModules_.insert(cacheKey, TurnModule{std::nullopt, docs});
    co_return docs;
}

DocStream DocumentDb::queryStream(QString store) {
    StoreSignal*& signal = signals_[store];
    if (!signal) signal = new StoreSignal(root_.get());
    return DocStream(signal, [this, store] {
        holdRead();
        return readAll(store, Json(), {});
    });
}

Task<std::optional<Json>> DocumentDb::doc(QString store, QString key) {
    holdRead();
    co_return readOne(store, key);
}

std::optional<QList<Json>> DocumentDb::keptModuleDocs(const QString& cacheKey, const QStringList& kinds) const {
    const auto kept = turnModules_.constFind(cacheKey);
    if (kept == turnModules_.cend()) return std::nullopt;
    if (kept->kinds) {
        for (const QString& kind : kinds) {
            if (!kept->kinds->contains(kind)) return std::nullopt;
        }
        if (QSet<QString>(kinds.begin(), kinds.end()).size() == kept->kinds->size()) return kept->docs;
    }
    QList<Json> docs;
    for (const Json& doc : kept->docs) {
        if (detail_document_db::isOfKinds(doc, kinds)) docs.append(doc);
    }
    return docs;
}

QList<Json> DocumentDb::readModuleDocs(const QString& store, const QString& mid, const QStringList& kinds,
                                       const std::optional<QStringList>& fields) const {
    using namespace detail_document_db;
    // The module's rows through the index by its id alone: no JSON function runs in the statement and
    // no sort; each row is parsed here once, lightly (its kind, its id and the fields asked for), and
    // whole only when it is of one of the kinds.
    Stmt stmt(db(), QByteArray("SELECT key, doc FROM docs INDEXED BY docs_module WHERE store = ? AND ") + kMidExpr + " = ?");
    stmt.bind(store).bind(mid);
    const std::string midText = mid.toStdString();
    std::vector<std::string> light{"t", "mid"};
    if (fields) {
        for (const QString& field : *fields) {
            fieldPath(field);  // a name SQLite's path could not hold is refused here too
            light.push_back(field.toStdString());
        }
    }
    const auto wanted = [&light](const std::string& name) { return std::find(light.begin(), light.end(), name) != light.end(); };
    std::vector<std::pair<QByteArray, Json>> rows;
    while (stmt.step()) {
        QByteArray key = stmt.utf8(0);
        const QByteArrayView text = stmt.view(1);
        // A short document is parsed whole at once; a long one (a module's rules, say) first only for
        // its kind, id and fields, and whole only when it is of one of the kinds.
        std::optional<Json> read;
        bool whole = text.size() <= kWholeParseBytes;
        try {
            read = whole ? parseJson(text) : parseJsonMembers(text, wanted);
            if (!read->is_object()) read.reset();
        } catch (const FormatError&) {
        }
        const auto ownMid = [&read]() -> const Json* {
            if (!read) return nullptr;
            const auto found = read->find("mid");
            return found != read->end() && found->is_string() ? &*found : nullptr;
        }();
        if (!ownMid || ownMid->get_ref<const std::string&>() != midText) {
            // What this parser does not read as the index did (a text it refuses, a module id it
            // reads otherwise): the row goes by SQLite's own reading, as the index found it.
            for (auto& [k, doc] : readModuleDocsBySql(store, mid, kinds, fields, key)) rows.emplace_back(k.toUtf8(), std::move(doc));
            continue;
        }
        if (isOfKinds(*read, kinds)) {
            if (!whole) {
                read = parseStored(store, QString::fromUtf8(key), text);
                if (!read) continue;
            }
            rows.emplace_back(std::move(key), std::move(*read));
        } else if (fields) {
            // Of the others the kind, the module and the fields, each null where the document has none.
            Json projected = Json::object();
            for (const std::string& name : light) {
                const auto value = read->find(name);
                projected[name] = value != read->end() ? *value : Json();
            }
            rows.emplace_back(std::move(key), std::move(projected));
        }
    }
    // By key, as SQLite orders texts (byte by byte); the index gives them by kind first.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Json> docs;
    docs.reserve(static_cast<qsizetype>(rows.size()));
    for (auto& row : rows) docs.append(std::move(row.second));
    return docs;
}

QList<KeyedDoc> DocumentDb::readModuleDocsBySql(const QString& store, const QString& mid, const QStringList& kinds,
                                               const std::optional<QStringList>& fields, const QByteArray& key) const {
    using namespace detail_document_db;
    QByteArray kindIn = QByteArray(kKindExpr) + " IN (";
    for (qsizetype i = 0; i < kinds.size(); ++i) kindIn += i ? ", ?" : "?";
    kindIn += ") AND json_type(doc, ?) = 'text'";
    // Through the module index: the id, then the kinds, each a text as whereOf asks.
    QByteArray sql = "SELECT key, ";
    if (fields) {
        sql += "CASE WHEN " + kindIn + " THEN doc ELSE json_object('t', json(doc -> ?), 'mid', json(doc -> ?)";
        for (qsizetype i = 0; i < fields->size(); ++i) sql += ", ?, json(doc -> ?)";
        sql += ") END";
    } else {
        sql += "doc";
    }
    sql += QByteArray(" FROM docs INDEXED BY docs_module WHERE store = ? AND ") + kMidExpr + " = ? AND json_type(doc, ?) = 'text'";
    if (!fields) sql += " AND " + kindIn;
    sql += " AND key = ?";
    Stmt stmt(db(), sql);
    const QByteArray midPath = fieldPath(QStringLiteral("mid"));
    const QByteArray kindPath = fieldPath(QStringLiteral("t"));
    const auto bindKinds = [&] {
        for (const QString& kind : kinds) stmt.bind(kind);
        stmt.bindUtf8(kindPath);
    };
    if (fields) {
        bindKinds();
        stmt.bindUtf8(kindPath).bindUtf8(midPath);
        for (const QString& field : *fields) stmt.bind(field).bindUtf8(fieldPath(field));
    }
    stmt.bind(store).bind(mid).bindUtf8(midPath);
    if (!fields) bindKinds();
    stmt.bindUtf8(key);
    QList<KeyedDoc> docs;
    while (stmt.step()) {
        const QString text = stmt.text(0);
        if (auto doc = parseStored(store, text, stmt.view(1))) docs.append({text, std::move(*doc)});
    }
    return docs;
}

Task<QList<Json>> DocumentDb::moduleDocs(QString store, QString mid, QStringList kinds) {
    if (kinds.isEmpty()) co_return QList<Json>();
    holdRead();
    const QString cacheKey = store + QLatin1Char('\n') + mid;
    if (std::optional<QList<Json>> kept = keptModuleDocs(cacheKey, kinds)) co_return std::move(*kept);
    QList<Json> docs = readModuleDocs(store, mid, kinds, std::nullopt);
    if (reading_) turnModules_.insert(cacheKey, TurnModule{kinds, docs});
    co_return docs;
}

Task<QList<Json>> DocumentDb::moduleDocFields(QString store, QString mid, QStringList kinds, QStringList fields) {
    holdRead();
    QList<Json> docs = readModuleDocs(store, mid, kinds, fields);
    if (reading_ && !kinds.isEmpty()) {
        // Those read whole serve a read of those kinds later in the turn.
        TurnModule whole{kinds, {}};
        for (const Json& doc : std::as_const(docs)) {
            if (detail_document_db::isOfKinds(doc, kinds)) whole.docs.append(doc);
        }
        turnModules_.insert(store + QLatin1Char('\n') + mid, std::move(whole));
    }
    co_return docs;
}

Task<QList<Json>> DocumentDb::docsOfKinds(QString store, QStringList kinds) {
    co_return co_await readDocsOfKindsAside(std::move(store), std::move(kinds));
}

bool DocumentDb::readsAside(const QString& store) {
    if (!QCoreApplication::instance()) return false;
    holdRead();
    // The size of the whole file as this transaction sees it (its pages in the write-ahead log too):
    // the store's own share would take reading every row.
    Stmt pages(db(), "SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()");
    if (pages.step() && pages.integer(0) > kAsideBytes) return true;
    Stmt rows(db(), "SELECT count(*) FROM docs WHERE store = ?");
    rows.bind(store);
    return rows.step() && rows.integer(0) > kAsideRows;
}

QList<Json> DocumentDb::readDocsOfKinds(const QString& store, const QStringList& kinds) const {
    QStringList skipped;
    QList<Json> docs = detail_document_db::readKinds(db(), store, kinds, nullptr, skipped);
    for (const QString& line : std::as_const(skipped)) LogA::w(line);
    return docs;
}

Task<QList<Json>> DocumentDb::readDocsOfKindsAside(QString store, QStringList kinds) {
    using namespace detail_document_db;
    if (kinds.isEmpty()) co_return QList<Json>();
    // A small store is read here at once: a worker costs more than the read, and the answer comes on a
    // later turn.
    if (!readsAside(store)) {
        holdRead();
        co_return readDocsOfKinds(store, kinds);
    }
    AsideReader read = kindsReader(std::move(store), std::move(kinds));
    co_return co_await readOnWorker(std::move(read));
}

Task<QList<Json>> DocumentDb::readOnWorker(AsideReader read) {
    using namespace detail_document_db;
    // Another connection sees only what is committed: this turn's writes go to disk first (their
    // writers hear of it on a later turn, as at the end of the turn).
    if (batch_) commitBatch(true);
    if (!readers_) {
        readers_ = std::make_unique<QThreadPool>();
        readers_->setMaxThreadCount(1);
    }
    std::function<AsideRead()> work = readAside(generatePath(), stopReads_, std::move(read));
    AsideRead result = co_await runAside(readers_.get(), std::move(work));
    for (const QString& line : std::as_const(result.skipped)) LogA::w(line);
    co_return std::move(result.docs);
}

int DocumentDb::walHook(void* self, sqlite3* db, const char* name, int pages) {
    if (pages < detail_document_db::kCheckpointPages) return SQLITE_OK;
    // Without an event loop to hear of the worker, here, as SQLite itself would.
    if (!QCoreApplication::instance()) sqlite3_wal_checkpoint(db, name);
    else static_cast<DocumentDb*>(self)->startCheckpoint();
    return SQLITE_OK;
}

void DocumentDb::startCheckpoint() {
    if (checkpointing_) return;
    checkpointing_ = true;
    if (!checkpoints_) {
        checkpoints_ = std::make_unique<QThreadPool>();
        checkpoints_->setMaxThreadCount(1);
    }
    checkpoints_->start([this, path = generatePath(), root = QPointer<QObject>(root_.get())] {
        const QString error = detail_document_db::checkpoint(path);
        // Dropped with root_ when the store goes first (it waits for this work before).
        QMetaObject::invokeMethod(root, [this, error] {
            checkpointing_ = false;
            if (!error.isEmpty()) LogA::w(QStringLiteral("[DocumentDb] checkpoint failed: ") + error);
        }, Qt::QueuedConnection);
    });
}

std::shared_ptr<StoreBatch> DocumentDb::joinBatch(const QString& store) {
    if (batch_) return batch_;
    endRead();  // the write transaction takes its place and sees what is newest
    // A turn begun by a module's pushed state (the common turn: a push) commits without waiting for
    // the disk: each state is replaced by the module's next push, and the write-ahead log keeps the
    // file whole. Any later commit of another turn, or a checkpoint, puts it on the disk as well.
    batchLight_ = store == detail_document_db::kStatesStore;
    db().run(batchLight_ ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
    db().run("BEGIN IMMEDIATE");
    batch_ = std::make_shared<StoreBatch>();
    // Committed at the end of the turn unless something committed it sooner.
    QMetaObject::invokeMethod(root_.get(), [this, batch = std::weak_ptr<StoreBatch>(batch_)] {
        if (!batch.expired() && batch.lock() == batch_) commitBatch();
    }, Qt::QueuedConnection);
    return batch_;
}

Task<> DocumentDb::committed(std::shared_ptr<StoreBatch> batch) {
    detail_document_db::CommitAwaiter commit{std::move(batch)};
    co_await commit;
}

void DocumentDb::commitBatch(bool tellLater) {
    std::shared_ptr<StoreBatch> batch = std::exchange(batch_, nullptr);
    if (!batch) return;
    const QSet<QString> stores = std::exchange(batchStores_, {});
    QString error;
    try {
        db_.run("COMMIT");
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        LogA::e(QStringLiteral("[DocumentDb] commit failed: ") + error);
    }
    // A turn begun by a module's state that wrote anything else too puts it all on the disk now.
    const bool light = std::exchange(batchLight_, false);
    if (light && error.isEmpty() && std::any_of(stores.cbegin(), stores.cend(), [](const QString& store) {
            return store != detail_document_db::kStatesStore;
        }))
        sqlite3_exec(db_.handle(), "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
    const auto tell = [this, batch, stores, error] {
        if (error.isEmpty()) {
            for (const QString& store : stores) changed(store);
        }
        batch->outcome = error;
        for (std::coroutine_handle<> writer : std::exchange(batch->writers, {})) telling_->line.push_back({writer, batch});
        tellWriters();
    };
    if (tellLater)
        QMetaObject::invokeMethod(root_.get(), tell, Qt::QueuedConnection);
    else
        tell();
}

void DocumentDb::tellWriters() {
    // A writer resumed here may commit again (its writers join the line) or even end the store.
    const std::shared_ptr<Telling> telling = telling_;
    if (telling->running) return;
    telling->running = true;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!telling->storeGone && !telling->line.empty()) {
        if (elapsed.nsecsElapsed() >= detail_document_db::kTellBudgetNs || TurnBudget::spent()) {
            if (!telling->scheduled) {
                telling->scheduled = true;
                TurnBudget::later(root_.get(), [this] {
                    telling_->scheduled = false;
                    tellWriters();
                });
            }
            break;
        }
        const std::coroutine_handle<> writer = telling->line.front().writer;
        telling->line.pop_front();
        writer.resume();
    }
    telling->running = false;
}

void DocumentDb::commitPending() { commitBatch(); }

Task<QString> DocumentDb::setData(QString store, Json data, std::optional<QString> key, bool merge) {
    if (!data.is_object()) throw AppError("a stored document must be a map");
    std::shared_ptr<StoreBatch> batch = joinBatch(store);
    // One statement writes, so it needs no savepoint of its own to be all or nothing.
    if (!key) {
        // A fresh random key; taken again in the (unlikely) case that it is in use.
        do key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        while (readOne(store, *key));
    } else if (merge) {
        if (std::optional<Json> stored = readOne(store, *key)) {
            for (auto it = data.begin(); it != data.end(); ++it) (*stored)[it.key()] = it.value();
            data = std::move(*stored);
        }
    }
    writeOne(store, *key, data);
    batchStores_.insert(store);
    co_await committed(batch);
    co_return *key;
}

Task<std::optional<QString>> DocumentDb::updateData(QString store, QString key, Update update) {
    // Read and written inside the turn's write transaction, with nothing in between.
    std::shared_ptr<StoreBatch> batch = joinBatch(store);
    std::optional<Json> data = update(readOne(store, key));
    if (!data) co_return std::nullopt;
    writeOne(store, key, *data);
    batchStores_.insert(store);
    co_await committed(batch);
    co_return key;
}

Task<> DocumentDb::deleteDocs(QString store, FilterData filter) {
    using namespace detail_document_db;
    const Where where = whereOf(filter);
    std::shared_ptr<StoreBatch> batch = joinBatch(store);
    {
        Savepoint step(db());
        Stmt stmt(db(), "DELETE FROM" + where.table + where.sql);
        bindWhere(stmt, store, where);
        stmt.run();
        step.release();
    }
    batchStores_.insert(store);
    co_await committed(batch);
}

Task<> DocumentDb::putDocs(QString store, QList<KeyedDoc> docs) {
    std::shared_ptr<StoreBatch> batch = joinBatch(store);
    {
        Savepoint step(db());
        for (const auto& [key, data] : docs) writeOne(store, key, data);
        step.release();
    }
    batchStores_.insert(store);
    co_await committed(batch);
}

Task<> DocumentDb::replaceDocs(QString store, QList<KeyedDoc> docs) {
    std::shared_ptr<StoreBatch> batch = joinBatch(store);
    {
        Savepoint step(db());
        Stmt clear(db(), "DELETE FROM docs WHERE store = ?");
        clear.bind(store).run();
        for (const auto& [key, data] : docs) writeOne(store, key, data);
        step.release();
    }
    batchStores_.insert(store);
    co_await committed(batch);
}

void DocumentDb::copyTo(const QString& path) {
    commitBatch(true);  // the copy holds every write made so far
    endRead();
    detail_document_db::createPrivately(path);
    SqliteDb target(path);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", db().handle(), "main");
    if (!backup) SqliteDb::fail(target.handle(), SQLITE_ERROR, "backup");
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) SqliteDb::fail(target.handle(), stepped, "backup");
    if (finished != SQLITE_OK) SqliteDb::fail(target.handle(), finished, "backup");
}
