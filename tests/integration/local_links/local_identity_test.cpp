// How a module names itself on a fresh local socket: which pushes name a module (and which do not),
// the probe reply and its rewrite as a configuration push, and the local socket's authentication
// refusal told from other failures, pinned against a FakeModule's real 401.

#include "fake_module.h"
#include "fake_clock.h"
#include "services/ws/connection_error.h"
#include "services/ws/local_auth_errors.h"
#include "services/ws/local_identity.h"
#include "services/ws/websocket_auto.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <nlohmann/json.hpp>

namespace detail_local_identity_test {

using namespace std::chrono_literals;

// Gives std::string values that compare directly with the literals in the tables. A nullopt stays
// nullopt, so a packet that names no module is not confused with one that gives an empty name.
std::optional<std::string> text(const std::optional<QString>& value) {
    if (!value) return std::nullopt;
    return value->toStdString();
}

TEST(LocalIdentity, PushesNameTheirModuleOnlyInTheirOwnForms) {
    struct Row {
        const char* packet;  // JSON, or a bare text
        std::optional<std::string> mid;
    };
    // The rows without a header show the fallbacks: S2 comes from src because params has no mid,
    // M3 from the outer mid because there is no src, and M4 likewise because a src of blanks
    // counts as missing. NotifyData names a module only when its t is "state" or "config". H4
    // shows that an envelope's header wins over flat fields in the same packet.
    const Row rows[] = {
        {R"({"method":"NotifyStatus","src":"ivra-A1","params":{"mid":" A1 ","s":1}})", "A1"},
        {R"({"method":"NotifyStatus","src":"S2","params":{"s":1}})", "S2"},
        {R"({"method":"NotifyConfig","mid":"M3","params":[]})", "M3"},
        {R"({"method":"NotifyConfig","src":"  ","mid":"M4"})", "M4"},
        {R"({"method":"NotifyData","src":"D5","params":{"t":"state"}})", "D5"},
        {R"({"method":"NotifyData","src":"D6","params":{"t":"config"}})", "D6"},
        {R"({"method":"NotifyData","src":"D7","params":{"t":"iftts"}})", std::nullopt},
        {R"({"method":"NotifyData","src":"D8"})", std::nullopt},
        {R"({"method":"NotifyEvent","src":"E9","params":{"mid":"E9"}})", std::nullopt},
        {R"({"id":-1,"src":"P1","params":{"mid":"P1"}})", std::nullopt},
        {R"({"method":"NotifyStatus","params":{"mid":42}})", "42"},
        {R"({"method":"NotifyStatus","params":{"mid":""}})", std::nullopt},
        // The enveloped form: the header's source first, then the payload's module.
        {R"({"header":{"src":"H1"},"payload":{"params":{"t":"state","mid":"X"}}})", "H1"},
        {R"({"header":{},"payload":{"params":{"t":"config","mid":"H2"}}})", "H2"},
        {R"({"header":{"src":"H3"},"payload":{"params":{"t":"iftts"}}})", std::nullopt},
        {R"({"header":{"src":"H4"},"payload":{"params":{"t":"state"}},"method":"NotifyStatus","src":"F4"})", "H4"},
        {"not json", std::nullopt},
        {"[1,2]", std::nullopt},
        {"\"NotifyStatus\"", std::nullopt},
    };
    for (const Row& row : rows) {
        // Json(const char*) builds a JSON string and does not parse it, so the function has to
        // decode the packet itself. Broken text, an array and a bare string must then give nullopt
        // and not throw.
        EXPECT_EQ(text(localDeviceMidFromIdentityPacket(Json(row.packet))), row.mid) << row.packet;
    }
    // A decoded map reads the same as its text.
    EXPECT_EQ(text(localDeviceMidFromIdentityPacket(parseJson(R"({"method":"NotifyStatus","src":"A1"})"))), "A1");
}

TEST(LocalIdentity, TheProbeReplyNamesItsSourceAndBecomesAConfigurationPush) {
    const Json reply(R"({"id":-3,"src":"AB12","params":{"type":20}})");
    EXPECT_EQ(text(localDeviceMidFromIdentityProbeResponse(reply, -3)), "AB12");
    // The reply counts only under the id that was asked: -3 does not answer probe -2, and without
    // an expected id no reply matches.
    EXPECT_EQ(localDeviceMidFromIdentityProbeResponse(reply, -2), std::nullopt);
    EXPECT_EQ(localDeviceMidFromIdentityProbeResponse(reply, std::nullopt), std::nullopt);
    EXPECT_EQ(localDeviceMidFromIdentityProbeResponse(Json(R"({"id":-3,"src":" "})"), -3), std::nullopt);

    // Compared as text, so the key order is pinned too. The source AB12 is added to params as
    // "mid", after the "type" that was already there.
    EXPECT_EQ(text(localIdentityProbeConfigNotification(reply, -3)),
              R"({"method":"NotifyConfig","src":"AB12","id":-3,"params":{"type":20,"mid":"AB12"}})");
    // A "mid" the module sent stays as it is.
    EXPECT_EQ(text(localIdentityProbeConfigNotification(Json(R"({"id":-1,"src":"A","params":{"mid":"ivra-A"}})"), -1)),
              R"({"method":"NotifyConfig","src":"A","id":-1,"params":{"mid":"ivra-A"}})");
    // Not the probe's reply, no configuration, or no source: nothing to route as configuration.
    EXPECT_EQ(localIdentityProbeConfigNotification(reply, -1), std::nullopt);
    // An array is no configuration even when id and source fit, so there is no object to add the
    // "mid" to.
    EXPECT_EQ(localIdentityProbeConfigNotification(Json(R"({"id":-3,"src":"AB12","params":[]})"), -3), std::nullopt);
    EXPECT_EQ(localIdentityProbeConfigNotification(Json(R"({"id":-3,"params":{}})"), -3), std::nullopt);

    EXPECT_EQ(localIdentityProbeText(-1), QStringLiteral(R"({"method":"config.get","id":-1})"));
}

TEST(LocalAuthErrors, OnlyTheHandshakeRefusalWith401Or403Counts) {
    struct Row {
        const char* text;
        bool auth;
    };
    // The whole text has to match, from first word to last: words before or after the refusal rule
    // it out, and 4010 is not read as 401. A 401 inside a port or a host address does not count
    // either.
    const Row rows[] = {
        {"QWebSocketPrivate::processHandshake: Unhandled http status code: 401 (Unauthorized).", true},
        {"QWebSocketPrivate::processHandshake: Unhandled http status code: 403 (Forbidden).", true},
        {"QWebSocketPrivate::processHandshake: Unhandled http status code: 404 (Not Found).", false},
        {"QWebSocketPrivate::processHandshake: Unhandled http status code: 4010 (Unauthorized).", false},
        {"Connection refused to 127.0.0.1:4011", false},
        {"Host 10.0.0.401 unauthorized", false},
        {"WebSocket closed: forbidden", false},
        {"proxy: QWebSocketPrivate::processHandshake: Unhandled http status code: 401 (Unauthorized).", false},
        {"QWebSocketPrivate::processHandshake: Unhandled http status code: 401 (Unauthorized). and more", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(isLocalWebSocketAuthErrorText(QString::fromUtf8(row.text)), row.auth) << row.text;
        // The same text is also wrapped in an error of kind http, so the check on the text and the
        // check on the exception must agree for each row.
        const auto error = std::make_exception_ptr(ConnectionError(ConnectionErrorKind::http, row.text));
        EXPECT_EQ(isLocalWebSocketAuthError(error), row.auth) << row.text;
    }
    // Only a refusal of the upgrade counts, never a socket or protocol error with the same words.
    const char* refusal = rows[0].text;
    EXPECT_FALSE(isLocalWebSocketAuthError(std::make_exception_ptr(ConnectionError(ConnectionErrorKind::socket, refusal))));
    EXPECT_FALSE(isLocalWebSocketAuthError(std::make_exception_ptr(AppError(refusal))));
    // A null exception pointer has to be answered before any rethrow, since std::rethrow_exception
    // on null is undefined behaviour.
    EXPECT_FALSE(isLocalWebSocketAuthError(nullptr));
}

// The first error a local socket to `url` reports.
std::exception_ptr firstError(const QUrl& url) {
    // Declared before the socket because the error callback writes to it by reference, so it
    // outlives the socket.
    std::exception_ptr first;
    WebsocketAuto socket(url, 5s, ConnectionRoute::localWs, std::nullopt, [](const WebsocketAuto::Message&) {},
                         [&](std::exception_ptr error) {
                             // Later errors are ignored, so the result belongs to the first
                             // failure even if the socket reports more before it is disposed.
                             if (!first) first = error;
                         },
                         [](WSReconnectStatus) {}, 15s, true);
    waitUntil([&] { return first != nullptr; });
    socket.dispose();
    return first;
}

// Ties the fixed texts of the table above to what a real handshake reports: if Qt worded its
// refusal differently, the table would still pass and this test would fail.
TEST(LocalAuthErrors, AFakeModulesRefusalIsRecognisedAndOtherRefusalsAreNot) {
    FakeClock clock;
    ScopedClock scoped(clock);
    FakeModule module(QStringLiteral("AB12"));
    module.local().setPassword(QStringLiteral("secret"));
    module.start(QStringLiteral("127.0.0.3"));
    const QUrl url(QStringLiteral("ws://127.0.0.3/ws?lt=wrong"));

    const std::exception_ptr refused = firstError(url);
    ASSERT_TRUE(refused);
    // The kind and the module's count of refusals show that the error came from an HTTP answer of
    // the module, not from a connection that was never made.
    EXPECT_EQ(connectionErrorKind(refused), QStringLiteral("http"));
    EXPECT_TRUE(isLocalWebSocketAuthError(refused));
    EXPECT_EQ(module.socket().refused(), 1);

    // Still a refused upgrade, but with a status that says nothing about credentials, so it must
    // not be taken for a wrong token.
    module.socket().refuseUpgrades(503);
    EXPECT_FALSE(isLocalWebSocketAuthError(firstError(url)));
    module.socket().refuseUpgrades(std::nullopt);
    module.local().setPassword(std::nullopt);
    // Here no HTTP answer exists at all, so the failure carries no status to recognise.
    EXPECT_FALSE(isLocalWebSocketAuthError(firstError(QUrl(QStringLiteral("ws://127.0.0.4/ws")))));  // nobody there
}

}  // namespace detail_local_identity_test
