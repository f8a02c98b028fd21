#pragma once

// The cloud's support desk: the configuration, the account's tickets with their messages,
// attachments, read marks and revisions, the diagnostic reports and snapshots, and the attachment
// bytes. Commands are kept by idempotency key: a repeated key gets the first answer again, whatever
// else the request says. A command naming a revision other than the ticket's gets the error 409.
// Faults a test can script: an error reply for the next call of a method, HTTP statuses for the next
// uploads, a report receipt without a ticket id, and uploads whose answers are held back.

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class FrontServer;
class RpcEndpoint;

class FakeCloudSupport {
public:
    using Fallback = std::function<Json(const QString& method, const Json& params)>;
    // Until the desk is opened, the support methods get `fallback`'s fixed answers.
    void install(FrontServer& front, RpcEndpoint& rpc, Fallback fallback);
    // The desk answers the support methods from now on (adding a ticket or a configuration opens it too).
    void open() { open_ = true; }

    // {"categories": [...]}; the default has "general" and "device".
    void setConfiguration(Json configuration) {
        configuration_ = std::move(configuration);
        open_ = true;
    }

    // A ticket as "support.tickets.get" answers it: {"ticket", "messages", "attachments",
    // "lastReadMessageSequence", "deviceSnapshots"}. Tickets are listed in the order they were added.
    void addTicket(Json detail);
    Json& detail(const QString& ticketId);
    qsizetype ticketCount() const { return order_.size(); }
    // A ticket with `messages` messages alternating between the customer and support.
    static Json sampleTicket(const QString& id, const QString& status = QStringLiteral("open"),
                             const QString& responseState = QStringLiteral("none"), int messages = 2, qint64 revision = 3);

    // The next call of `method` gets this error reply ({"error": {"code", "message"}}).
    void failNext(const QString& method, int code, const QString& message);
    // The next uploads of a path ("/support/diagnostics" or ".../snapshots") answer these statuses, in order.
    void failUploads(const QString& path, QList<int> statuses) { uploadFaults_.insert(path, std::move(statuses)); }
    // Whether a new report is linked to a new ticket (its receipt then names it).
    void setLinkReports(bool link) { linkReports_ = link; }

    void setAttachment(qint64 id, QByteArray bytes) { attachments_.insert(id, std::move(bytes)); }
    int attachmentFetches(qint64 id) const { return fetches_.value(id); }

    // A slow desk: uploads are taken in (and kept) as they arrive, their answers held back until
    // released; an answer whose connection has gone is dropped.
    void holdUploads(bool held = true) { holdUploads_ = held; }
    int heldUploads() const { return int(held_.size()); }
    // Sends the held answers; how many went out.
    int releaseUploads();

    // The bodies of the uploads of a path, as received, oldest first.
    QList<QByteArray> uploads(const QString& path) const { return uploads_.value(path); }

    static inline const QString kReports = QStringLiteral("/support/diagnostics");
    static inline const QString kSnapshots = QStringLiteral("/support/diagnostics/snapshots");

private:
    struct Held;
    Json answer(const QString& method, const Json& params);
    Json command(const QString& method, const Json& params);
    Json upload(const QString& path, const QByteArray& body, int* status);

    Json configuration_ = Json::object(
        {{"categories", Json::array({Json::object({{"key", "general"}, {"name", "General"}, {"defaultPriority", "normal"}}),
                                     Json::object({{"key", "device"}, {"name", "Device"}, {"defaultPriority", "high"}})})}});
    QHash<QString, Json> tickets_;
    QList<QString> order_;
    QHash<QString, Json> faults_;
    QHash<QString, QList<int>> uploadFaults_;
    QHash<QString, Json> replayed_;  // by idempotency key
    QHash<QString, QList<QByteArray>> uploads_;
    QHash<qint64, QByteArray> attachments_;
    QHash<qint64, int> fetches_;
    Fallback fallback_;
    bool open_ = false;
    bool linkReports_ = true;
    bool holdUploads_ = false;
    QList<std::shared_ptr<Held>> held_;
    qint64 nextMessageId_ = 1000;
    int nextTicket_ = 1;
    int nextSnapshot_ = 1;
};
