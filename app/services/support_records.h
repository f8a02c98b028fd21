#pragma once

// The records the support replies of the cloud are read into. Every reader is lenient: a missing or
// wrongly typed value gives the field's default, and no reader throws.

#include "platform/instant.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

struct SupportCategory {
    QString key;
    QString name;
    QString defaultPriority = QStringLiteral("normal");
    static SupportCategory fromJson(const Json& map);
    bool operator==(const SupportCategory&) const = default;
};

struct SupportConfiguration {
    QList<SupportCategory> categories;  // those with a key
    static SupportConfiguration fromJson(const Json& map);
};

struct SupportTicket {
    QString id;
    QString ticketNumber;
    QString subject;
    QString status = QStringLiteral("new");
    QString responseState = QStringLiteral("none");
    qint64 revision = 0;
    Instant lastActivityAt;  // the epoch start when absent or unreadable
    static SupportTicket fromJson(const Json& map);
};

struct SupportMessage {
    qint64 id = 0;
    qint64 sequence = 0;
    QString authorType = QStringLiteral("system");
    QString body;
    Instant createdAt;
    static SupportMessage fromJson(const Json& map);
};

struct SupportAttachment {
    qint64 id = 0;
    QString filename = QStringLiteral("attachment");
    QString mimeType = QStringLiteral("application/octet-stream");
    qint64 byteSize = 0;
    std::optional<qint64> messageId;
    static SupportAttachment fromJson(const Json& map);
};

struct SupportSnapshotRequest {
    QString requestId;
    QString instructions;
    static SupportSnapshotRequest fromJson(const Json& map);
};

struct SupportDeviceSnapshotStatus {
    std::optional<QString> selectedModuleId;
    std::optional<Instant> latestCapturedAt;
    std::optional<SupportSnapshotRequest> pendingRequest;  // none for an empty map
    bool customerUpdatesSupported = false;
    static SupportDeviceSnapshotStatus fromJson(const Json& map);
};

struct SupportTicketDetail {
    SupportTicket ticket;
    QList<SupportMessage> messages;
    QList<SupportAttachment> attachments;
    qint64 lastReadMessageSequence = 0;
    SupportDeviceSnapshotStatus deviceSnapshots;
    static SupportTicketDetail fromJson(const Json& map);
};

// A module offered in support forms.
struct SupportDeviceOption {
    QString mid;
    std::optional<QString> name;
    bool accountDevice = false;
    // One item of the "module.list_for_user" params.
    static SupportDeviceOption fromAccountJson(const Json& item);
    bool operator==(const SupportDeviceOption&) const = default;
};

namespace support_read {
// The shared lenient readers: a map (else an empty one), an integer (0 when unreadable) and a date
// (the epoch start when unreadable).
Json map(const Json& value);
qint64 integer(const Json& value);
Instant date(const Json& value);
}  // namespace support_read
