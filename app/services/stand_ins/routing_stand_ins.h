#pragma once

// STAND-INS until the records the command router leans on land: the schedule, rule and controller
// records (kept as the maps they were built from). Each is replaced by its real counterpart.

#include "platform/errors.h"
#include "platform/json.h"
#include "services/ws/local_actor_access_policy.h"  // normalizeAccountModuleId
#include "services/ws/remote_account_access.h"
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
