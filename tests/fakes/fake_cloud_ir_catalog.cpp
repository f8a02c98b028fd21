/*
 * Serves GET requests under the catalog path from files held in memory, keyed by the still encoded
 * rest of the path. A request is recorded before it is answered, so received() also shows those
 * that are held or stalled. A held head wins over everything else, then comes a status set by the
 * test, then the 404 of a missing file, and only then a stalled body. Replies that must stay
 * unfinished are parked by moving their responder into open_.
 */
#include "fake_cloud_ir_catalog.h"

#include "front_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerRouterRule>

#include <nlohmann/json.hpp>

namespace detail_fake_cloud_ir_catalog {

// Matches every GET under the library folder by its encoded path: the router's own patterns match
// the decoded path, where "%2F" would already be a "/".
class CatalogRule : public QHttpServerRouterRule {
public:
    using QHttpServerRouterRule::QHttpServerRouterRule;

protected:
    // Leaves the match result untouched: the handler takes no captured arguments and cuts the name
    // out of the request itself.
    bool matches(const QHttpServerRequest& request, QRegularExpressionMatch*) const override {
        return request.method() == QHttpServerRequest::Method::Get &&
               request.url().path(QUrl::FullyEncoded).startsWith(FakeCloudIrCatalog::kPath);
    }
};

}  // namespace detail_fake_cloud_ir_catalog

void FakeCloudIrCatalog::install(FrontServer& front) {
    using detail_fake_cloud_ir_catalog::CatalogRule;
    front.http().route<CatalogRule>(kPath, QHttpServerRequest::Method::Get,
                                    [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                                        Request received;
                                        received.path = request.url().path(QUrl::FullyEncoded).toUtf8();
                                        // insert() replaces, so a header sent twice keeps only its
                                        // later value.
                                        for (const auto& [name, value] : request.headers()) received.headers.insert(name.toLower(), value);
                                        received_.append(received);
                                        // "/static/ir-catalog/a%2Fb.json" leaves "a%2Fb.json", the
                                        // form in which the setters must be given the name.
                                        const QByteArray name = received.path.mid(kPath.size());
                                        // Clearing the hold affects later requests only; a reply
                                        // already parked is not released.
                                        if (heldHeads_.contains(name)) {
                                            open_.append(std::make_shared<QHttpServerResponder>(std::move(responder)));
                                            return;
                                        }
                                        answer(responder, name);
                                        if (stalledBodies_.contains(name))
                                            open_.append(std::make_shared<QHttpServerResponder>(std::move(responder)));
                                    });
}

void FakeCloudIrCatalog::setJson(const QByteArray& name, const Json& value) { files_.insert(name, printJson(value)); }

void FakeCloudIrCatalog::setStatus(const QByteArray& name, int status) {
    if (status == 0) statuses_.remove(name);
    else statuses_.insert(name, status);
}

void FakeCloudIrCatalog::holdHead(const QByteArray& name, bool held) {
    if (held) heldHeads_.insert(name);
    else heldHeads_.remove(name);
}

void FakeCloudIrCatalog::stallBody(const QByteArray& name, bool stalled) {
    if (stalled) stalledBodies_.insert(name);
    else stalledBodies_.remove(name);
}

void FakeCloudIrCatalog::answer(QHttpServerResponder& responder, const QByteArray& name) {
    // 0 means that no status was set. An empty file still counts as present, because contains() is
    // asked and not the body.
    int status = statuses_.value(name, 0);
    if (status == 0 && !files_.contains(name)) status = 404;
    if (status != 0) {
        responder.write(QByteArrayLiteral("failed"), QByteArrayLiteral("text/plain"), static_cast<QHttpServerResponder::StatusCode>(status));
        return;
    }
    const QByteArray body = files_.value(name);
    if (stalledBodies_.contains(name)) {
        // The head promises the whole file; only its first bytes follow.
        QTcpSocket* socket = responder.socket();
        // Goes to the raw socket because the responder's own write would send a complete reply. A
        // 10-byte body announces 10 bytes and sends 5; a 1-byte body still sends its single byte.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\n\r\n" + body.left(qMax<qsizetype>(1, body.size() / 2)));
        socket->flush();
        return;
    }
    responder.write(body, QByteArrayLiteral("application/json"));
}

QList<QByteArray> FakeCloudIrCatalog::receivedPaths() const {
    QList<QByteArray> paths;
    for (const Request& request : received_) paths.append(request.path);
    return paths;
}
