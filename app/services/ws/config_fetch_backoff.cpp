/*
 * Keeps one failure entry per module id, holding the address, the last delay and the next allowed
 * time, and decides from it whether a probe may go out.
 */
#include "services/ws/config_fetch_backoff.h"

#include <algorithm>

bool configFetchAllows(ConfigFetchBackoff& backoff, const QString& mid, const QString& ip, Instant now) {
    const auto failure = backoff.failures.constFind(mid);
    if (failure == backoff.failures.constEnd()) return true;
    if (failure->ip != ip) {
        // This removal invalidates `failure`, so it must not be read afterwards.
        backoff.failures.remove(mid);
        return true;
    }
    return now >= failure->nextAllowedAt;
}

void configFetchRecordFailure(ConfigFetchBackoff& backoff, const QString& mid, const QString& ip, Instant now) {
    const auto failure = backoff.failures.constFind(mid);
    // Doubling comes before the cap: 960 s becomes 1920 s and is cut to 1800 s.
    const std::chrono::milliseconds delay = failure != backoff.failures.constEnd() && failure->ip == ip
                                                ? std::min(failure->delay * 2, backoff.maxDelay)
                                                : backoff.initialDelay;
    backoff.failures.insert(mid, _ConfigFetchFailure{ip, delay, now + delay});
}

void configFetchRecordSuccess(ConfigFetchBackoff& backoff, const QString& mid) { backoff.failures.remove(mid); }
