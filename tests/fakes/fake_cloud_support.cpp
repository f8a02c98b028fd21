/*
 * Keeps a support desk in memory and serves it over two channels that share the same tickets and
 * idempotency store. RPC calls go through answer(), which settles faults, reads and repeated keys
 * before command() changes a ticket; HTTP posts go through upload(), which can itself add a
 * ticket. The order of checks in both is part of the behaviour: a scripted fault wins over a kept
 * answer, and a kept answer wins over the revision check. Callbacks registered by install() hold
 * this object, so it must outlive their use.
 */
#include "fake_cloud_support.h"

#include "fake_cloud_rpc.h"
#include "front_server.h"
#include "rpc_endpoint.h"

#include "platform/clock.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QTcpSocket>

#include <algorithm>

namespace detail_fake_cloud_support {

// Gives an empty string for a missing key, a value that is not a string, or params that are not an
// object, so callers need one emptiness test. The type check must come first, as indexing a const
// object with a missing key is undefined.
QString textOf(const Json& params, const char* key) {
    return params.is_object() && params.value(key, Json()).is_string() ? QString::fromStdString(params[key].get<std::string>()) : QString();
}

std::string nowText() { return Instant::fromMillis(Clock::I().now().millis()).toIsoUtc().toStdString(); }

Json paramsReply(Json params) {
    Json reply = Json::object();
    reply["params"] = std::move(params);
    return reply;
}

// A ticket without a status counts as "new" and therefore as active.
bool isActive(const Json& ticket) {
    const std::string status = ticket.value("status", std::string("new"));
    return status != "resolved" && status != "closed";
}

}  // namespace detail_fake_cloud_support

Json FakeCloudSupport::sampleTicket(const QString& id, const QString& status, const QString& responseState, int messages,
                                    qint64 revision) {
    Json ticket = Json::object();
    ticket["id"] = id.toStdString();
    ticket["ticketNumber"] = ("SUP-" + id).toStdString();
    ticket["subject"] = ("Pump " + id + " goes offline").toStdString();
    ticket["status"] = status.toStdString();
    ticket["responseState"] = responseState.toStdString();
    ticket["revision"] = revision;
    ticket["lastActivityAt"] = "2026-12-14T18:30:00Z";
    Json list = Json::array();
    for (int i = 1; i <= messages; ++i) {
        Json message = Json::object();
        message["id"] = i;
        message["sequence"] = i;
        // Odd numbers are the customer's, so with the default of two messages, message 1 can be
        // withdrawn and message 2 cannot.
        message["authorType"] = i % 2 == 1 ? "external_customer" : "agent";
        message["body"] = i % 2 == 1 ? "My pump goes offline every evening." : "Thanks, could you send updated diagnostics?";
        message["createdAt"] = "2026-12-14T18:2" + std::to_string(i % 10) + ":00Z";
        list.push_back(std::move(message));
    }
    Json detail = Json::object();
    detail["ticket"] = std::move(ticket);
    detail["messages"] = std::move(list);
    detail["attachments"] = Json::array();
    detail["lastReadMessageSequence"] = 0;
    detail["deviceSnapshots"] = Json::object({{"selectedModuleId", "AB12"}, {"customerUpdatesSupported", true}});
    return detail;
}

void FakeCloudSupport::addTicket(Json detail) {
    const QString id = QString::fromStdString(detail["ticket"]["id"].get<std::string>());
    open_ = true;
    // Adding a known id again replaces its content but keeps its place in the list and does not
    // count it twice.
    if (!tickets_.contains(id)) order_.append(id);
    tickets_.insert(id, std::move(detail));
}

// Meant for a ticket already added: an unknown id would create a null entry in tickets_ that
// order_ does not list. Use the reference before another ticket is added, since the hash may then
// move its values.
Json& FakeCloudSupport::detail(const QString& ticketId) { return tickets_[ticketId]; }

// Holds one fault per method, so a second call before the first is used replaces it. The fault
// waits while the desk is closed, because the fallback answers then.
void FakeCloudSupport::failNext(const QString& method, int code, const QString& message) {
    faults_.insert(method, cloudRpcError(code, message));
}

// What is needed to answer an upload later. The responder can only be moved, so it is kept behind
// a shared pointer, and the QPointer tells whether the connection still exists.
struct FakeCloudSupport::Held {
    std::shared_ptr<QHttpServerResponder> responder;
    QPointer<QTcpSocket> socket;
    std::shared_ptr<QHttpServerResponse> response;
};

int FakeCloudSupport::releaseUploads() {
    int sent = 0;
    // The list is emptied before sending, so answers whose socket has gone are dropped for good
    // and are left out of the count.
    for (const std::shared_ptr<Held>& held : std::exchange(held_, {})) {
        if (!held->socket) continue;
        held->response->write(std::move(*held->responder));
        ++sent;
    }
    return sent;
}

void FakeCloudSupport::install(FrontServer& front, RpcEndpoint& rpc, Fallback fallback) {
    fallback_ = std::move(fallback);
    for (const char* method : {"support.configuration", "support.tickets.list", "support.tickets.get", "support.tickets.read",
                               "support.tickets.reply", "support.tickets.status", "support.tickets.messages.withdraw"}) {
        const QString name = QString::fromLatin1(method);
        // open_ is read at the time of the call, so a desk opened after install() takes over
        // without registering again.
        rpc.on(name, [this, name](const Json& params) { return open_ ? answer(name, params) : fallback_(name, params); });
    }
    using Method = QHttpServerRequest::Method;
    for (const QString& path : {kReports, kSnapshots}) {
        front.http().route(path, Method::Post, [this, path](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            int status = 200;
            // The upload is processed before the hold is considered: a held report has already
            // created its ticket, and only the client's knowledge of it is delayed.
            const Json reply = upload(path, request.body(), &status);
            auto response = std::make_shared<QHttpServerResponse>(QByteArrayLiteral("application/json"), printJson(reply),
                                                                  static_cast<QHttpServerResponse::StatusCode>(status));
            if (holdUploads_) {
                auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
                held_.append(std::make_shared<Held>(Held{kept, QPointer<QTcpSocket>(kept->socket()), response}));
                return;
            }
            response->write(std::move(responder));
        });
    }
    front.http().route(QStringLiteral("/support/attachments/<arg>"), Method::Get, [this](qint64 id, const QHttpServerRequest&) {
        // Fetches of unknown ids are counted as well, before the 404.
        ++fetches_[id];
        if (!attachments_.contains(id))
            return QHttpServerResponse(QByteArrayLiteral("application/json"), QByteArrayLiteral("{\"message\":\"Not found\"}"),
                                       QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), attachments_.value(id));
    });
}

Json FakeCloudSupport::answer(const QString& method, const Json& params) {
    using namespace detail_fake_cloud_support;
    if (faults_.contains(method)) return faults_.take(method);
    if (method == QLatin1String("support.configuration")) return paramsReply(configuration_);
    if (method == QLatin1String("support.tickets.list")) {
        // A missing limit, or one that is not an integer, means 50. With 60 tickets the data then
        // holds 50 entries while "total" still says 60.
        const qint64 limit = params.is_object() && params.value("limit", Json()).is_number_integer() ? params["limit"].get<qint64>() : 50;
        Json data = Json::array();
        for (const QString& id : order_)
            if (qint64(data.size()) < limit) data.push_back(tickets_.value(id)["ticket"]);
        return paramsReply(Json::object({{"data", std::move(data)}, {"total", qint64(order_.size())}}));
    }
    const QString id = textOf(params, "ticketId");
    // Methods from here on need a known ticket, and this check precedes the replay, so an unknown
    // ticket gets 404 even with a key used before.
    if (!tickets_.contains(id)) return cloudRpcError(404, QStringLiteral("Ticket not found"));
    if (method == QLatin1String("support.tickets.get")) return paramsReply(tickets_.value(id));
    const QString key = textOf(params, "idempotencyKey");
    if (key.isEmpty()) return cloudRpcError(400, QStringLiteral("idempotencyKey required"));
    // Looked up before the revision is checked: a client that repeats a reply with its old
    // revision gets the first answer, not a 409 caused by its own change.
    if (replayed_.contains(key)) return replayed_.value(key);
    Json reply = command(method, params);
    // Errors are not kept, so after a 409 the same key can be sent again with the current
    // revision.
    if (!reply.contains("error")) replayed_.insert(key, reply);
    return reply;
}

// Relies on answer() having found the ticket and a key, which also proves that params is an
// object. The two references below point into the stored ticket, so edits take effect directly.
Json FakeCloudSupport::command(const QString& method, const Json& params) {
    using namespace detail_fake_cloud_support;
    Json& detail = tickets_[textOf(params, "ticketId")];
    Json& ticket = detail["ticket"];
    if (method == QLatin1String("support.tickets.read")) {
        const qint64 sequence = params.value("messageSequence", Json(0)).is_number_integer() ? params["messageSequence"].get<qint64>() : 0;
        // The mark does not move back: with 5 stored, a request for 3 leaves 5. Reading needs no
        // expected revision and does not raise it.
        detail["lastReadMessageSequence"] = std::max(sequence, detail.value("lastReadMessageSequence", qint64(0)));
        return paramsReply(Json::object({{"lastReadMessageSequence", detail["lastReadMessageSequence"]}}));
    }
    const Json expected = params.value("expectedRevision", Json());
    // A missing revision, or one that is not an integer, is refused like an outdated one.
    if (!expected.is_number_integer() || expected.get<qint64>() != ticket.value("revision", qint64(0)))
        return cloudRpcError(409, QStringLiteral("The request changed meanwhile"));
    Json result = Json::object();
    if (method == QLatin1String("support.tickets.reply")) {
        Json& messages = detail["messages"];
        qint64 sequence = 0;
        // Numbering follows the highest sequence, not the count. With messages 1 and 2 and the
        // first withdrawn, the next gets 3, where counting would give 2 again.
        for (const Json& m : messages) sequence = std::max(sequence, m.value("sequence", qint64(0)));
        Json message = Json::object();
        // Incremented before use, so the first reply gets 1001, well above the small ids of sample
        // tickets.
        message["id"] = ++nextMessageId_;
        message["sequence"] = sequence + 1;
        message["authorType"] = "external_customer";
        message["body"] = params.value("body", std::string());
        message["createdAt"] = nowText();
        messages.push_back(message);
        // A customer's reply reopens a resolved or closed ticket; other statuses stay as they are.
        if (!isActive(ticket)) ticket["status"] = "open";
        ticket["responseState"] = "waiting_for_support";
        result["messageId"] = message["id"];
        result["messageSequence"] = message["sequence"];
    } else if (method == QLatin1String("support.tickets.status")) {
        const std::string action = params.value("action", std::string());
        if (action != "resolve" && action != "reopen") return cloudRpcError(400, QStringLiteral("Unknown action"));
        ticket["status"] = action == "resolve" ? "resolved" : "open";
    } else {
        const Json messageId = params.value("messageId", Json());
        Json& messages = detail["messages"];
        // Ids are compared as JSON values, so a number sent as a string does not match.
        const auto found = std::find_if(messages.begin(), messages.end(), [&](const Json& m) { return m.value("id", Json()) == messageId; });
        if (found == messages.end() || found->value("authorType", std::string()) != "external_customer")
            return cloudRpcError(403, QStringLiteral("Only your own messages can be withdrawn"));
        messages.erase(found);
    }
    // Reached after a successful reply, status change or withdrawal; the refusals above return
    // before changing anything. Revision 3 becomes 4, and the ticket copied into the result
    // carries the 4 the client must name next.
    ticket["revision"] = ticket.value("revision", qint64(0)) + 1;
    ticket["lastActivityAt"] = nowText();
    result["ticket"] = ticket;
    return paramsReply(std::move(result));
}

Json FakeCloudSupport::upload(const QString& path, const QByteArray& body, int* status) {
    // Kept before faults and parsing, so failed and malformed uploads also show in uploads().
    uploads_[path].append(body);
    QList<int>& faults = uploadFaults_[path];
    if (!faults.isEmpty()) {
        *status = faults.takeFirst();
        return Json::object({{"message", *status == 409 ? "The snapshot request changed" : "Upload failed"}});
    }
    Json request;
    try {
        request = parseJson(body);
    } catch (const std::exception&) {
        *status = 400;
        return Json::object({{"message", "Bad body"}});
    }
    const QString key = detail_fake_cloud_support::textOf(request, "idempotencyKey");
    // The store is shared with the RPC commands, so a key used there is answered from there. An
    // empty key finds nothing, since neither path stores one.
    if (replayed_.contains(key)) return replayed_.value(key);
    Json reply = Json::object();
    if (path == kReports) {
        reply["state"] = "report_created";
        if (linkReports_) {
            const QString id = QStringLiteral("t-new-%1").arg(nextTicket_++);
            // One message is requested so that messages[0] exists to take the description.
            // addTicket() then opens the desk if it was still closed.
            Json detail = sampleTicket(id, QStringLiteral("new"), QStringLiteral("none"), 1, 1);
            detail["ticket"]["subject"] = request.value("subject", std::string());
            detail["messages"][0]["body"] = request.value("description", std::string());
            addTicket(std::move(detail));
            reply["ticketId"] = id.toStdString();
        }
    } else {
        // The id uses the number before it is incremented, so the first snapshot is "s-1" with
        // sequence 1.
        reply["snapshotId"] = "s-" + std::to_string(nextSnapshot_);
        reply["sequence"] = nextSnapshot_++;
        reply["capturedAt"] = detail_fake_cloud_support::nowText();
        reply["replayed"] = false;
    }
    if (!key.isEmpty()) replayed_.insert(key, reply);
    return reply;
}
