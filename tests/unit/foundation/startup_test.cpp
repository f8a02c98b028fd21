// What start-up shows and reads: support codes, error details, the cloud base address, list reading.

#include "globals.h"
#include "legal_urls.h"
#include "platform/preference_store.h"
#include "run_task.h"
#include "startup.h"
#include "test_world.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace detail_startup_test {

using namespace std::chrono_literals;

TEST(StartupSupportCode, IsTheStageInCapitalsWithDashes) {
    EXPECT_EQ(startupSupportCode(QStringLiteral("local-database")), "STARTUP-LOCAL-DATABASE");
    EXPECT_EQ(startupSupportCode(QStringLiteral("  app prefs ")), "STARTUP-APP-PREFS");
    EXPECT_EQ(startupSupportCode(QStringLiteral("--Sync__now!")), "STARTUP-SYNC-NOW");
    EXPECT_EQ(startupSupportCode(QStringLiteral(" ?! . ")), "STARTUP-UNKNOWN");
    EXPECT_EQ(startupSupportCode(QString()), "STARTUP-UNKNOWN");
}

TEST(StartupErrorDetails, AreTheFirstLineRedactedAndBounded) {
    const QString type = QStringLiteral("StorageError");
    EXPECT_EQ(startupErrorDetails(QStringLiteral("  first line \nsecond line"), type), "first line");
    EXPECT_EQ(startupErrorDetails(QStringLiteral("first\rsecond"), type), "first");
    EXPECT_EQ(startupErrorDetails(QStringLiteral("\nonly the second line"), type), "StorageError");
    EXPECT_EQ(startupErrorDetails(QString(240, QLatin1Char('x')), type), QString(240, QLatin1Char('x')));
    EXPECT_EQ(startupErrorDetails(QString(241, QLatin1Char('x')), type), QString(240, QLatin1Char('x')) + QChar(0x2026));
    EXPECT_EQ(startupErrorDetails(QStringLiteral("login failed: password=hunter2, Authorization: Bearer abc123"), type),
              "login failed: password=<REDACTED>, Authorization: Bearer <REDACTED>");
    // A secret across the cut is redacted whole before the cut.
    const QString longLine = QString(230, QLatin1Char('x')) + QStringLiteral(" token=abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(startupErrorDetails(longLine, type), (QString(230, QLatin1Char('x')) + QStringLiteral(" token=<RE")) + QChar(0x2026));

    EXPECT_EQ(startupErrorDetails(std::make_exception_ptr(TimeoutError("AppLockService timed out"))), "AppLockService timed out");
    EXPECT_EQ(startupErrorDetails(std::make_exception_ptr(TimeoutError(""))), "TimeoutError");
}

class ServerUrlTest : public testing::Test {
protected:
    void SetUp() override { PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder())); }
    void TearDown() override { PreferenceStore::install(nullptr); }

    void store(Json value) {
        PreferenceContainer* dev = runTask(PreferenceStore::I().open(QStringLiteral("dev")), 1s);
        runTask(dev->write(QStringLiteral("state.server_url"), std::move(value)), 1s);
    }
};

TEST_F(ServerUrlTest, IsTheStoredAddressWhenItIsSafeElseTheBuiltInOne) {
    const QString builtIn = server_url();  // "dev" is not open yet
    EXPECT_TRUE(builtIn.startsWith(QStringLiteral("https://"))) << builtIn.toStdString();
    struct Case {
        Json stored;
        QString expected;
    };
    const Case cases[] = {
        {Json("https://cloud.example.test/base"), QStringLiteral("https://cloud.example.test/base")},
        {Json("http://127.0.0.1:8443"), QStringLiteral("http://127.0.0.1:8443")},
        {Json("http://localhost:8080"), QStringLiteral("http://localhost:8080")},
        {Json("http://[::1]:9000"), QStringLiteral("http://[::1]:9000")},
        {Json(""), builtIn},
        {Json(nullptr), builtIn},
        {Json(42), builtIn},
        {Json("http://cloud.example.test"), builtIn},
        {Json("http://192.168.1.10"), builtIn},
        {Json("ftp://cloud.example.test"), builtIn},
        {Json("https://"), builtIn},
        {Json("https://user:pw@cloud.example.test"), builtIn},
        {Json("cloud.example.test"), builtIn},
    };
    for (const Case& row : cases) {
        store(row.stored);
        EXPECT_EQ(server_url(), row.expected) << printJson(row.stored).toStdString();
    }
    bool warned = false;
    for (const LogM& entry : LogA::getLogs()) warned = warned || entry.msg.contains(QStringLiteral("ftp://cloud.example.test"));
    EXPECT_TRUE(warned);
}

TEST(ToList, ReadsAListOrNothing) {
    EXPECT_EQ(tolist<int>(std::optional<Json>()), std::nullopt);
    EXPECT_EQ(tolist<int>(std::optional<Json>(Json(nullptr))), std::nullopt);
    EXPECT_EQ(tolist<int>(std::optional<Json>(Json::array())), QList<int>());
    EXPECT_EQ(tolist<int>(std::optional<Json>(parseJson("[1, 2]"))), QList<int>({1, 2}));
    EXPECT_THROW(tolist<int>(std::optional<Json>(Json("1, 2"))), FormatError);
    EXPECT_THROW(tolist<int>(std::optional<Json>(parseJson("[1, \"2\"]"))), FormatError);
    EXPECT_THROW(tolist<int>(std::optional<Json>(parseJson("[1.5]"))), FormatError);

    const auto names = tolist<QString>(std::optional<Json>(parseJson(R"([{"n": "a"}, {"n": "b"}])")),
                                       [](const Json& item) { return QString::fromStdString(item["n"].get<std::string>()); });
    EXPECT_EQ(names, QStringList({"a", "b"}));
    EXPECT_THROW(tolist<QString>(std::optional<Json>(parseJson(R"([{"n": "a"}, 3])")),
                                 [](const Json&) { return QString(); }),
                 FormatError);
}

TEST(LegalUrls, ArePagesOfTheWebHost) {
    EXPECT_EQ(LegalUrls::privacy().scheme(), "https");
    EXPECT_EQ(LegalUrls::privacy().path(), "/privacy");
    EXPECT_EQ(LegalUrls::terms().path(), "/terms");
    EXPECT_EQ(LegalUrls::privacyChoices().path(), "/privacy-choices");
    EXPECT_EQ(LegalUrls::terms().host(), LegalUrls::privacy().host());
}

}  // namespace detail_startup_test
