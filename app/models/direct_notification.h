#pragma once

#include "models/direct_notif_rule.h"
#include "models/sim_user.h"
#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>

struct LConfigM;

// The change of one direct-notification rule ("dnotif.patch"): the new methods of one event type; no
// methods asks the module to remove the rule of that type.
class DirectNotifPatchM {
public:
    // The event type is trimmed; an empty one fails with InvalidArgumentError("type: must not be empty").
    DirectNotifPatchM(QList<DirectNotifMethodM> ms, const QString& t);

    const QString& t() const { return t_; }
    const QList<DirectNotifMethodM>& ms() const { return ms_; }

    // The module's reply to "dnotif.patch", read strictly; FormatError at the first fault. The
    // recipients are not checked against the SIM users.
    static DirectNotifPatchM fromRpcResponse(const Json& reply);
    // {"method": "dnotif.patch", "params": {"t", "ms"}}; a method that writes nothing fails with
    // FormatError("Invalid direct notification method").
    Json toRequest() const;
    DirectNotifRuleM toRule() const;

private:
    QString t_;
    QList<DirectNotifMethodM> ms_;
};

// A module's direct-notification settings as read: its SIM users and its rules, in reply order.
class DirectNotifSnapshotM {
public:
    // Limits of the device form.
    static constexpr qsizetype kMaxSimUsers = 8;
    static constexpr qsizetype kMaxRules = 4;
    static constexpr qsizetype kMaxMethods = 2;
    static constexpr qsizetype kMaxRecipients = 8;
    static constexpr qint64 kMaxCallSeconds = 65535;

    // `heldRules`: the rules as the module gave them (fields this app does not read included).
    DirectNotifSnapshotM(QList<SimUserM> susers, QList<DirectNotifRuleM> dnotifs, Json heldRules = Json::array())
        : susers_(std::move(susers)), dnotifs_(std::move(dnotifs)), heldRules_(std::move(heldRules)) {}

    const QList<SimUserM>& susers() const { return susers_; }
    const QList<DirectNotifRuleM>& dnotifs() const { return dnotifs_; }
    const Json& heldRules() const { return heldRules_; }

    // The module's reply to "dnotif.get", read strictly: refused whole with a FormatError naming the
    // first fault (limits, duplicates, unknown event types and method ids, recipients that are no SIM
    // user, durations outside 0 to 65535 seconds).
    static DirectNotifSnapshotM fromRpcResponse(const Json& reply);
    // The SIM users and rules of a local configuration, unchecked (each list empty when absent).
    static DirectNotifSnapshotM fromLegacyLConfig(const LConfigM& config);

    // The first rule of exactly that event type.
    std::optional<DirectNotifRuleM> ruleFor(const QString& t) const;
    bool hasRules() const { return !dnotifs_.isEmpty(); }

private:
    QList<SimUserM> susers_;
    QList<DirectNotifRuleM> dnotifs_;
    Json heldRules_;
};

// How a notification source of a module stands, as the notification settings show it.
enum class NotificationSourceState { loading, loaded, loadedEmpty, unsupported, unreachable, forbidden, error };

struct NotificationSourceStateX {
    // Every state but `loaded` and `loadedEmpty`.
    static bool isUnavailable(NotificationSourceState state);
};
