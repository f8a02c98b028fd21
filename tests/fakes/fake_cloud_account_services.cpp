/*
 * Plays the REST paths for the update decision, the location settings and the notification
 * settings, with their state kept in memory. A request is logged first, then either parked while
 * its path is held or passed to answer(), which uses up a queued failure before it would run the
 * path's own answer function. Parked requests go through the same answer() on release, so they
 * meet the state and failures of that moment. Call install() before setUpdateDecision() or
 * setLocations(), because it overwrites both with defaults.
 */
#include "fake_cloud_account_services.h"

#include "front_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

namespace detail_fake_cloud_account_services {

Json defaultLocations() {
    Json settings = Json::object();
    settings["version"] = 1;
    settings["locations"] = Json::array();
    settings["moduleLocationIdsByMid"] = Json::object();
    return settings;
}

// A decision of mode none, valid for a long time.
Json defaultDecision() {
    Json decision = Json::object();
    decision["mode"] = "none";
    decision["reason"] = "up_to_date";
    decision["policyRevision"] = 1;
    decision["checkedAt"] = "2020-01-01T00:00:00Z";
    decision["validUntil"] = "2100-01-01T00:00:00Z";
    return decision;
}

}  // namespace detail_fake_cloud_account_services

void FakeCloudAccountServices::install(FrontServer& front) {
    using namespace detail_fake_cloud_account_services;
    updateDecision_ = defaultDecision();
    locations_ = defaultLocations();
    route(front, kUpdateCheck, [this](const Request&) { return std::pair<int, Json>{200, updateDecision_}; });
    route(front, kLocations, [this](const Request& request) {
        // A PUT replaces the whole stored copy without a shape check, so a body that was empty or
        // not JSON stores null; the reply echoes whatever is now stored.
        if (request.method == "PUT") locations_ = request.body;
        Json reply = Json::object();
        reply["settings"] = locations_;
        return std::pair<int, Json>{200, reply};
    });
    route(front, kNotifications, [this](const Request& request) {
        // Only a boolean changes the flag; a PUT with anything else still gets 200, with the old
        // value in the reply.
        if (request.method == "PUT" && request.body.is_object() && request.body.value("marketingEnabled", Json()).is_boolean())
            marketingEnabled_ = request.body["marketingEnabled"].get<bool>();
        Json settings = Json::object();
        settings["version"] = 1;
        settings["marketingEnabled"] = marketingEnabled_;
        Json reply = Json::object();
        reply["settings"] = settings;
        return std::pair<int, Json>{200, reply};
    });
}

void FakeCloudAccountServices::route(FrontServer& front, const QString& path, Answer answer) {
    answers_.insert(path, std::move(answer));
    const auto handler = [this, path](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        respond(request, std::move(responder), path);
    };
    using Method = QHttpServerRequest::Method;
    front.http().route(path, Method::Get | Method::Post | Method::Put, handler);
}

void FakeCloudAccountServices::respond(const QHttpServerRequest& request, QHttpServerResponder&& responder,
                                       const QString& path) {
    Request received;
    switch (request.method()) {
    case QHttpServerRequest::Method::Get: received.method = "GET"; break;
    case QHttpServerRequest::Method::Put: received.method = "PUT"; break;
    default: received.method = "POST"; break;
    }
    received.path = path;
    try {
        received.body = request.body().isEmpty() ? Json() : parseJson(request.body());
    } catch (const std::exception&) {
        received.body = Json();
    }
    received_.append(received);
    if (held_.value(path)) {
        // A responder can be moved but not copied, while heldCount() copies the parked entries, so
        // it goes behind a shared pointer. The socket is read from the kept responder because the
        // parameter has been moved from.
        auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
        waiting_[path].append({kept, QPointer<QTcpSocket>(kept->socket()), received});
        return;
    }
    const auto [status, body] = answer(received);
    responder.write(printJson(body), QByteArrayLiteral("application/json"),
                    static_cast<QHttpServerResponder::StatusCode>(status));
}

std::pair<int, Json> FakeCloudAccountServices::answer(const Request& request) {
    QList<int>& failures = failures_[request.path];
    // A failure returns before the path's own function runs, so a failed PUT leaves the stored
    // settings unchanged. After failNext(path, 503, 2) two requests get 503 and the third gets the
    // usual 200.
    if (!failures.isEmpty()) {
        Json body = Json::object();
        body["message"] = "Service unavailable";
        return {failures.takeFirst(), body};
    }
    return answers_.value(request.path)(request);
}

void FakeCloudAccountServices::hold(const QString& path, bool held) {
    held_.insert(path, held);
    if (held) return;
    // take() empties the queue first and the loop keeps arrival order, so of two held PUTs the
    // later one wins. A request whose socket is gone is skipped before answer(): it uses up no
    // failure and stores nothing.
    for (const Held& waiting : waiting_.take(path)) {
        if (!waiting.socket) continue;
        const auto [status, body] = answer(waiting.request);
        waiting.responder->write(printJson(body), QByteArrayLiteral("application/json"),
                                 static_cast<QHttpServerResponder::StatusCode>(status));
    }
}

qsizetype FakeCloudAccountServices::heldCount(const QString& path) const { return waiting_.value(path).size(); }

qsizetype FakeCloudAccountServices::openHeldCount(const QString& path) const {
    qsizetype open = 0;
    // A socket object can outlive its connection, so its state is checked besides the pointer.
    for (const Held& waiting : waiting_.value(path))
        if (waiting.socket && waiting.socket->state() == QAbstractSocket::ConnectedState) ++open;
    return open;
}

void FakeCloudAccountServices::failNext(const QString& path, int status, int times) {
    // Appends, so calls add up: 500 once and then 503 twice gives 500, 503, 503.
    for (int i = 0; i < times; ++i) failures_[path].append(status);
}

QList<FakeCloudAccountServices::Request> FakeCloudAccountServices::receivedAt(const QString& path,
                                                                              const QByteArray& method) const {
    QList<Request> matching;
    for (const Request& request : received_)
        if (request.path == path && (method.isEmpty() || request.method == method)) matching.append(request);
    return matching;
}
