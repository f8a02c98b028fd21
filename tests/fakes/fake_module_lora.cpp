/*
 * Simulates a LoRa radio whose link test and range change move with the process clock. No timer
 * runs: the handlers bring the state up to date when a request arrives, through diagnostics() for
 * the link test and advanceRange() for the range change, each working from a saved start time that
 * is cleared at the end. The range state itself lives in the shared configuration document.
 */
#include "fake_module_lora.h"

#include "fake_module_config.h"
#include "fake_module_security.h"
#include "platform/clock.h"
#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

void ModuleLoRa::install(RpcEndpoint& rpc, ModuleConfig& config, ModuleSecurity& security) {
    config_ = &config;
    rpc.on(QStringLiteral("diag.connections_get"), [this](const Json&) { return Json::object({{"params", diagnostics()}}); });
    rpc.on(QStringLiteral("diag.connection_test"), [this](const Json& params) {
        testRequests.append(params);
        const std::string action = params.value("ac", std::string());
        if (action == "start") {
            test = Json::object({{"id", params.value("id", Json())}, {"ln", params.value("ln", Json())}, {"st", "running"}, {"on", true},
                                 {"du", params.value("du", 60000)}, {"el", 0}, {"rx", 0}, {"tm", 0}, {"rs", -95}, {"sn", 6.5}});
            testStarted_ = Clock::I().now();
        } else if (action == "stop" && test && test->value("id", Json()) == params.value("id", Json())) {
            (*test)["st"] = "stopped";
            (*test)["on"] = false;
            // Without a start time diagnostics() leaves the test alone, so "el" and "rx" stay as
            // last reported.
            testStarted_.reset();
        }
        return Json::object({{"params", diagnostics()}});
    });
    rpc.on(QStringLiteral("config.get"), [this](const Json&) {
        advanceRange();
        return Json::object({{"params", config_->document()}});
    });
    rpc.on(QStringLiteral("config.set"), [this, &security](const Json& params) {
        if (!params.is_object() || !params.contains("rg")) return *security.answer(QStringLiteral("config.set"), params);
        rangeSets.append(params);
        // Ends a change whose time is up before the busy check: with 30000 ms, a second change at
        // 29.9 s gets the busy code, one at 30 s is taken.
        advanceRange();
        if (switchStarted_) return Json::object({{"error", Json::object({{"code", busyCode}, {"msg", "busy"}})}});
        Json rg = params["rg"];
        rg["st"] = 1;
        config_->merge(Json::object({{"rg", rg}}));
        switchStarted_ = Clock::I().now();
        if (rangeReplyWithoutRg) return Json::object({{"result", "ok"}});
        return Json::object({{"result", "ok"}, {"params", config_->document()}});
    });
}

// switchTakes and failNode are read here, not when the change began, so a test can alter them
// while it runs.
void ModuleLoRa::advanceRange() {
    if (!switchStarted_ || Clock::I().now().micros() - switchStarted_->micros() < qint64(switchTakes.count()) * 1000) return;
    switchStarted_.reset();
    Json rg = config_->document().value("rg", Json::object());
    rg["st"] = failNode ? 3 : 2;
    if (failNode) rg["fn"] = *failNode;
    config_->merge(Json::object({{"rg", rg}}));
}

Json ModuleLoRa::diagnostics() {
    if (test && testStarted_) {
        // At 12500 ms "rx" is 12. Past the end both figures stop at the duration: 60000 and 60 by
        // default.
        const qint64 elapsed = (Clock::I().now().micros() - testStarted_->micros()) / 1000;
        const qint64 duration = test->value("du", qint64(60000));
        (*test)["el"] = std::min(elapsed, duration);
        (*test)["rx"] = std::min(elapsed, duration) / 1000;
        if (elapsed >= duration) {
            (*test)["st"] = "done";
            (*test)["on"] = false;
            testStarted_.reset();
        }
    }
    Json pe = Json::object({{"pr", links}});
    if (test) pe["ts"] = *test;
    return Json::object({{"mid", config_->document().value("mid", Json())}, {"bt", bt}, {"lr", profile}, {"pe", pe}});
}
