#pragma once

// When the app may ask a module again for its configuration or one of its lists after a state push
// said the stored copy is out of date: one request per module and method at a time, a growing wait
// after each failure (2, 5, 10, 20, then every 30 s), and no more asking for an optional list the
// module reports switched off until the situation (counter, configuration version or flags) changes.

#include "platform/instant.h"
#include "platform/json.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

// Whether a module keeps a list: inputs, outputs and sensors always; the others by a bit of the
// configuration flags "cf" (unknown without a configuration or without "cf").
enum class CollectionCapability { unknown, enabled, disabled, required };

// The capability a "cf" bit gives.
CollectionCapability collectionCapabilityFromFlags(std::optional<qint64> configFlags, qint64 bit);

// "<counter>:<configVersion>:<configFlags>", "unknown" for an absent part. A new text starts a fresh
// record in the back-off.
QString collectionSyncRevision(std::optional<qint64> counter, std::optional<qint64> configVersion = std::nullopt,
                               std::optional<qint64> configFlags = std::nullopt);

// A device error saying the feature is off: "code" the integer 403 and a message ("msg", else
// "message") that contains "not enabled" or "disabled" in any letter case.
bool isFeatureDisabledRpcError(const std::optional<Json>& error);

// One record of the back-off, per module id and method.
struct _AutomaticSyncAttempt {
    QString revision;
    bool inFlight = false;
    bool disabledUntilRevisionChanges = false;
    int failures = 0;
    std::optional<Instant> nextAllowedAt;
};

// The process-wide back-off of automatic requests, keyed "<mid>:<method>". Time comes from Clock::I().
class AutomaticSyncBackoff {
public:
    // May a request start now? Marks the key in flight when it may.
    bool tryStart(const QString& key, const QString& revision);
    // Records a failure and gives the wait before the next try (zero when the record is gone or
    // belongs to another revision, and when the key is disabled until the revision changes).
    std::chrono::milliseconds fail(const QString& key, const QString& revision, bool untilRevisionChanges = false);
    void succeed(const QString& key);

    std::optional<_AutomaticSyncAttempt> attempt(const QString& key) const;
    void clear() { attempts_.clear(); }

    static constexpr std::chrono::milliseconds kDelays[] = {std::chrono::seconds(2), std::chrono::seconds(5),
                                                            std::chrono::seconds(10), std::chrono::seconds(20),
                                                            std::chrono::seconds(30)};

private:
    QHash<QString, _AutomaticSyncAttempt> attempts_;
};
