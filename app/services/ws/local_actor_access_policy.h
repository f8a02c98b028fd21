#pragma once

#include "platform/instant.h"
#include "platform/json.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The account form of a module id: surrounding blanks removed, a leading "ivra-" in any letter case
// dropped, the rest upper-cased.
QString normalizeAccountModuleId(const QString& id);

// One change of the account's device list, pushed by the cloud.
struct AccountDeviceListChange {
    QString action;  // "added" or "removed"
    QString mid;     // in the account form (normalizeAccountModuleId)
};

// The cloud's device-list push ("params" of "DeviceListChanged"): an object with "action" ("added" or
// "removed", blanks and letter case ignored) and "mid". None for anything else.
std::optional<AccountDeviceListChange> parseAccountDeviceListChange(const Json& value);

// Which modules may receive the cloud's signed local-actor assertions: those of the signed-in account,
// not refused by the cloud, and not waiting out a retry delay. Every id is taken in the account form.
class LocalActorAccessPolicy {
public:
    bool canUseActorAssertion(const QString& id) const;
    // canUseActorAssertion, and its retry time (if any) has come.
    bool canRequestActorAssertion(const QString& id) const;
    // The account's module list; gives the ids that left the account.
    QSet<QString> replaceAccountModules(const QStringList& ids);
    void applyDeviceListChange(const AccountDeviceListChange& change);
    // The delay before the next attempt: 60 s doubling to 1800 s; zero (and nothing recorded) for a
    // module outside the account or refused.
    std::chrono::seconds markTransientFailure(const QString& id);
    void markPermissionDenied(const QString& id);
    void markRefreshSucceeded(const QString& id);
    void clear();

    bool accountModulesKnown() const { return accountModulesKnown_; }
    const QSet<QString>& accountModules() const { return accountModules_; }
    std::optional<Instant> nextRetryAt(const QString& id) const;

    static constexpr std::chrono::seconds kFirstRetryDelay{60};
    static constexpr std::chrono::seconds kMaxRetryDelay{1800};

private:
    QSet<QString> accountModules_;
    QSet<QString> permissionDenied_;
    QHash<QString, int> failureCounts_;
    QHash<QString, Instant> nextRetryAt_;
    bool accountModulesKnown_ = false;
};
