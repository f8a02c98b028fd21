#pragma once

// The document store on SQLite: the file "database.db" in the app's support folder, one table of
// (store, key, document). Written in WAL mode with full syncs, so an acknowledged write survives
// the process being killed. Each operation is all or nothing; the writes of one event-loop turn (a
// burst of packets, say) share one transaction, committed at the end of that turn, and each write
// is acknowledged (its task ends) only once that commit is on disk. Readers on this connection see
// the turn's writes at once. The reads of a turn without writes share one read transaction, ended
// at the end of that turn or by its first write: one snapshot and one round of file locks instead
// of one per read.

#include "db/idb.h"
#include "db/sqlite.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>

// The transaction of one turn, as its writers wait to hear how its commit went.
struct StoreBatch;

class DocumentDb : public IDb {
public:
    // `folder`: where "database.db" lives (the app's support folder; a test's own folder).
    explicit DocumentDb(QString folder);
    ~DocumentDb() override;

    // The folder, "/" and "database.db".
    QString generatePath() const;
    // Opens the file, creating it (mode 0600, its folder 0700) when missing; fails with StorageError
    // when something else stands there or the file is not a database.
    Task<> init();
    // A new store over `folder`, opened.
    static Task<std::unique_ptr<DocumentDb>> open(QString folder);

    Task<QList<Json>> query(QString store, FilterData filter, QList<SortOrderm> sortOrders) override;
    DocStream queryStream(QString store) override;
    Task<std::optional<Json>> doc(QString store, QString key) override;
    Task<QList<Json>> moduleDocs(QString store, QString mid, QStringList kinds) override;
    Task<QList<Json>> moduleDocFields(QString store, QString mid, QStringList kinds, QStringList fields) override;
    Task<QList<Json>> docsOfKinds(QString store, QStringList kinds) override;
    Task<QString> setData(QString store, Json data, std::optional<QString> key, bool merge) override;
    Task<std::optional<QString>> updateData(QString store, QString key, Update update) override;
    Task<> deleteDocs(QString store, FilterData filter) override;
    Task<> putDocs(QString store, QList<KeyedDoc> docs) override;
    Task<> replaceDocs(QString store, QList<KeyedDoc> docs) override;

    // A consistent copy of the whole database into the file `path` (support snapshots, backups).
    void copyTo(const QString& path);

    // Commits the writes of this turn now (the end of the turn would).
    void commitPending();

    // A read across the modules of a store of more rows (more than a few hundred modules' documents),
    // or of a database file of more bytes (a stored text of megabytes), runs on a worker thread; a
    // smaller one here, in a few milliseconds.
    static constexpr qint64 kAsideRows = 2000;
    static constexpr qint64 kAsideBytes = 2 * 1024 * 1024;

    // A read through a connection of its own, on the worker: the connection, a flag that asks it to
    // stop, and where it tells the rows it left out.
    using AsideReader = std::function<QList<Json>(const SqliteDb&, const std::atomic<bool>*, QStringList&)>;

private:
    // The turn's transaction, begun by its first write (to `store`).
    std::shared_ptr<StoreBatch> joinBatch(const QString& store);
    // Ends when `batch` is on disk; StorageError when its commit failed, Cancelled when the store
    // went before.
    static Task<> committed(std::shared_ptr<StoreBatch> batch);
    // Commits the turn's transaction, then tells the watchers of the stores it changed and puts its
    // writers in line to hear it (at once, or on a later turn when `tellLater`).
    void commitBatch(bool tellLater = false);
    // Resumes the writers in line, oldest first, for about 20 ms; the rest on a later turn. A
    // burst's commit has hundreds of writers, each going on with its packet, and all of them in one
    // stretch would hold the event loop.
    void tellWriters();
    struct Told {
        std::coroutine_handle<> writer;
        std::shared_ptr<StoreBatch> batch;
    };
    struct Telling {
        std::deque<Told> line;
        bool scheduled = false;
        bool running = false;
        bool storeGone = false;
    };
    std::shared_ptr<Telling> telling_ = std::make_shared<Telling>();

    // Opens the turn's read transaction unless a transaction of this turn is open already.
    void holdRead();
    // Ends the turn's read transaction, if one is open.
    void endRead();

    QList<Json> readAll(const QString& store, const FilterData& filter, const QList<SortOrderm>& sortOrders) const;
    std::optional<Json> readOne(const QString& store, const QString& key) const;
    void writeOne(const QString& store, const QString& key, const Json& data) const;
    void changed(const QString& store);
    const SqliteDb& db() const;

    QString folder_;
    SqliteDb db_;
    QHash<QString, StoreSignal*> signals_;  // per watched store; owned by root_
    std::shared_ptr<StoreBatch> batch_;     // the open transaction of this turn
    QSet<QString> batchStores_;             // the stores it changed
    bool batchLight_ = false;               // it commits without waiting for the disk
    bool reading_ = false;                  // the turn's read transaction is open
    // In that transaction: a module's documents as a read of them gave them, by store and module id
    // ("store\nmid"), so that a read of the same kinds in the same turn (the home's refresh after
    // the router's read of a packet's module) does not read and parse them again.
    struct TurnModule {
        std::optional<QStringList> kinds;  // the kinds read; none: all of them
        QList<Json> docs;
    };
    QHash<QString, TurnModule> turnModules_;
    // The documents of those kinds kept for `cacheKey` in this read transaction, if kept.
    std::optional<QList<Json>> keptModuleDocs(const QString& cacheKey, const QStringList& kinds) const;
    // Reads the documents of `kinds` of the whole store, by key, in one pass.
    QList<Json> readDocsOfKinds(const QString& store, const QStringList& kinds) const;
    // The same on the worker thread, through a connection of its own: the read and parse of a whole
    // store grow with what is stored (thousands of modules' records) and would hold the event loop.
    // This turn's writes are committed first, so the read sees them.
    Task<QList<Json>> readDocsOfKindsAside(QString store, QStringList kinds);
    // Whether a read across the modules of `store` goes to the worker (kAsideRows, kAsideBytes).
    bool readsAside(const QString& store);
    // Runs `read` on the worker (this turn's writes committed first) and logs the rows it skipped.
    Task<QList<Json>> readOnWorker(AsideReader read);
    std::unique_ptr<QThreadPool> readers_;  // one worker, for the reads aside
    std::shared_ptr<std::atomic<bool>> stopReads_ = std::make_shared<std::atomic<bool>>(false);
    // Reads module documents of `kinds` through the module index; with `fields`, all of the module's
    // documents, those of other kinds with only their kind, module and `fields`.
    QList<Json> readModuleDocs(const QString& store, const QString& mid, const QStringList& kinds,
                               const std::optional<QStringList>& fields) const;
    // The same for the row under `key` alone, read by SQLite's JSON functions: the rows whose text
    // the one-pass read does not read as the index did.
    QList<KeyedDoc> readModuleDocsBySql(const QString& store, const QString& mid, const QStringList& kinds,
                                        const std::optional<QStringList>& fields, const QByteArray& key) const;
    // After each commit: past kCheckpointPages pages in the log, starts a checkpoint on the worker.
    static int walHook(void* self, sqlite3* db, const char* name, int pages);
    // Copies the log back into the database file on checkpoints_, unless a copy is under way.
    void startCheckpoint();
    std::unique_ptr<QThreadPool> checkpoints_;
    bool checkpointing_ = false;
    bool readEndQueued_ = false;            // its end at the end of the turn is queued
    std::unique_ptr<QObject> root_;
};
