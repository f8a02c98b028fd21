#pragma once

// The LoRa radio of a FakeModule. "diag.connections_get" answers the links a test sets, the network's
// profile, "mid", "bt" and the link test, which advances with the process clock (a FakeClock in
// tests): one answered message per second of its 60 s, then finished. "diag.connection_test" starts
// ("ac": "start") or stops ("ac": "stop", by id) that test. The range setting is "rg" of the one
// configuration document: a "config.set" with "rg" starts a change ("st" 1, switching) that ends
// `switchTakes` later at the next "config.get" (done, or failed with "fn" when `failNode` is set);
// another change while one runs answers 409. Every other "config.set" goes to the security system.

#include "platform/json.h"
#include "platform/instant.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

class ModuleConfig;
class ModuleSecurity;
class RpcEndpoint;

class ModuleLoRa {
public:
    void install(RpcEndpoint& rpc, ModuleConfig& config, ModuleSecurity& security);

    // The links "pe"."pr" answers (each {"ln", "en", "rd", "lk": {"r", "sn"}, "lr", "ts", …}).
    Json links = Json::array();
    Json profile = Json::object({{"sf", 9}, {"bw", 7}});
    qint64 bt = 7;
    // The test reported before any start from the app (a test started elsewhere, say).
    std::optional<Json> test;
    std::chrono::milliseconds switchTakes{30000};
    std::optional<qint64> failNode;  // the node a change fails at
    Json busyCode = 409;             // the code of the answer to a change during a change (409 or "409")
    bool rangeReplyWithoutRg = false;

    QList<Json> testRequests;  // params of every "diag.connection_test"
    QList<Json> rangeSets;     // params of every "config.set" with "rg"

private:
    Json diagnostics();
    void advanceRange();

    ModuleConfig* config_ = nullptr;
    QString mid_;
    std::optional<Instant> testStarted_;
    std::optional<Instant> switchStarted_;
};
