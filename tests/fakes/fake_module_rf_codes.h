#pragma once

// The RF code store of a FakeModule: the codes it has learned, answered to "rf.codes_get_all" as
// {"params": [codes]} (raw values included: the module answers whoever asks it; hidden entries,
// "rh": 1, are listed too), unless a test makes it answer something else. "rf.code_upsert" stores a
// code under a new record id, "rf.code_rename" and "rf.code_delete" find a code by "rid" (else by
// "c"), and "rf.code_send" answers error 409 while the transmitter is busy. Every request's params
// are kept. The same answers serve the cloud road (answer()).

#include "platform/json.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class RpcEndpoint;

class ModuleRfCodes {
public:
    void install(RpcEndpoint& rpc);
    // The reply to an "rf." method, or none for any other method.
    std::optional<Json> answer(const QString& method, const Json& params);

    // The stored codes, each a map as the module keeps it ("rid", "c", "n", "dev", "rh", …).
    Json codes = Json::array();
    // While set, the whole reply to "rf.codes_get_all".
    std::optional<Json> reply;
    bool transmitterBusy = false;
    QList<Json> changes;  // "method params" of every upsert, rename, delete and send, oldest first

private:
    qint64 nextRid_ = 500;
};
