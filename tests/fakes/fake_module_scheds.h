#pragma once

// The schedules of a FakeModule: one list kept as a module keeps it, answered on its JSON-RPC methods
// ("sched.get_all", "sched.upsert", "sched.del_by_id", "sched.run"; a legacy module's "sched.del"
// and its "id"/"name" form). Attach it to a module's endpoint; a cloud road reaches the same list
// through that endpoint's answer().

#include "platform/json.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>  // Json fields held by value

#include <optional>

#include <nlohmann/json.hpp>  // the list is held by value

class RpcEndpoint;

class ModuleSchedules {
public:
    // `legacy`: the module speaks the legacy form (ids under "id", the list under "scheds").
    void install(RpcEndpoint& rpc, QString mid, bool legacy = false);

    // The stored schedule maps, in order.
    Json items = Json::array();
    // While set, every change and run is refused with this reply (the list stays as it was).
    std::optional<Json> refusal;
    // While true, "sched.get_all" is refused.
    bool refuseReads = false;
    // The ids run, in order.
    QList<qint64> runs;

    QList<qint64> ids() const;

private:
    Json reply(const QString& method, const Json& params);
    QString mid_;
    bool legacy_ = false;
};
