#pragma once

// STAND-INS until the records and services the command router leans on land: the schedule, rule and
// controller records (kept as the maps they were built from), the managed websocket's reply error and
// error finder, and the remote-access dialog gate and its states. Each is replaced by its real
// counterpart.

#include "platform/errors.h"
#include "platform/json.h"

#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A record that is, for now, the wire map it was built from.
struct StandInMapRecord {
    Json map = Json::object();
    Json toMap() const { return map; }
};

// A schedule; toMap_v0 is its legacy form, which the stand-in keeps beside the current one.
struct ScheduleM : StandInMapRecord {
    Json legacy = Json::object();
    Json toMap_v0() const { return legacy; }
};

// An if-then rule with its legacy form.
struct IFTTM : StandInMapRecord {
    Json legacy = Json::object();
    Json toMap_v0() const { return legacy; }
};

// An automatic controller.
struct AutomaticControlM : StandInMapRecord {};

// A request whose reply carried an error: the reply itself, as the managed socket hands it back.
class RpcReplyError : public AppError {
public:
    explicit RpcReplyError(Json reply) : AppError("the module refused the request"), reply(std::move(reply)) {}
    Json reply;
};

class WebsocketAuto {
public:
    // The error object of a reply: its "error" when that is an object, else the "error" object of its
    // "payload"; none otherwise (a plain text error such as "timeout" carries no object).
    static std::optional<Json> rpcError(const Json& reply);
};

// How a refused cloud command relates to the signed-in account.
enum class RemoteAccountAccessState : int { notInCurrentAccount, sessionRefreshing, unavailable };

// The modules whose permission dialog is open (normalised account ids).
class RemoteAccountAccessDialogGate {
public:
    // Adds the module; false when it was there already.
    bool tryEnter(const QString& moduleId) {
        if (open_.contains(moduleId)) return false;
        open_.insert(moduleId);
        return true;
    }
    void leave(const QString& moduleId) { open_.remove(moduleId); }

private:
    QSet<QString> open_;
};

// Surrounding blanks removed, a leading "ivra-" in any letter case dropped, the rest upper-cased.
QString normalizeAccountModuleId(const QString& id);
