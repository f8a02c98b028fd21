// The two network managers and the proxy rule, against servers on loopback. Addresses in
// 192.0.2.0/24 (reserved for documentation) stand for hosts beyond this machine: the test's own
// network namespace has no route to them, so a direct connection fails at once and only a proxy on
// loopback could carry a request there.

#include "fake_module.h"
#include "platform/awaitables.h"
#include "platform/network_managers.h"
#include "platform/proxy_rule.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>

#include <memory>

namespace detail_network_test {

using namespace std::chrono_literals;

// Any HTTP peer: notes the head of every request it gets and answers each with `reply`, or the
// request for `path` with `pathReply`.
class Recorder {
public:
    // The length must match the body ("recorded" is 8 bytes), or the client would wait for more or
    // cut the text short.
    explicit Recorder(QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\nrecorded")
        : reply_(std::move(reply)) {
        // Several connections may be waiting when the signal is handled, so the loop takes them
        // until none is left.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // Sockets belong to the server and would otherwise pile up until it is destroyed.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // A request may arrive in pieces, and this fires for each; `take` does nothing
                // until the head is complete.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { take(socket); });
            }
        });
    }
    // Port 0 lets the system choose a free port. Call this before `url`, which reads the address
    // and port actually bound.
    void start(const QString& address, quint16 port = 0) {
        if (!server_.listen(QHostAddress(address), port)) throw std::runtime_error("cannot listen");
    }
    QUrl url(const QString& path = {}) const {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(server_.serverAddress().toString());
        url.setPort(server_.serverPort());
        url.setPath(path);
        return url;
    }
    const QList<QByteArray>& heads() const { return heads_; }
    // The key is the request target exactly as it stands in the request line, such as /start.
    void answer(const QByteArray& path, QByteArray reply) { pathReplies_.insert(path, std::move(reply)); }

private:
    void take(QTcpSocket* socket) {
        // Peeking leaves an unfinished head in the socket's buffer, so the next call sees it again
        // from its first byte. The head has to fit in these 64 KiB to be found.
        const QByteArray buffered = socket->peek(64 * 1024);
        // A blank line ends an HTTP head. A body is not waited for, which suits the GET requests
        // sent here.
        const qsizetype end = buffered.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buffered.left(end);
        heads_.append(head);
        // Empties the buffer, so that a later signal does not find the same head and record it
        // twice.
        socket->readAll();
        // The second word of the request line picks the reply: "GET /final HTTP/1.1" gives /final.
        // A request sent through a proxy carries a full URL there, so it matches no plain path and
        // gets the default reply.
        socket->write(pathReplies_.value(head.split(' ').value(1), reply_));
        // Closes only after the pending bytes are written, and so keeps the promise of the
        // Connection: close header.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray reply_;
    QHash<QByteArray, QByteArray> pathReplies_;
    QList<QByteArray> heads_;
};

// `status` is 0 when no HTTP answer arrived, because the attribute is then an invalid QVariant.
struct Outcome {
    QNetworkReply::NetworkError error;
    int status;
    QByteArray body;
};

// The request is taken by value, so the coroutine has its own copy while it is suspended. The
// manager is only pointed to and must live until the task ends.
Task<Outcome> send(QNetworkAccessManager* manager, QNetworkRequest request) {
    // QNetworkAccessManager leaves deleting the reply to its caller; the pointer does it once the
    // outcome has been copied out.
    std::unique_ptr<QNetworkReply> reply(manager->get(request));
    co_await replyFinished(reply.get());
    co_return Outcome{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->readAll()};
}

// Both secrets ride on the request, so a redirect that was followed could carry them to another
// host.
QNetworkRequest withToken(const QUrl& url) {
    QNetworkRequest request(url);
    request.setRawHeader("X-VXN-Local-Token", "module-secret");
    request.setRawHeader("Authorization", "Bearer cloud-secret");
    return request;
}

// http_proxy points at a recording proxy on loopback, and Qt's own default follows the system
// settings, for the life of the fixture.
class ProxyTest : public testing::Test {
protected:
    void SetUp() override {
        // The proxy must listen before its URL goes into the environment, since the port is not
        // known until then.
        proxy.start(QStringLiteral("127.0.0.1"));
        qputenv("http_proxy", proxy.url().toEncoded());
        qputenv("https_proxy", proxy.url().toEncoded());
        // This setting is global to the process, so the old value is kept for TearDown.
        usedSystem_ = QNetworkProxyFactory::usesSystemConfiguration();
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }
    void TearDown() override {
        // Runs while `proxy` still exists, so the settings stop pointing at its port before that
        // port closes.
        QNetworkProxyFactory::setUseSystemConfiguration(usedSystem_);
        qunsetenv("http_proxy");
        qunsetenv("https_proxy");
    }

    // The body differs from the Recorder's default one, so a test can tell from the text alone
    // that the proxy answered.
    Recorder proxy{"HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\nproxied"};

private:
    bool usedSystem_ = false;
};

TEST(ModuleNetwork, DoesNotFollowARedirectSoTheTokenStaysWithTheModule) {
    Recorder elsewhere;
    elsewhere.start(QStringLiteral("127.0.0.3"));
    FakeModule module(QStringLiteral("A1B2C3"));
    module.front().http().route(QStringLiteral("/moved"), [&elsewhere] {
        QHttpServerResponse moved(QHttpServerResponse::StatusCode::Found);
        moved.setHeader("Location", elsewhere.url(QStringLiteral("/api/rpc")).toEncoded());
        return moved;
    });
    module.start(QStringLiteral("127.0.0.2"), 80);
    QUrl url = module.baseUrl();
    url.setPath(QStringLiteral("/moved"));

    ModuleNetworkManager network;
    const Outcome plain = runTask(send(&network, withToken(url)), 5s);
    QNetworkRequest asking = withToken(url);  // a request's own policy does not override the manager's
    asking.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const Outcome asked = runTask(send(&network, asking), 5s);

    // The redirect itself comes back as the final answer, which shows that the request reached the
    // module and was not simply lost.
    EXPECT_EQ(plain.status, 302);
    EXPECT_EQ(asked.status, 302);
    EXPECT_TRUE(elsewhere.heads().isEmpty());
}

TEST(ModuleNetwork, KeepsNoCookies) {
    Recorder module("HTTP/1.1 200 OK\r\nSet-Cookie: session=abc\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    module.start(QStringLiteral("127.0.0.2"));
    ModuleNetworkManager network;
    // A cookie set without a path by /a gets the default path /, so an ordinary cookie jar would
    // send it along with /b.
    runTask(send(&network, QNetworkRequest(module.url(QStringLiteral("/a")))), 5s);
    runTask(send(&network, QNetworkRequest(module.url(QStringLiteral("/b")))), 5s);
    // Ends the test if a request is missing, since the next line indexes the second head.
    ASSERT_EQ(module.heads().size(), 2);
    // Header names ignore case, so the head is lowered before the search.
    EXPECT_FALSE(module.heads()[1].toLower().contains("cookie"));
}

TEST(CloudNetwork, FollowsRedirectsOnlyWithinTheSameOrigin) {
    Recorder elsewhere;
    // The servers share one address and differ only in port. A port is part of an origin, so a
    // redirect from `crossing` to here leaves the origin although the host stays the same.
    elsewhere.start(QStringLiteral("127.0.0.1"));
    Recorder cloud;
    cloud.answer("/start", "HTTP/1.1 302 Found\r\nLocation: /final\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    cloud.start(QStringLiteral("127.0.0.1"));
    // `elsewhere` is already listening at this point; its port is written into the Location header
    // here.
    Recorder crossing("HTTP/1.1 302 Found\r\nLocation: " + elsewhere.url(QStringLiteral("/x")).toEncoded() +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    crossing.start(QStringLiteral("127.0.0.1"));

    CloudNetworkManager network;
    runTask(send(&network, withToken(cloud.url(QStringLiteral("/start")))), 5s);
    const Outcome crossed = runTask(send(&network, withToken(crossing.url(QStringLiteral("/start")))), 5s);
    QNetworkRequest asking = withToken(crossing.url(QStringLiteral("/start")));  // no looser than same-origin
    asking.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const Outcome asked = runTask(send(&network, asking), 5s);

    ASSERT_EQ(cloud.heads().size(), 2);  // the same origin's redirect was followed
    EXPECT_TRUE(cloud.heads()[1].startsWith("GET /final "));
    // Qt's error for a redirect that the policy forbids. The request ends there, which the empty
    // list of `elsewhere` confirms.
    EXPECT_EQ(crossed.error, QNetworkReply::InsecureRedirectError);
    EXPECT_EQ(asked.error, QNetworkReply::InsecureRedirectError);
    EXPECT_TRUE(elsewhere.heads().isEmpty());
}

TEST(ProxyRule, BypassesLocalHostsOnly) {
    const struct {
        const char* url;
        bool bypass;
    } cases[] = {
        {"http://localhost:8080/x", true},   {"wss://LOCALHOST/", true},         {"http://printer.local/", true},
        {"http://127.0.0.1/", true},         {"http://[::1]:80/", true},         {"http://169.254.10.2/", true},
        {"http://[fe80::1]/", true},         {"http://10.0.0.1/", true},         {"http://172.16.0.1/", true},
        {"http://172.31.255.255/", true},    {"http://192.168.1.20/", true},     {"http://172.32.0.1/", false},
        {"http://172.15.0.1/", false},       {"http://8.8.8.8/", false},         {"https://cloud.example/", false},
        {"http://192.169.0.1/", false},      {"http://10.0.0.1.5/", false},          {"http://10.a.0.1/", false},
        {"not a url", false},                {"file:///tmp/x", false},           {"http://localhost.example/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(shouldBypassProxy(QUrl(QString::fromLatin1(c.url))), c.bypass) << c.url;
}

TEST_F(ProxyTest, ModuleRequestTakesNoProxyFromTheEnvironment) {
    ModuleNetworkManager network;
    // No direct route leads to this address, so the error and the silent proxy together show that
    // a direct connection was tried.
    const Outcome outcome = runTask(send(&network, withToken(QUrl(QStringLiteral("http://192.0.2.10/api/rpc")))), 10s);
    EXPECT_NE(outcome.error, QNetworkReply::NoError);
    EXPECT_TRUE(proxy.heads().isEmpty());

    // The same request with Qt's defaults would have gone to the proxy: the check above means something.
    QNetworkAccessManager plain;
    runTask(send(&plain, withToken(QUrl(QStringLiteral("http://192.0.2.10/api/rpc")))), 10s);
    ASSERT_EQ(proxy.heads().size(), 1);
    // The full URL in the request line is the form a client uses toward a proxy, not toward the
    // target server.
    EXPECT_TRUE(proxy.heads()[0].startsWith("GET http://192.0.2.10/api/rpc "));
}

TEST_F(ProxyTest, CloudRequestsAndSocketsTakeTheProxyUnlessTheHostIsLocal) {
    CloudNetworkManager network;
    const Outcome outside = runTask(send(&network, QNetworkRequest(QUrl(QStringLiteral("http://192.0.2.20/api/v1/rpc")))), 10s);
    // Only the proxy sends this text, so it proves the route even though the target cannot be
    // reached.
    EXPECT_EQ(outside.body, "proxied");
    EXPECT_EQ(proxy.heads().size(), 1);
    // Asked, not sent: a LAN address is never dialled from a test.
    const QList<QNetworkProxy> lan =
        network.proxyFactory()->queryProxy(QNetworkProxyQuery(QUrl(QStringLiteral("http://192.168.5.5/api/v1/rpc"))));
    ASSERT_EQ(lan.size(), 1);
    EXPECT_EQ(lan[0].type(), QNetworkProxy::NoProxy);

    // The socket is never opened; the rule only sets its proxy, which is then read back.
    QWebSocket socket;
    applyProxyRule(socket, QUrl(QStringLiteral("wss://cloud.example/api/v1")));
    EXPECT_EQ(socket.proxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(socket.proxy().hostName(), "127.0.0.1");
    EXPECT_EQ(socket.proxy().port(), proxy.url().port());
    // Applied to the same socket again, the rule must replace the proxy set before, not merely
    // leave it when the host is local.
    applyProxyRule(socket, QUrl(QStringLiteral("ws://192.168.1.7/ws")));
    EXPECT_EQ(socket.proxy().type(), QNetworkProxy::NoProxy);
}

}  // namespace detail_network_test
