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
    Json toJson() const;
    bool operator==(const SupportCategory&) const = default;
};

struct SupportConfiguration {
    QList<SupportCategory> categories;  // those with a key
    static SupportConfiguration fromJson(const Json& map);
    // {"categories": [...]}, which fromJson reads back unchanged.
    Json toJson() const;
    bool operator==(const SupportConfiguration&) const = default;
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
    // Neither resolved nor closed.
    bool isActive() const;
    // Support waits for the customer (the response state, not the status).
    bool needsCustomerReply() const;
};

struct SupportMessage {
    qint64 id = 0;
    qint64 sequence = 0;
    QString authorType = QStringLiteral("system");
    QString body;
    Instant createdAt;
    static SupportMessage fromJson(const Json& map);
    bool isCustomer() const { return authorType == QLatin1String("external_customer"); }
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

// The replies of the support uploads and ticket commands. The callers only need the calls to succeed,
// except for the new report's state and ticket id.
struct SupportSnapshotReceipt {
    std::optional<QString> snapshotId;
    qint64 sequence = 0;
    Instant capturedAt;
    bool replayed = false;
    static SupportSnapshotReceipt fromJson(const Json& map);
};

struct SupportTicketCommand {
    SupportTicket ticket;
    std::optional<qint64> messageId;
    std::optional<qint64> messageSequence;
    static SupportTicketCommand fromJson(const Json& map);
};

struct SupportDiagnosticReceipt {
    QString state = QStringLiteral("report_created");
    std::optional<QString> ticketId;  // none: the report was not linked to a ticket
    static SupportDiagnosticReceipt fromJson(const Json& map);
};

struct SupportTicketList {
    QList<SupportTicket> tickets;  // in reply order, those with an id
    qint64 total = 0;
    static SupportTicketList fromJson(const Json& map);
};

// A module offered in support forms.
struct SupportDeviceOption {
    QString mid;
    std::optional<QString> name;
    bool accountDevice = false;
    // One item of the "module.list_for_user" params.
    static SupportDeviceOption fromAccountJson(const Json& item);
    // The trimmed name; none when there is none, it is blank, or it is the module id in another case.
    std::optional<QString> displayName() const;
    bool operator==(const SupportDeviceOption&) const = default;
};

// The key that groups every spelling of one module id: trimmed and upper-cased.
QString supportMidKey(const QString& mid);

namespace support_read {
// The shared lenient readers: a map (else an empty one), an integer (0 when unreadable) and a date
// (the epoch start when unreadable).
Json map(const Json& value);
qint64 integer(const Json& value);
Instant date(const Json& value);
}  // namespace support_read
