// The fake peers over real loopback sockets: what every later integration test stands on.

#include "fake_cloud.h"
#include "fake_module.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCoroWebSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>

#include <nlohmann/json.hpp>

namespace detail_harness_test {

using namespace std::chrono_literals;

// Checks the fake peers by talking to them with Qt's own HTTP client and web sockets over
// loopback. In the peer tests, the fake is started, a client coroutine is handed to runTask, and
// what the client got back is then compared with the expected answer, often together with what the
// fake recorded. Handlers, responders and gates are installed before start(), so they are in place
// for the first connection. The last test turns to runTask itself, on which the others rely to end
// a hung exchange and to pass on exceptions.
struct HttpResult {
    int status = 0;
    Json body;
};

// Takes its arguments by value so that the coroutine frame owns them across the suspension.
QCoro::Task<HttpResult> postJson(QUrl url, Json body) {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("X-VXN-Local-Token", "t0k3n");
    // Declared after the manager, so it is destroyed first. The manager is the reply's parent and
    // would otherwise delete it before the unique_ptr did.
    std::unique_ptr<QNetworkReply> reply(network.post(request, printJson(body)));
    co_await reply.get();
    // An HTTP error status does not throw here. Without any HTTP response the attribute is invalid
    // and toInt() gives 0.
    co_return HttpResult{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         parseJson(reply->readAll())};
}

Json request(const char* method, Json params = Json()) {
    Json r = Json::object();
    r["method"] = method;
    // Null means no "params" key at all: request("no.such") becomes {"method":"no.such"}.
    if (!params.is_null()) r["params"] = std::move(params);
    return r;
}

// A module at 127.0.0.5:80 that answers "sw.set" with the switched output.
void serveSwitch(FakeModule& module) {
    module.rpc().on(QStringLiteral("sw.set"), [](const Json& params) {
        Json reply = Json::object();
        // Reads both keys unchecked, so a "sw.set" request must carry "id" and "state".
        reply["params"] = {{"id", params["id"]}, {"state", params["state"]}};
        return reply;
    });
    module.start(QStringLiteral("127.0.0.5"), 80);
}

QUrl rpcUrl(const FakeModule& module) {
    QUrl url = module.baseUrl();
    url.setPath(QStringLiteral("/api/rpc"));
    return url;
}

// These two hold 127.0.0.5:80 at the same time when CTest runs them side by side: each test has a
// network namespace of its own.
TEST(FakeModuleRpc, AnswersAMethodOverLoopback) {
    FakeModule module(QStringLiteral("A1B2C3"));
    serveSwitch(module);

    const HttpResult result = runTask(postJson(rpcUrl(module), request("sw.set", {{"id", 2}, {"state", 1}})));

    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body.dump(), R"({"params":{"id":2,"state":1}})");
    ASSERT_EQ(module.rpc().received().size(), 1);
    // Sent in mixed case and looked up in lower case, since HTTP header names ignore case.
    EXPECT_EQ(module.rpc().received()[0].headers.value("x-vxn-local-token"), "t0k3n");
}

TEST(FakeModuleRpc, RepliesWithAnErrorObject) {
    FakeModule module(QStringLiteral("A1B2C3"));
    serveSwitch(module);

    const HttpResult unknown = runTask(postJson(rpcUrl(module), request("no.such")));
    // An RPC error travels in the body, so the HTTP status stays 200.
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(unknown.body.dump(), R"({"error":{"code":-32601,"msg":"Method not found"}})");

    // Valid JSON that is no request object gets -32600, distinct from the -32601 of an unknown
    // method.
    const HttpResult notRpc = runTask(postJson(rpcUrl(module), Json::array()));
    EXPECT_EQ(notRpc.body["error"]["code"], -32600);
}

QCoro::Task<QString> exchange(QUrl url, FakeCloud* cloud) {
    QWebSocket socket;
    const bool opened = co_await qCoro(socket).open(url, 5s);
    if (!opened) throw std::runtime_error(socket.errorString().toStdString());
    socket.sendTextMessage(QStringLiteral(R"({"method":"hello"})"));
    // The wait begins before control returns to the event loop, so a quick reply cannot be missed.
    // After 5 s the result is empty.
    const auto reply = co_await qCoro(&socket, &QWebSocket::textMessageReceived, 5s);
    if (!reply) throw std::runtime_error("no reply on the socket");
    // Pushed only once the reply has arrived, which keeps the two waits from taking each other's
    // message.
    cloud->userSocket().push({{"method", "NotifyDatas"}});
    const auto pushed = co_await qCoro(&socket, &QWebSocket::textMessageReceived, 5s);
    if (!pushed) throw std::runtime_error("no push on the socket");
    socket.close();
    co_return *reply + QLatin1Char('|') + *pushed;
}

TEST(FakeCloudSocket, CarriesMessagesBothWays) {
    FakeCloud cloud;
    cloud.userSocket().setResponder([](const QString& message) -> std::optional<Json> {
        return Json{{"echo", parseJson(message.toUtf8())["method"]}};
    });
    cloud.start();
    QUrl url = cloud.baseUrl();
    url.setScheme(QStringLiteral("ws"));
    url.setPath(QStringLiteral("/api/v1"));
    url.setQuery(QStringLiteral("type=phone&token=abc"));

    EXPECT_EQ(runTask(exchange(url, &cloud)), QStringLiteral(R"({"echo":"hello"}|{"method":"NotifyDatas"})"));
    EXPECT_EQ(cloud.userSocket().received(), QList<QString>{QStringLiteral(R"({"method":"hello"})")});
}

QCoro::Task<QString> refusedOpen(QUrl url) {
    QWebSocket socket;
    const bool opened = co_await qCoro(socket).open(url, 5s);
    // The word "opened" makes an unexpected success fail the callers' search for a status code.
    co_return opened ? QStringLiteral("opened") : socket.errorString();
}

TEST(FakeModuleSocket, RefusesAnUpgradeWithTheChosenStatus) {
    FakeModule module(QStringLiteral("A1B2C3"));
    QString seenToken;
    module.front().setUpgradeGate([&](const UpgradeRequest& upgrade) {
        seenToken = upgrade.query.queryItemValue(QStringLiteral("lt"));
        return 401;
    });
    module.start(QStringLiteral("127.0.0.5"), 80);
    QUrl url(QStringLiteral("ws://127.0.0.5/ws?lt=secret"));

    const QString error = runTask(refusedOpen(url));

    EXPECT_TRUE(error.contains(QStringLiteral("401"))) << error.toStdString();
    EXPECT_EQ(seenToken, QStringLiteral("secret"));
    EXPECT_EQ(module.socket().openSockets(), 0);
}

TEST(FakeModuleSocket, RefusesUnknownPathsWith404) {
    FakeModule module(QStringLiteral("A1B2C3"));
    module.start(QStringLiteral("127.0.0.6"), 80);
    // No gate is set here, so the path alone causes the refusal.
    EXPECT_TRUE(runTask(refusedOpen(QUrl(QStringLiteral("ws://127.0.0.6/other")))).contains(QStringLiteral("404")));
}

TEST(RunTask, FailsATaskThatHangsOrThrows) {
    auto hangs = []() -> QCoro::Task<int> {
        // Never started, so its timeout signal cannot come and only the 50 ms limit ends the wait.
        QTimer never;
        co_await qCoro(&never, &QTimer::timeout);
        co_return 1;
    };
    EXPECT_THROW(runTask(hangs(), 50ms), std::runtime_error);

    // The unreachable co_return makes this lambda a coroutine. Without it the exception would
    // leave the call to throws() itself, before runTask had a task to run.
    auto throws = []() -> QCoro::Task<> { throw std::logic_error("broken"); co_return; };
    EXPECT_THROW(runTask(throws()), std::logic_error);
}

}  // namespace detail_harness_test
