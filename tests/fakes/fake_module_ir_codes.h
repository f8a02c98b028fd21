#pragma once

// The IR code store of a FakeModule: the codes it has learned and the last code its receiver heard.
// "ir.get" answers all codes ({"params": [codes]}), the last one ({"last": 1}) or one ({"id"});
// "ir.send" sends a stored code or the last one; "ir.set" learns ({"learn": 1/0}), saves the last code
// ({"last": 1}), edits, deletes ({"del": 1}) and moves ({"bl"}) a stored code; "diag.get" answers the
// memory figures. A code given whole (no "id", "last" or "learn": a library code's payload with its
// name) is stored under a new id by "ir.set" and sent as it is by "ir.send". A test may make any method
// answer busy (409), full (507) or a whole reply of its own, always or for its next calls in turn.

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QString>

#include <optional>

class RpcEndpoint;

class ModuleIrCodes {
public:
    void install(RpcEndpoint& rpc);
    // The stored codes, each a map as the module keeps it ("id", "n", "dev", "ky", "bl", "hash", …).
    Json codes = Json::array();
    // While set, the whole reply to "ir.get".
    std::optional<Json> reply;
    // The code the receiver heard last ("ir.get" {"last": 1}); none: an error "no code".
    std::optional<Json> last;
    // "diag.get" params' "mem".
    Json mem = Json::object({{"fu", 20000}, {"ft", 200000}});
    // Whether the module waits for a code to learn, and the labels ("n", "dev", "ky", "bl") the learn
    // was started with.
    bool learning = false;
    Json learnLabels = Json::object();
    // A method ("ir.send", "ir.set", …) that answers with this error code (409 busy, 507 full) for as
    // long as it is set.
    QHash<QString, int> failWith;
    // The outcomes of a method's next calls, one each, taken from the front: 0 answers as usual, any
    // other code as failWith would.
    QHash<QString, QList<int>> nextOutcomes;
    // Every "ir.send" the module carried out, its params.
    QList<Json> sent;

    // The push a module sends when its receiver decodes `code`.
    static Json notification(const Json& code);
    // The receiver decodes `code` while a learn waits: the code is stored under a new id with the
    // learn's labels and the learn ends. The push the module sends for it.
    Json hear(const Json& code);

private:
    Json* find(const Json& id);
    qint64 nextId() const;
};
