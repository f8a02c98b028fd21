#pragma once

// The sensors of a FakeModule, one stateful list: "sensors.config_get_all" answers the list document
// {"t": "sensors", "mid", "_c", "items"}; "sensors.upsert" merges its params into the stored sensor
// with the same "i" (top-level keys replaced, the others kept) or appends them; "sensors.del_by_id"
// removes it; "sensors.test_set" and "sensors.flow_clear" are recorded. Each change counts "_c" up. A
// test may refuse changes, one runtime value (by "i2"), or answer the read with a document of its own.
// The same answers serve the cloud road (answer()).

#include "platform/json.h"

#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>  // Json fields held by value

#include <optional>

class RpcEndpoint;

class ModuleSensors {
public:
    void install(RpcEndpoint& rpc, QString mid);

    // The reply to a sensor method, or none for any other method.
    std::optional<Json> answer(const QString& method, const Json& params);
    // The stored sensor with id `i`, or null.
    Json sensor(qint64 i) const;

    Json items;                        // the sensors, in order
    qint64 counter = 1;                // "_c"
    bool refuseChanges = false;        // upsert, delete, test_set and flow_clear answer an error
    QSet<qint64> refuseTestSet;        // runtime values ("i2") that are refused
    std::optional<Json> readReply;     // answers "sensors.config_get_all" in place of the list
    QList<Json> testSets;              // the params of every "sensors.test_set", oldest first
    QList<Json> upserts;               // the params of every "sensors.upsert"
    QList<qint64> flowClears;          // the ids of every "sensors.flow_clear"

private:
    QString mid_;
};
