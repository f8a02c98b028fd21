/*
 * Decides whether an automatic request may start and how long to wait after one that failed. A
 * caller builds a revision text, asks tryStart and, once allowed, reports the outcome under the
 * same key with fail or succeed; until one of them or clear() runs, the key stays in flight and
 * further starts are refused. All records live in attempts_, and the free functions only read
 * their arguments.
 */
#include "services/collection_sync_policy.h"

#include "platform/clock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

CollectionCapability collectionCapabilityFromFlags(std::optional<qint64> configFlags, qint64 bit) {
    if (!configFlags) return CollectionCapability::unknown;
    // `bit` is a mask, not a position: flags 6 with bit 4 give enabled, with bit 1 disabled.
    return (*configFlags & bit) ? CollectionCapability::enabled : CollectionCapability::disabled;
}

QString collectionSyncRevision(std::optional<qint64> counter, std::optional<qint64> configVersion,
                               std::optional<qint64> configFlags) {
    const auto part = [](const std::optional<qint64>& value) {
        return value ? QString::number(*value) : QStringLiteral("unknown");
    };
    // An absent part differs from 0, so a counter that first appears as 0 also makes a new
    // revision.
    return part(counter) + QLatin1Char(':') + part(configVersion) + QLatin1Char(':') + part(configFlags);
}

bool isFeatureDisabledRpcError(const std::optional<Json>& error) {
    if (!error || !error->is_object()) return false;
    const auto code = error->find("code");
    // Only the integer 403: a text "403" or a real 403.0 is some other error.
    if (code == error->end() || !code->is_number_integer() || code->get<qint64>() != 403) return false;
    auto message = error->find("msg");
    if (message == error->end() || message->is_null()) message = error->find("message");
    if (message == error->end() || !message->is_string()) return false;
    const QString text = QString::fromStdString(message->get<std::string>()).trimmed().toLower();
    return text.contains(QLatin1String("not enabled")) || text.contains(QLatin1String("disabled"));
}

bool AutomaticSyncBackoff::tryStart(const QString& key, const QString& revision) {
    auto it = attempts_.find(key);
    // Tested before the revision, so a changed revision does not start a second request beside the
    // one still travelling.
    if (it != attempts_.end() && it->inFlight) return false;
    if (it == attempts_.end() || it->revision != revision) {
        // Replacing the whole record also drops the failure count, the wait and the disabled mark
        // of the old revision.
        _AutomaticSyncAttempt fresh;
        fresh.revision = revision;
        it = attempts_.insert(key, fresh);
    }
    if (it->disabledUntilRevisionChanges) return false;
    if (it->nextAllowedAt && *it->nextAllowedAt > Clock::I().now()) return false;
    it->inFlight = true;
    return true;
}

std::chrono::milliseconds AutomaticSyncBackoff::fail(const QString& key, const QString& revision, bool untilRevisionChanges) {
    const auto it = attempts_.find(key);
    if (it == attempts_.end() || it->revision != revision) return std::chrono::milliseconds(0);
    it->inFlight = false;
    if (untilRevisionChanges) {
        it->disabledUntilRevisionChanges = true;
        it->nextAllowedAt.reset();
        return std::chrono::milliseconds(0);
    }
    const auto last = static_cast<int>(std::size(kDelays)) - 1;
    // The index stops at the last delay: with five entries, failures 0 gives 2 s, 1 gives 5 s, and
    // 4 or 7 both give 30 s.
    const std::chrono::milliseconds delay = kDelays[std::min(it->failures, last)];
    ++it->failures;
    it->nextAllowedAt = Clock::I().now() + delay;
    return delay;
}

void AutomaticSyncBackoff::succeed(const QString& key) { attempts_.remove(key); }

std::optional<_AutomaticSyncAttempt> AutomaticSyncBackoff::attempt(const QString& key) const {
    const auto it = attempts_.constFind(key);
    if (it == attempts_.constEnd()) return std::nullopt;
    return *it;
}
