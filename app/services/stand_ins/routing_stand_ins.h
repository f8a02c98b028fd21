#pragma once

// STAND-IN until the record the command router leans on lands: the controller record (kept as the
// map it was built from). Each is replaced by its real counterpart.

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

// An automatic controller.
struct AutomaticControlM : StandInMapRecord {};
