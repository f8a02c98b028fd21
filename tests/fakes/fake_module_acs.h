#pragma once

// One stateful list of a FakeModule that its methods "<kind>.get_all", "<kind>.upsert" and
// "<kind>.del_by_id" keep (the automatic controllers "acs", and likewise "groups" and "scenes"):
// "get_all" answers the list document {"t": kind, "mid", "_c", "items"}, "upsert" replaces the item
// with the same "i" (or appends it) and "del_by_id" removes it, each change counting "_c" up. A test
// may refuse the changes or the read. The same answers serve the cloud road (answer()).

#include "platform/json.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>  // Json fields held by value

#include <optional>

class RpcEndpoint;

class ModuleAcs {
public:
    void install(RpcEndpoint& rpc, QString mid, QString kind = QStringLiteral("acs"));

    // The reply to a controller method, or none for any other method.
    std::optional<Json> answer(const QString& method, const Json& params);

    Json items;                // the list, in order
    qint64 counter = 1;        // "_c"
    bool refuseChanges = false;
    bool refuseRead = false;
    QList<Json> upserts;       // the params of every "acs.upsert", oldest first

private:
    QString mid_;
    QString kind_;
};
