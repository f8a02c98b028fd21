#pragma once

// The if-then rules of a FakeModule, one stateful list: "ift.get_all" answers the list document
// {"t": "ifts", "mid", "_c", "items"}, "ift.upsert" replaces the rule with the same "i" (or appends
// it), "ift.del_by_id" removes it and "ift.run" records the id. A legacy module answers "iftt.get"
// with {"iftts": [...]} and takes its whole list in "iftt.set". A test may refuse the changes or the
// read. The same answers serve the cloud road (answer()).

#include "platform/json.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>  // Json fields held by value

#include <optional>

class RpcEndpoint;

class ModuleIfts {
public:
    void install(RpcEndpoint& rpc, QString mid);

    // The reply to a rule method, or none for any other method.
    std::optional<Json> answer(const QString& method, const Json& params);

    Json items = Json::array();  // the rules (current form), in order; a legacy module's in its form
    qint64 counter = 1;          // "_c"
    bool refuseChanges = false;
    bool refuseRead = false;
    QList<Json> upserts;         // the params of every "ift.upsert" and "iftt.set", oldest first
    QList<qint64> runs;          // the ids of "ift.run", in order

private:
    QString mid_;
};
