#pragma once

// The IR requests of one module: a one-shot send that turns the module's reply into its params or an
// error text, and a hold that repeats one request every 120 ms while a send button stays pressed.
// Also the IR blasters of a module as pickers name them.

#include "models/module_vm.h"
#include "platform/errors.h"
#include "services/communication_service.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// One blaster a picker offers: 0 the module's built-in transmitter, 1 to 15 an external one.
struct IrBlasterM {
    int id = 0;
    QString label;
    bool operator==(const IrBlasterM&) const = default;
};

// The distinct values of `ids`, in the order each first occurs.
QList<int> irBlasterIdsOf(const QList<int>& ids);
// "Built-in" for 0, else "Blaster <id>".
QString irBlasterName(int id);
// The blaster's name, then " · " and the distinct trimmed non-empty remote names sorted by code unit.
QString irBlasterLabel(int id, const QStringList& deviceNames);

// A request the module could not carry out; what() is the text to show.
class IrSendError : public AppError {
public:
    using AppError::AppError;
};

class IrSender {
    Q_DECLARE_TR_FUNCTIONS(IrSender)

public:
    static constexpr std::chrono::milliseconds kHoldPeriod{120};
    static constexpr std::chrono::milliseconds kHoldNotice{3000};

    explicit IrSender(ModuleVM vm) : vm_(std::move(vm)) {}

    // Sends `request` local first while the module's local link is connected, over the cloud while
    // its cloud access is enabled; the router tells the user about missing roads and time-outs.
    // The reply's "params" (null when it has none); fails with IrSendError carrying the device's
    // error text, or `connectionError` when no reply came.
    Task<Json> send(Json request, QString connectionError);

    // The error text a reply carries ("msg", else "message", else "code" of its error map, or the
    // error's own text), looked for in the reply, else in its "payload" map; none for a good reply.
    static std::optional<QString> rpcError(const Json& reply);
    // Whether the reply's (or its payload's) error map has "code" 409, as a number or a text.
    static bool isBusy(const std::optional<Json>& reply);

    // Repeats build() every 120 ms (start to start; a slow reply is followed at once) until
    // stopHold, a newer hold, keepGoing() turning false, or a failure other than busy, which ends the
    // hold with a 3 s notice. Nothing is sent without the module's IR transmit flag. Completes when
    // the hold ends; callers hand it to detach.
    Task<> startHold(std::function<Json()> build, std::function<bool()> keepGoing, QString connectionError);
    // Ends any running hold: one waiting for a reply ends after it, silently.
    void stopHold() { ++*generation_; }
    int generation() const { return *generation_; }

private:
    ModuleVM vm_;
    // Shared with the running holds, which may outlive the sender by one reply.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};
