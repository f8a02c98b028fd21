// The command router's local websocket road: a request goes over the module's verified local socket
// (a FakeModule answering request envelopes) and, when that socket is gone or the module refuses the
// request there, over the cloud socket to FakeCloud.

#include "fake_cloud.h"
#include "local_links_world.h"
#include "services/auth.h"
#include "services/communication_service.h"
#include "services/jrpc.h"
#include "services/user_model.h"
#include "services/ws/websocket_auto.h"

namespace detail_local_socket_road_test {

using namespace local_links_world;

std::string printed(const std::optional<Json>& value) { return value ? printJson(*value).toStdString() : "null"; }

class LocalSocketRoad : public LocalLinksWorld {
protected:
    void SetUp() override {
        LocalLinksWorld::SetUp();
        cloud_.start();
        cloud_.userSocket().setModuleResponder([this](const Json& envelope) -> std::optional<Json> {
            cloudRequests_.append(envelope.value("payload", Json()));
            return Json::object({{"params", Json::object({{"from", "cloud"}})}});
        });
        PreferenceContainer* dev = runTask(PreferenceStore::I().open(QStringLiteral("dev")), 2s);
        runTask(dev->write(QStringLiteral("state.server_url"), Json(cloud_.baseUrl().toString())), 2s);
        UserModel user;
        user.uid = QStringLiteral("u-1");
        user.token = QStringLiteral("tok-local-road");
        runTask(SecureStorage::write(QStringLiteral("user"), user.toJson()), 20s);
        Registry::put(std::make_unique<Auth>());
        runTask(Auth::I().init(), 20s);
        runTask(hub().ensureBackendConnected(), 5s);
        ASSERT_TRUE(waitUntil([&] { return hub().isBackendConnected(); }));
    }

    std::optional<Json> send(const Json& request, const QString& mid) {
        SendOptions options;
        options.mid = mid;
        options.local_method = LocalComMethodSelector::ws;
        options.prompt_connection_errors = false;
        options.prompt_device_errors = false;
        return runTask(CommunicationService::send_v2(request, true, true, QString(), options), 10s);
    }

    // The request envelopes the module took in over its socket.
    static QList<Json> socketRequests(FakeModule& module) {
        QList<Json> requests;
        for (const QString& message : module.socket().received()) {
            const Json parsed = parseJson(message.toUtf8());
            if (parsed.is_object() && parsed.contains("header")) requests.append(parsed);
        }
        return requests;
    }

    FakeCloud cloud_;
    QList<Json> cloudRequests_;
};

TEST_F(LocalSocketRoad, ARequestGoesOverTheVerifiedSocketAndToTheCloudOnceTheSocketIsGone) {
    FakeModule& module = this->module(QStringLiteral("W1"), 81);
    module.rpc().on(QStringLiteral("sw.set"), [](const Json& params) {
        if (params["id"] == 9) return rpcError(5, QStringLiteral("busy"));
        return Json::object({{"params", Json::object({{"id", params["id"]}, {"from", "module"}})}});
    });
    list(QStringLiteral("W1"), 81);
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("W1")));

    // Answered by the module over its socket: the reply's payload, tagged local; no cloud, and over
    // HTTP only the identity question asked before the socket's upgrade.
    EXPECT_EQ(printed(send(JRPC::sw_set(2, 1), QStringLiteral("W1"))),
              R"({"params":{"id":2,"from":"module"},"__vxnTransport":"local"})");
    const QList<Json> overSocket = socketRequests(module);
    ASSERT_EQ(overSocket.size(), 1);
    EXPECT_EQ(overSocket[0]["header"]["type"], "REQ");
    EXPECT_EQ(overSocket[0]["header"]["dst"], "W1");
    EXPECT_EQ(overSocket[0]["payload"]["method"], "sw.set");
    EXPECT_EQ(module.rpc().receivedParams("sw.set").size(), 0);
    EXPECT_EQ(module.rpc().received().size(), module.rpc().receivedParams("config.get").size());
    EXPECT_TRUE(cloudRequests_.isEmpty());

    // The module refuses it on the socket: the cloud is asked instead.
    EXPECT_EQ(printed(send(JRPC::sw_set(9, 1), QStringLiteral("W1"))), R"({"params":{"from":"cloud"},"__vxnTransport":"remote"})");
    EXPECT_EQ(socketRequests(module).size(), 2);
    ASSERT_EQ(cloudRequests_.size(), 1);

    // The module goes off the network: no verified socket is left, and the request takes the cloud
    // without the local actor context.
    vanish(81);
    ASSERT_TRUE(waitUntil([&] { return hub().verifiedLocalWebSocketFor(QStringLiteral("W1")) == nullptr; }));
    EXPECT_EQ(printed(send(JRPC::sw_set(3, 0), QStringLiteral("W1"))), R"({"params":{"from":"cloud"},"__vxnTransport":"remote"})");
    ASSERT_EQ(cloudRequests_.size(), 2);
    EXPECT_EQ(cloudRequests_[1]["method"], "sw.set");
    EXPECT_FALSE(cloudRequests_[1]["params"].contains("_ac"));
}

}  // namespace detail_local_socket_road_test
