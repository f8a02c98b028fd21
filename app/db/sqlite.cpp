/*
 * Turns SQLite's C calls into objects whose destructors free what they hold and whose failures are
 * StorageError. A Stmt takes a prepared statement from its connection's cache, or prepares one,
 * binds values from parameter 1 on, steps through the rows and gives the statement back at its
 * end. Txn and Savepoint send their opening and closing SQL through the same cache. All three keep
 * a reference to the connection, which must outlive them.
 */
#include "db/sqlite.h"

#include "platform/errors.h"

#include <QFile>
#include <QHash>

#include <sqlite3.h>

#include <string>
#include <utility>

// sqlite3_errmsg describes the latest call on the connection, so call this before anything else
// runs on `db`. Without a connection only the general text for `code` is available.
void SqliteDb::fail(sqlite3* db, int code, const char* doing) {
    std::string message = std::string(doing) + ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw StorageError(message);
}

// Idle prepared statements by SQL text; a statement in use is out of the cache until it is given back.
struct SqliteDb::Cache {
    static constexpr int kLimit = 64;
    QHash<QByteArray, sqlite3_stmt*> idle;
    ~Cache() {
        for (sqlite3_stmt* stmt : std::as_const(idle)) sqlite3_finalize(stmt);
    }
};

// A taken statement leaves the cache, so two live Stmt objects with the same SQL get separate
// statements and cannot disturb each other's rows or bindings.
sqlite3_stmt* SqliteDb::take(QByteArrayView sql) const {
    if (cache_) {
        if (sqlite3_stmt* stmt = cache_->idle.take(sql.toByteArray())) return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (code != SQLITE_OK) fail(db_, code, "prepare");
    return stmt;
}

void SqliteDb::giveBack(sqlite3_stmt* stmt) const {
    if (!stmt) return;
    // Without the reset, a half-read SELECT would hold its read transaction open while idle in the
    // cache. Clearing the bindings lets go of the bound texts.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    const QByteArray sql(sqlite3_sql(stmt));
    // Nothing is evicted: when 64 statements are idle, or one with the same SQL already is, the
    // returned one is finalized instead.
    if (!cache_ || cache_->idle.contains(sql) || cache_->idle.size() >= Cache::kLimit) {
        sqlite3_finalize(stmt);
        return;
    }
    cache_->idle.insert(sql, stmt);
}

SqliteDb::SqliteDb() = default;

SqliteDb::SqliteDb(const QString& path) : cache_(std::make_unique<Cache>()) {
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // A failed open can still leave a handle to close, and the message belongs to that handle,
        // so it is copied first.
        const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("open: " + why);
    }
    sqlite3_extended_result_codes(db_, 1);
}

SqliteDb::~SqliteDb() {
    cache_.reset();
    if (db_) sqlite3_close_v2(db_);
}

SqliteDb::SqliteDb(SqliteDb&& other) noexcept : db_(std::exchange(other.db_, nullptr)), cache_(std::move(other.cache_)) {}

SqliteDb& SqliteDb::operator=(SqliteDb&& other) noexcept {
    if (this != &other) {
        cache_.reset();
        if (db_) sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        cache_ = std::move(other.cache_);
    }
    return *this;
}

void SqliteDb::exec(const char* sql) const {
    char* error = nullptr;
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        throw StorageError(std::string(sql) + ": " + message);
    }
}

void SqliteDb::run(QByteArrayView sql) const {
    Stmt stmt(*this, sql);
    stmt.run();
}

QString SqliteDb::scalarText(const char* sql) const {
    Stmt stmt(*this, sql);
    return stmt.step() ? stmt.text(0) : QString();
}

Stmt::Stmt(const SqliteDb& db, QByteArrayView sql) : owner_(db), db_(db.handle()), stmt_(db.take(sql)) {}

Stmt::~Stmt() { owner_.giveBack(stmt_); }

Stmt& Stmt::bind(const QString& text) { return bindUtf8(text.toUtf8()); }

Stmt& Stmt::bindUtf8(QByteArrayView text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, which bind(const QString&) relies on: its UTF-8
    // buffer is gone once that call returns. A null data pointer binds SQL NULL, not empty text.
    const int code = sqlite3_bind_text64(stmt_, next_++, text.data(), static_cast<sqlite3_uint64>(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) SqliteDb::fail(db_, code, "bind");
    return *this;
}

Stmt& Stmt::bind(qint64 value) {
    const int code = sqlite3_bind_int64(stmt_, next_++, value);
    if (code != SQLITE_OK) SqliteDb::fail(db_, code, "bind");
    return *this;
}

Stmt& Stmt::bind(double value) {
    const int code = sqlite3_bind_double(stmt_, next_++, value);
    if (code != SQLITE_OK) SqliteDb::fail(db_, code, "bind");
    return *this;
}

Stmt& Stmt::bindNull() {
    const int code = sqlite3_bind_null(stmt_, next_++);
    if (code != SQLITE_OK) SqliteDb::fail(db_, code, "bind");
    return *this;
}

bool Stmt::step() {
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    SqliteDb::fail(db_, code, "step");
}

void Stmt::run() {
    while (step()) {
    }
}

bool Stmt::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

QString Stmt::text(int column) const { return QString::fromUtf8(utf8(column)); }

QByteArray Stmt::utf8(int column) const {
    // Fetch the text before its length: the fetch may convert the value to UTF-8, and the byte
    // count must be that of the converted form. A NULL column gives an empty array.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QByteArray(data, sqlite3_column_bytes(stmt_, column));
}

QByteArrayView Stmt::view(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QByteArrayView(data, sqlite3_column_bytes(stmt_, column));
}

qint64 Stmt::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

Txn::Txn(const SqliteDb& db) : db_(db) { db_.run("BEGIN IMMEDIATE"); }

Txn::~Txn() {
    if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Txn::commit() {
    // If COMMIT throws, `open_` stays true and the destructor still rolls back.
    db_.run("COMMIT");
    open_ = false;
}

Savepoint::Savepoint(const SqliteDb& db) : db_(db) { db_.run("SAVEPOINT step"); }

Savepoint::~Savepoint() {
    if (!open_) return;
    // ROLLBACK TO undoes the writes but leaves the savepoint on SQLite's stack, so RELEASE must
    // follow to remove it. Nested steps can share the name because SQLite picks the innermost
    // match.
    sqlite3_exec(db_.handle(), "ROLLBACK TO step", nullptr, nullptr, nullptr);
    sqlite3_exec(db_.handle(), "RELEASE step", nullptr, nullptr, nullptr);
}

void Savepoint::release() {
    db_.run("RELEASE step");
    open_ = false;
}
