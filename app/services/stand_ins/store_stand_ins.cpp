#include "services/stand_ins/store_stand_ins.h"

#include "platform/errors.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace detail_store_stand_ins {

[[noreturn]] void cannotOpen(const QString& path, const QString& why) {
    throw StorageError(QStringLiteral("cannot open the local database %1: %2").arg(path, why).toStdString());
}

}  // namespace detail_store_stand_ins

IDb& IDb::I() { return Registry::find<IDb>(); }

Task<std::unique_ptr<DocumentDb>> DocumentDb::init(QString path) {
    using detail_store_stand_ins::cannotOpen;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) cannotOpen(path, QStringLiteral("its folder cannot be made"));
    if (info.exists() && !info.isFile()) cannotOpen(path, QStringLiteral("something else stands in its place"));
    if (!info.exists()) {
        // Created private before SQLite first writes to it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            cannotOpen(path, file.errorString());
    }
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK) {
        const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
        sqlite3_close(db);
        cannotOpen(path, why);
    }
    std::unique_ptr<DocumentDb> store(new DocumentDb(db));
    // Reading the schema version reads the file's header: a file that is not a database fails here.
    if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)
        cannotOpen(path, QString::fromUtf8(sqlite3_errmsg(db)));
    co_return store;
}

DocumentDb::~DocumentDb() { sqlite3_close(db_); }

ConfigDao& ConfigDao::I() { return Registry::find<ConfigDao>(); }
StateDao& StateDao::I() { return Registry::find<StateDao>(); }
DataDao& DataDao::I() { return Registry::find<DataDao>(); }
NotificationInboxDao& NotificationInboxDao::I() { return Registry::find<NotificationInboxDao>(); }
AppStateDao& AppStateDao::I() { return Registry::find<AppStateDao>(); }
DashboardPrefsDao& DashboardPrefsDao::I() { return Registry::find<DashboardPrefsDao>(); }
HomeLocationsPrefsDao& HomeLocationsPrefsDao::I() { return Registry::find<HomeLocationsPrefsDao>(); }
