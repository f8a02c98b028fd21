/*
 * Tracks which modules of the account may be given an actor assertion, and when a failed attempt
 * may be repeated. The module set comes from a full list through replaceAccountModules and from
 * single pushed changes through applyDeviceListChange. Refusals, failure counts and retry times
 * hang on the same normalised ids, so each method normalises its argument before touching them.
 * Until a full list has arrived, no module is allowed.
 */
#include "services/ws/local_actor_access_policy.h"

#include "platform/clock.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace detail_local_actor_access_policy {

// The text of a pushed value: a text as it is, a number as its decimal form, anything else empty.
QString policyText(const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number()) return QString::fromUtf8(printJson(*it));
    return {};
}

}  // namespace detail_local_actor_access_policy

QString normalizeAccountModuleId(const QString& id) {
    QString text = id.trimmed();
    // The 5 is the length of "ivra-"; " Ivra-ab12 " gives "AB12".
    if (text.startsWith(QLatin1String("ivra-"), Qt::CaseInsensitive)) text.remove(0, 5);
    return text.toUpper();
}

std::optional<AccountDeviceListChange> parseAccountDeviceListChange(const Json& value) {
    using namespace detail_local_actor_access_policy;
    if (!value.is_object()) return std::nullopt;
    const QString action = policyText(value, "action").trimmed().toLower();
    const QString mid = normalizeAccountModuleId(policyText(value, "mid"));
    // An id that is blank, or nothing but the prefix, is empty by now and rejects the change.
    if ((action != QLatin1String("added") && action != QLatin1String("removed")) || mid.isEmpty()) return std::nullopt;
    return AccountDeviceListChange{action, mid};
}

bool LocalActorAccessPolicy::canUseActorAssertion(const QString& id) const {
    const QString key = normalizeAccountModuleId(id);
    // Modules added by a pushed change do not count until replaceAccountModules has marked the
    // list as known.
    return accountModulesKnown_ && accountModules_.contains(key) && !permissionDenied_.contains(key);
}

bool LocalActorAccessPolicy::canRequestActorAssertion(const QString& id) const {
    if (!canUseActorAssertion(id)) return false;
    const auto retry = nextRetryAt_.constFind(normalizeAccountModuleId(id));
    // A retry time equal to now already allows the request.
    return retry == nextRetryAt_.cend() || *retry <= Clock::I().now();
}

QSet<QString> LocalActorAccessPolicy::replaceAccountModules(const QStringList& ids) {
    QSet<QString> next;
    for (const QString& id : ids) {
        const QString key = normalizeAccountModuleId(id);
        if (!key.isEmpty()) next.insert(key);
    }
    // Must be computed before the old set is overwritten in the next step.
    QSet<QString> left = accountModules_ - next;
    accountModules_ = next;
    // A refusal survives for modules still on the list, so reloading the same list does not lift
    // it. For modules that left, the refusal, failure count and retry time are all forgotten.
    permissionDenied_.intersect(next);
    for (auto it = failureCounts_.begin(); it != failureCounts_.end();)
        it = next.contains(it.key()) ? std::next(it) : failureCounts_.erase(it);
    for (auto it = nextRetryAt_.begin(); it != nextRetryAt_.end();)
        it = next.contains(it.key()) ? std::next(it) : nextRetryAt_.erase(it);
    accountModulesKnown_ = true;
    return left;
}

void LocalActorAccessPolicy::applyDeviceListChange(const AccountDeviceListChange& change) {
    const QString key = normalizeAccountModuleId(change.mid);
    if (change.action == QLatin1String("added")) accountModules_.insert(key);
    else accountModules_.remove(key);
    // Either kind of change wipes the module's past, so a module added again starts without a
    // refusal or a delay.
    permissionDenied_.remove(key);
    failureCounts_.remove(key);
    nextRetryAt_.remove(key);
}

std::chrono::seconds LocalActorAccessPolicy::markTransientFailure(const QString& id) {
    const QString key = normalizeAccountModuleId(id);
    if (key.isEmpty() || !accountModules_.contains(key) || permissionDenied_.contains(key)) return std::chrono::seconds(0);
    const int failures = failureCounts_.value(key);
    std::chrono::seconds delay = kFirstRetryDelay;
    // Doubles once per earlier failure: 60, 120, 240, 480 and 960 s, then 1920 s, which the next
    // step cuts to 1800 s. Stopping at the cap keeps a large failure count from overflowing the
    // delay.
    for (int i = 0; i < failures && delay < kMaxRetryDelay; ++i) delay *= 2;
    delay = std::min(delay, kMaxRetryDelay);
    failureCounts_.insert(key, failures + 1);
    nextRetryAt_.insert(key, Clock::I().now() + delay);
    return delay;
}

void LocalActorAccessPolicy::markPermissionDenied(const QString& id) {
    const QString key = normalizeAccountModuleId(id);
    if (key.isEmpty()) return;
    // Blocks the module until it is named in a pushed change, leaves the account list, or clear is
    // called. The retry data goes too, as waiting no longer helps.
    permissionDenied_.insert(key);
    failureCounts_.remove(key);
    nextRetryAt_.remove(key);
}

// Resets the back-off only, so the next failure waits 60 s again; a recorded refusal stays.
void LocalActorAccessPolicy::markRefreshSucceeded(const QString& id) {
    const QString key = normalizeAccountModuleId(id);
    failureCounts_.remove(key);
    nextRetryAt_.remove(key);
}

void LocalActorAccessPolicy::clear() {
    accountModules_.clear();
    permissionDenied_.clear();
    failureCounts_.clear();
    nextRetryAt_.clear();
    // Back to the initial state, where each module is turned down until a new list comes.
    accountModulesKnown_ = false;
}

// The time may already lie in the past, since it stays stored after the delay has run out.
std::optional<Instant> LocalActorAccessPolicy::nextRetryAt(const QString& id) const {
    const auto it = nextRetryAt_.constFind(normalizeAccountModuleId(id));
    if (it == nextRetryAt_.cend()) return std::nullopt;
    return *it;
}
