// A bounded soak: the cloud drops the connection 100 times while requests are in flight. Every
// request ends, in its reply or in a clear connection error; none is left waiting.

#include "services/ws/connection_error.h"
#include "socket_world.h"

namespace soak_test {

using namespace socket_world;
using S = WSReconnectStatus;

class SocketSoak : public SocketWorld {};

TEST_F(SocketSoak, HundredDropsWithRequestsInFlight) {
    // Odd requests are never answered, so they are in flight when the connection goes.
    cloud_.userSocket().setModuleResponder([](const Json& envelope) -> std::optional<Json> {
        if (envelope["header"]["seq"].get<qint64>() % 2 == 0) return Json::object({{"result", Json::object()}});
        return std::nullopt;
    });
    WebsocketAuto& socket = cloudSocket();
    std::vector<Started<Json>> requests;
    const Json request = Json::object({{"method", "sw.get"}, {"params", Json::object()}});
    for (int round = 0; round < 100; ++round) {
        ASSERT_TRUE(waitStatus(socket, S::connected)) << "round " << round;
        for (int i = 0; i < 3; ++i) requests.emplace_back(socket.send(request, QStringLiteral("AB12"), true, i == 2 ? 0 : 10000));
        const qsizetype sent = qsizetype(requests.size());
        ASSERT_TRUE(waitUntil([&] { return cloud_.userSocket().envelopes().size() == sent; })) << "round " << round;
        cloud_.userSocket().dropAll();
        ASSERT_TRUE(waitStatus(socket, S::disconnected)) << "round " << round;
        clock_.advance(5300ms);  // a connect in between resets the delay to 5 s (plus jitter)
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(requests.begin(), requests.end(), [](const auto& started) { return started.done(); });
    }));
    int replies = 0;
    for (auto& started : requests) {
        if (!started.failed()) {
            ++replies;
            continue;
        }
        const QString kind = connectionErrorKind(started.error());
        EXPECT_TRUE(kind == QLatin1String("socket") || kind == QLatin1String("websocket")) << kind.toStdString();
    }
    EXPECT_GE(replies, 1);
    EXPECT_LE(replies, 200);  // odd requests can only fail
    EXPECT_TRUE(waitStatus(socket, S::connected));
    EXPECT_EQ(cloud_.userSocket().upgrades().size(), 101);
}

}  // namespace soak_test
