#include "db/sqlite.h"

#include "platform/errors.h"

#include <QFile>

#include <sqlite3.h>

#include <string>
#include <utility>

void SqliteDb::fail(sqlite3* db, int code, const char* doing) {
    std::string message = std::string(doing) + ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw StorageError(message);
}

SqliteDb::SqliteDb(const QString& path) {
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("open: " + why);
    }
    sqlite3_extended_result_codes(db_, 1);
}

SqliteDb::~SqliteDb() {
    if (db_) sqlite3_close_v2(db_);
}

SqliteDb::SqliteDb(SqliteDb&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDb& SqliteDb::operator=(SqliteDb&& other) noexcept {
    if (this != &other) {
        if (db_) sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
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

QString SqliteDb::scalarText(const char* sql) const {
    Stmt stmt(*this, sql);
    return stmt.step() ? stmt.text(0) : QString();
}

Stmt::Stmt(const SqliteDb& db, QByteArrayView sql) : db_(db.handle()) {
    const int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (code != SQLITE_OK) SqliteDb::fail(db_, code, "prepare");
}

Stmt::~Stmt() { sqlite3_finalize(stmt_); }

Stmt& Stmt::bind(const QString& text) { return bindUtf8(text.toUtf8()); }

Stmt& Stmt::bindUtf8(QByteArrayView text) {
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
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QByteArray(data, sqlite3_column_bytes(stmt_, column));
}

qint64 Stmt::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

Txn::Txn(const SqliteDb& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Txn::~Txn() {
    if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Txn::commit() {
    db_.exec("COMMIT");
    open_ = false;
}
