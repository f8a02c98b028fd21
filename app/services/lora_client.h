#pragma once

// How the LoRa screens reach a module: one request through the command router, local first when the
// hub has verified the module's address, and its outcome as a LoRaReply. The router never shows a
// notice for these requests; the screens say what went wrong themselves.

#include "models/module_vm.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

struct LoRaReply {
    std::optional<Json> params;     // the successful reply's "params" map
    bool failed = false;
    std::optional<qint64> code;     // the device error's "code"
    std::optional<QString> message; // the device error's "msg" (else "message"), trimmed
    bool timedOut = false;          // the router's local time-out reply

    // The outcome of a router reply (none: no road answered) and of the device error the router
    // handed back, if any.
    static LoRaReply from(const std::optional<Json>& reply, const std::optional<Json>& deviceError);
};

class LoRaClient {
public:
    virtual ~LoRaClient() = default;
    // The module can be reached over the local network (the hub verified its address).
    virtual bool localAvailable() const = 0;
    // Never throws for a failed request: the failure is in the reply.
    virtual Task<LoRaReply> send(Json request, bool localOnly = false) const = 0;
};

class DeviceLoRaClient : public LoRaClient {
public:
    explicit DeviceLoRaClient(ModuleVM module) : module_(std::move(module)) {}
    bool localAvailable() const override;
    Task<LoRaReply> send(Json request, bool localOnly = false) const override;

private:
    ModuleVM module_;
};
