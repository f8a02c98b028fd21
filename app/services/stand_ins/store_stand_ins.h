#pragma once

// STAND-INS until the inbox cache and the preference data-access objects land: the least that
// start-up needs of them (their types, for the registry). Each is replaced by its real class;
// nothing else should grow here. The document store and the module data-access objects are the
// real ones, included for the code that reaches them through this header.

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "platform/task.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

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
