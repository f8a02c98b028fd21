// The cloud interceptor: which addresses are the cloud, the bearer header it builds, and calls bound
// to a login session that is no longer current.

#include "account_world.h"

namespace detail_interceptor_test {

using namespace account_world;

TEST(CloudOrigin, ComparesSchemeHostPortAndBasePath) {
    struct Case {
        const char* url;
        const char* base;
        bool cloud;
    };
    const Case cases[] = {
        {"https://cloud.example.test/auth/req_sms_code", "https://cloud.example.test", true},
        {"https://CLOUD.example.test:443/api/v1/rpc", "https://cloud.example.test", true},
        {"https://cloud.example.test.evil.test/api/v1/rpc", "https://cloud.example.test", false},
        {"https://cloud.example.test:8443/api/v1/rpc", "https://cloud.example.test", false},
        {"http://cloud.example.test/api/v1/rpc", "https://cloud.example.test", false},
        {"https://cloud.example.test@evil.test/api", "https://cloud.example.test", false},
        {"https://cloud.example.test/v1/rpc", "https://cloud.example.test/v1", true},
        {"https://cloud.example.test/v1", "https://cloud.example.test/v1/", true},
        {"https://cloud.example.test/v10/rpc", "https://cloud.example.test/v1", false},
        {"http://192.168.1.20/api/rpc", "https://cloud.example.test", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isCloudOrigin(QUrl(QString::fromLatin1(c.url)), QUrl(QString::fromLatin1(c.base))), c.cloud) << c.url;
}

class InterceptorTest : public AccountWorld {
protected:
    // The Authorization header the cloud received for a profile call made with `token` signed in.
    std::optional<QByteArray> sentAuthorization(const std::optional<QString>& token, QByteArray callerHeader = {}) {
        if (token) {
            runTask(SecureStorage::write(QStringLiteral("user"),
                                         QString::fromUtf8(printJson(Json::object({{"_id", "u-1"}, {"token", *token}})))),
                    20s);
        } else {
            runTask(SecureStorage::remove(QStringLiteral("user")), 20s);
        }
        restart();
        HttpRequest request;
        request.target = cloud_.baseUrl().toString() + QStringLiteral("/user/me");
        if (!callerHeader.isEmpty()) request.headers.insert(QByteArrayLiteral("authorization"), callerHeader);
        try {
            runTask(CloudHttpClient::I().fetch(std::move(request)), 10s);
        } catch (const HttpError&) {
            // 401 for tokens the fake does not know: only the header matters here.
        }
        const auto& headers = cloud_.auth().received().last().headers;
        if (!headers.contains("authorization")) return std::nullopt;
        return headers.value("authorization");
    }
};

TEST_F(InterceptorTest, BuildsTheBearerHeaderFromTheSignedInToken) {
    EXPECT_EQ(sentAuthorization(QStringLiteral(" abc ")), QByteArray("Bearer abc"));
    EXPECT_EQ(sentAuthorization(QStringLiteral("BeArEr xyz")), QByteArray("BeArEr xyz"));
    // Signed out: a header the caller set is removed.
    EXPECT_EQ(sentAuthorization(std::nullopt, "Bearer planted"), std::nullopt);
}

TEST_F(InterceptorTest, ACallForAnEndedSessionIsRefusedBeforeItIsSent) {
    runTask(Auth::I().signinWithSmsCode(kPhone, 123456), 10s);
    const auto first = Auth::I().currentUser();
    // A call of the current session goes out.
    runTask(RPC_Remote_Service::I().accountSetupStatus(QStringLiteral("M-1"), QStringLiteral("CLAIMCODE1"), first), 10s);
    const qsizetype sent = cloud_.rpc().received().size();

    // The same account signs in again: a new session, so the old one's calls are refused.
    runTask(Auth::I().signinWithSmsCode(kPhone, 123456), 10s);
    ASSERT_NE(Auth::I().currentUser(), first);
    try {
        runTask(RPC_Remote_Service::I().accountSetupStatus(QStringLiteral("M-1"), QStringLiteral("CLAIMCODE1"), first), 10s);
        ADD_FAILURE() << "a call of an ended session was sent";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind, HttpErrorKind::cancel);
        EXPECT_STREQ(error.what(), "Account session changed");
    }
    runTask(Auth::I().signOut(), 10s);
    EXPECT_THROW(runTask(RPC_Remote_Service::I().accountSetupStatus(QStringLiteral("M-1"), QStringLiteral("CLAIMCODE1"), first),
                         10s),
                 HttpError);
    EXPECT_EQ(cloud_.rpc().received().size(), sent);
}

}  // namespace detail_interceptor_test
