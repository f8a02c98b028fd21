#pragma once

// A small RAII layer over the SQLite C API: an open connection, prepared statements and
// transactions. Every failure is a StorageError carrying SQLite's own message.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One open connection; closed when it goes.
class SqliteDb {
public:
    SqliteDb();
    // Opens an existing file for reading and writing (never creates it).
    explicit SqliteDb(const QString& path);
    ~SqliteDb();
    SqliteDb(SqliteDb&& other) noexcept;
    SqliteDb& operator=(SqliteDb&& other) noexcept;
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    sqlite3* handle() const { return db_; }
    bool isOpen() const { return db_ != nullptr; }
    // Runs statements that take no values (schema, pragmas).
    void exec(const char* sql) const;
    // Runs one statement that takes no values and gives no rows, kept prepared for its next use:
    // the transaction steps that run several times a turn ("BEGIN IMMEDIATE", "COMMIT"), which
    // exec would parse again each time.
    void run(QByteArrayView sql) const;
    // The single text that a pragma or query without parameters gives ("ok", "wal").
    QString scalarText(const char* sql) const;

    [[noreturn]] static void fail(sqlite3* db, int code, const char* doing);

private:
    friend class Stmt;
    struct Cache;
    // Prepared statements kept for their next use, by SQL text: the store runs the same few over
    // and over, and preparing one costs more than running it.
    sqlite3_stmt* take(QByteArrayView sql) const;
    void giveBack(sqlite3_stmt* stmt) const;

    sqlite3* db_ = nullptr;
    std::unique_ptr<Cache> cache_;
};

// A prepared statement. Values are bound, never pasted into the SQL text.
class Stmt {
public:
    Stmt(const SqliteDb& db, QByteArrayView sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // Binds the next parameter, from the first on.
    Stmt& bind(const QString& text);
    Stmt& bindUtf8(QByteArrayView text);
    Stmt& bind(qint64 value);
    Stmt& bind(double value);
    Stmt& bindNull();

    // True while a row is ready; false once the statement is done.
    bool step();
    // Steps to the end, for statements that give no rows.
    void run();

    bool isNull(int column) const;
    QString text(int column) const;
    QByteArray utf8(int column) const;
    // The text of `column` without a copy: valid until the next step or the statement's end.
    QByteArrayView view(int column) const;
    qint64 integer(int column) const;

private:
    const SqliteDb& owner_;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int next_ = 1;
};

// A write transaction (BEGIN IMMEDIATE): rolled back when it goes without commit().
class Txn {
public:
    explicit Txn(const SqliteDb& db);
    ~Txn();
    Txn(const Txn&) = delete;
    Txn& operator=(const Txn&) = delete;
    void commit();

private:
    const SqliteDb& db_;
    bool open_ = true;
};

// One step inside whatever transaction is open (or its own): release() keeps its writes, going
// without release() undoes them and leaves the rest of the transaction as it was.
class Savepoint {
public:
    explicit Savepoint(const SqliteDb& db);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release();

private:
    const SqliteDb& db_;
    bool open_ = true;
};
