#pragma once

// The support diagnostic payload: one support request, or one updated device snapshot, as the support
// back end reads it (a wire format: member order, names and fixed values are binding), with bounded,
// redacted summaries of the newest log lines and packets and the snapshot bundle.

#include "platform/instant.h"
#include "platform/json.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

struct SupportPayloadInput {
    // "app"
    QString platform;  // the one platform text ("linux" here)
    QString version;
    QString build;
    QString locale;
    QString environment;
    Json clientSnapshot;  // buildSupportSnapshotBundle's map
    bool cloudAuthenticated = false;
    QString description;
    QString idempotencyKey;
    std::optional<QString> moduleId;
    QList<LogM> logs;
    QList<PacketLogger::Entry> packets;
    std::optional<QString> subject;
    std::optional<QString> categoryKey;
    std::optional<QString> priority;
};

namespace SupportDiagnosticPayloadBuilder {

// The payload; reads nothing itself except the clock.
Json build(const SupportPayloadInput& input);

inline constexpr qsizetype kMaxLogs = 100;
inline constexpr qsizetype kMaxPackets = 50;
inline constexpr qsizetype kMaxMessage = 1000;

}  // namespace SupportDiagnosticPayloadBuilder

// What this installation is and holds right now, for a payload: the platform, the app's version and
// build, the display locale's language tag, "production", whether the signed-in user's session is
// valid, and the in-memory log and packet rings. The caller adds the rest.
SupportPayloadInput currentSupportPayloadInput();

// "vxnx-<kind>-<microseconds>-<24 random hex digits>": what makes a support upload safe to retry.
QString supportIdempotencyKey(const QString& kind);
// A random version-4 UUID, lower case.
QString supportCaptureId();
