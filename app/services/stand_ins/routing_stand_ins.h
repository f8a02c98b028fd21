#pragma once

// STAND-INS until the records and services the command router leans on land: the schedule, rule and
// controller records (kept as the maps they were built from) and the remote-access dialog gate and its
// states. Each is replaced by its real counterpart.

#include "platform/errors.h"
#include "platform/json.h"
#include "services/ws/websocket_auto.h"  // the reply error and its error finder

#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A record that is, for now, the wire map it was built from.
struct StandInMapRecord {
    Json map = Json::object();
    Json toMap() const { return map; }
};

// A schedule; toMap_v0 is its legacy form, which the stand-in keeps beside the current one.
struct ScheduleM : StandInMapRecord {
    Json legacy = Json::object();
    Json toMap_v0() const { return legacy; }
};

// An if-then rule with its legacy form.
struct IFTTM : StandInMapRecord {
    Json legacy = Json::object();
    Json toMap_v0() const { return legacy; }
};

// An automatic controller.
struct AutomaticControlM : StandInMapRecord {};

// How a refused cloud command relates to the signed-in account.
enum class RemoteAccountAccessState : int { notInCurrentAccount, sessionRefreshing, unavailable };

// The modules whose permission dialog is open (normalised account ids).
class RemoteAccountAccessDialogGate {
public:
    // Adds the module; false when it was there already.
    bool tryEnter(const QString& moduleId) {
        if (open_.contains(moduleId)) return false;
        open_.insert(moduleId);
        return true;
    }
    void leave(const QString& moduleId) { open_.remove(moduleId); }

private:
    QSet<QString> open_;
};

// Surrounding blanks removed, a leading "ivra-" in any letter case dropped, the rest upper-cased.
QString normalizeAccountModuleId(const QString& id);
