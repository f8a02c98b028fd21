#pragma once

#include "platform/instant.h"
#include "platform/json.h"

#include <nlohmann/json.hpp>  // PacketM holds a Json by value

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One entry of the packet log or of the command log.
struct PacketM {
    Json data;    // the received packet (scrubbed), or the command record
    Instant ts;   // when the entry was made
    QString src;  // "local" (a local module link) or "remote" (the cloud socket)

    // {"data", "src", "ts" (UTC, ISO-8601 with a closing "Z")}.
    Json toMap() const;
};

// In-memory histories for diagnosis, read by support snapshots: the packets received from modules and
// the cloud (at most 1000, the oldest 50 dropped when an append passes 1000) and the tracked socket
// commands with their outcomes (the newest 100). Nothing is written to disk.
//
// A packet is scrubbed when it is added, since support snapshots carry the log to the cloud: raw RF
// codes and the values of secret keys never stay in the ring. The caller's map is not changed.
class PacketLogger {
public:
    using Entry = std::shared_ptr<const PacketM>;

    static void add(const Json& packet, const QString& src);

    // Records the request envelope about to be written ({"header": {"cid", "dst", "seq"},
    // "payload": {"method"}}); anything without a map header and payload or a 16-character cid of
    // letters, digits, "_" and "-" is not recorded. A cid already in the log replaces its record.
    static void startCommand(const Json& envelope);
    // Completes the newest record with `cid`: stage, outcome, duration and completion time, and the
    // error code when it is a text or a number.
    static void finishCommand(const QString& cid, const QString& outcome, const std::optional<Json>& errorCode = std::nullopt);

    // Copies of the lists, oldest first. A command record finished later changes in every copy.
    static QList<Entry> getLogs();
    static QList<Entry> getCommandLogs();

    // The text form of `value` with every character outside A-Z, a-z, 0-9, "_", ".", ":" and "-"
    // turned into "_", cut to `maxLength`; none stays none.
    static std::optional<QString> _bounded(const std::optional<Json>& value, qsizetype maxLength);

    // The packet as it is kept, redacted in the log style of the app's one redaction engine: RF codes
    // (code members of "rfs" entries, of RF security entries, of RF trigger conditions and in the
    // "params" of an RF push, and the values of RF code keys) become "<RF_CODE>", secret values
    // "<REDACTED>". `codesEverywhere`: code members are codes at every depth (an "rf." reply).
    static Json scrub(const Json& packet, bool codesEverywhere = false);

    static constexpr qsizetype kMaxPackets = 1000;
    static constexpr qsizetype kTrimPacketsBy = 50;
    static constexpr qsizetype kMaxCommands = 100;
    static constexpr qint64 kMaxDurationMs = 604800000;  // 7 days
};
