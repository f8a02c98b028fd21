#pragma once

// The document store on SQLite: the file "database.db" in the app's support folder, one table of
// (store, key, document). Written in WAL mode with full syncs, so an acknowledged write survives
// the process being killed; each operation is one transaction.

#include "db/idb.h"
#include "db/sqlite.h"

#include <QHash>
#include <QString>

#include <memory>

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
    Task<QString> setData(QString store, Json data, std::optional<QString> key, bool merge) override;
    Task<> deleteDocs(QString store, FilterData filter) override;
    Task<> putDocs(QString store, QList<KeyedDoc> docs) override;
    Task<> replaceDocs(QString store, QList<KeyedDoc> docs) override;

    // A consistent copy of the whole database into the file `path` (support snapshots, backups).
    void copyTo(const QString& path) const;

private:
    QList<Json> readAll(const QString& store, const FilterData& filter, const QList<SortOrderm>& sortOrders) const;
    std::optional<Json> readOne(const QString& store, const QString& key) const;
    void writeOne(const QString& store, const QString& key, const Json& data) const;
    void changed(const QString& store);
    const SqliteDb& db() const;

    QString folder_;
    SqliteDb db_;
    QHash<QString, StoreSignal*> signals_;  // per watched store; owned by root_
    std::unique_ptr<QObject> root_;
};
