#pragma once

#include "models/document.h"
#include "platform/instant.h"
#include "platform/json.h"

#include <QString>

#include <optional>

// The cloud's view of one module ("t" "bstat"), as the cloud pushes it and the store keeps it.
struct BStatM : Document {
    std::optional<QString> t;  // "bstat"
    std::optional<QString> mid;
    std::optional<bool> online;  // the cloud sees the module connected
    std::optional<bool> stale;   // the cloud's view is out of date
    std::optional<QString> staleReason;
    std::optional<Instant> lastOnline;
    std::optional<Instant> cat;  // created at
    std::optional<Instant> uat;  // updated at
    std::optional<Instant> observedAt;
    std::optional<qint64> cnt;                      // "_cnt": the cloud's sequence counter of statuses
    std::optional<Instant> backendReceivedAt;       // "_backendReceivedAt": when the app received it

    // Texts and flags as they are (another type fails naming the key); each time from an ISO-8601
    // text (an unparsable text or any other value gives none); "_cnt" a number truncated toward zero.
    static BStatM fromMap(const Json& map);
    // All eleven keys, null values included; times as ISO-8601 UTC texts with milliseconds.
    Json toMap() const;

    // Whether a cloud timestamp is recent enough to be believed: at most 180 s in the past or 30 s
    // in the future of `now`, both bounds included, to the microsecond. No time is never fresh.
    // Without `now`, the process clock's time.
    static bool isConnectionTimestampFresh(std::optional<Instant> time, std::optional<Instant> now = std::nullopt);
    // A status the app may rely on: known, not online-and-stale, and its reference time (observedAt;
    // for an online status then lastOnline; then uat, then cat) fresh at `now`.
    bool isUsableAt(Instant now) const;
    // Online, and the first of observedAt, lastOnline, uat, cat fresh at `now`; staleness not looked at.
    bool isOnlineFreshAt(Instant now) const;

    bool operator==(const BStatM&) const = default;
};
