#pragma once

// STAND-INS until the document store and the data-access objects land: the least that start-up
// needs of them (their types, for the registry, and the opening of the database file). Each is
// replaced by its real class; nothing else should grow here.

#include "platform/json.h"
#include "platform/task.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

// The document store's interface.
class IDb {
public:
    virtual ~IDb() = default;
    // Removes the matching documents (a null or empty filter: all of the store).
    virtual Task<> deleteDocs(QString store, Json filter) = 0;
    static IDb& I();
};

// The document store: the file "database.db" of the app's folder. The stand-in only opens it.
class DocumentDb : public IDb {
public:
    // Opens (creating it, mode 0600) the database file at `path`; fails with StorageError when it
    // cannot be opened or is not a database.
    static Task<std::unique_ptr<DocumentDb>> init(QString path);
    ~DocumentDb() override;
    // The stand-in keeps no documents, so there is nothing to remove.
    Task<> deleteDocs(QString store, Json filter) override {
        Q_UNUSED(store);
        Q_UNUSED(filter);
        co_return;
    }

private:
    explicit DocumentDb(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

class ConfigDao {
public:
    explicit ConfigDao(IDb& db) : db_(db) {}
    static ConfigDao& I();

private:
    IDb& db_;
};

class StateDao {
public:
    explicit StateDao(IDb& db) : db_(db) {}
    static StateDao& I();

private:
    IDb& db_;
};

class DataDao {
public:
    explicit DataDao(IDb& db) : db_(db) {}
    static DataDao& I();

private:
    IDb& db_;
};

class NotificationInboxDao {
public:
    explicit NotificationInboxDao(IDb& db) : db_(db) {}
    static NotificationInboxDao& I();

private:
    IDb& db_;
};

class AppStateDao {
public:
    static AppStateDao& I();
};

class DashboardPrefsDao {
public:
    static DashboardPrefsDao& I();
};

class HomeLocationsPrefsDao {
public:
    // `userId`: the signed-in user's id, or none.
    explicit HomeLocationsPrefsDao(std::function<std::optional<QString>()> userId) : userId_(std::move(userId)) {}
    static HomeLocationsPrefsDao& I();

private:
    std::function<std::optional<QString>()> userId_;
};
