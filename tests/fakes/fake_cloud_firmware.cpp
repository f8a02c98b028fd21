/*
 * Serves the firmware path for HEAD and GET through one handler that records the request and then
 * answers or parks it. Version, image and status are read when the answer is written, so a parked
 * request gets the values in force at its release.
 */
#include "fake_cloud_firmware.h"

#include "front_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>

void FakeCloudFirmware::install(FrontServer& front) {
    using Method = QHttpServerRequest::Method;
    front.http().route(kPath, Method::Head | Method::Get, [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        Request received;
        received.method = request.method() == Method::Head ? QByteArrayLiteral("HEAD") : QByteArrayLiteral("GET");
        for (const auto& [name, value] : request.headers()) received.headers.insert(name.toLower(), value);
        received_.append(received);
        if (holding_) {
            auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
            held_.append({kept, QPointer<QTcpSocket>(kept->socket()), received.method});
            return;
        }
        answer(responder, received.method);
    });
}

void FakeCloudFirmware::answer(QHttpServerResponder& responder, const QByteArray& method) const {
    // Outside 200 to 299, such as 404, the reply has a short text body and leaves out the version
    // header even if a version is set.
    const bool ok = status_ >= 200 && status_ <= 299;
    const QByteArray body = ok ? image_ : QByteArrayLiteral("not found");
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(status_));
    responder.writeHeader(QByteArrayLiteral("Content-Type"), ok ? QByteArrayLiteral("application/octet-stream") : QByteArrayLiteral("text/plain"));
    // The separate download version applies to GET alone; HEAD, or a GET without one, names the
    // latest.
    const std::optional<QString> named = method == "GET" && downloadVersion_ ? downloadVersion_ : latest_;
    if (ok && named) responder.writeHeader(QByteArrayLiteral("x-vxn-fw-version"), named->toUtf8());
    if (method == "HEAD") {
        // HEAD declares length 0, not the image's size, so a client cannot learn the size from it.
        responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArrayLiteral("0"));
        responder.writeBody(QByteArray());
        return;
    }
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(body.size()));
    responder.writeBody(body);
}

void FakeCloudFirmware::hold(bool held) {
    holding_ = held;
    if (held) return;
    // The queue is emptied before answering, so held() drops to 0 even for requests whose socket
    // has gone and which get no answer.
    const QList<Held> waiting = std::exchange(held_, {});
    for (const Held& h : waiting)
        if (h.socket) answer(*h.responder, h.method);
}

QList<FakeCloudFirmware::Request> FakeCloudFirmware::receivedOf(const QByteArray& method) const {
    QList<Request> matching;
    for (const Request& request : received_)
        if (request.method == method) matching.append(request);
    return matching;
}
