// Error texts, the phone display form, the device identifier, signal percentages, grouping and
// replacing list items.

#include "l10n/app_localizations.h"
#include "platform/errors.h"
#include "platform/json.h"
#include "run_task.h"
#include "services/cloud_http_client.h"
#include "utils/iterables.h"
#include "utils/my_custom_list.h"
#include "utils/signal_percent.h"
#include "utils/utils.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSysInfo>

#include <nlohmann/json.hpp>

namespace detail_utils_test {

// Checks the shared helpers against tables of inputs and literal results: error texts, phone
// numbers, device ids, signal percentages and list operations. For the error texts, a Reply goes
// through cloudFailure, which packs it into the exception that Utils::generateErrorMessage turns
// into a text. The text tests also depend on the installed app language, which outlives a single
// test, so their fixture puts English back after each one.
struct Reply {
    int status = 0;
    const char* body = nullptr;  // the reply's bytes; decoded as the client does (JSON, else a text)
};

// Without a reply the error carries no response at all, which differs from a reply with status 0
// and no body. A body that parseJson refuses is kept as a plain string, so "<html>Bad
// gateway</html>" arrives as text data and not as a map.
std::exception_ptr cloudFailure(std::optional<Reply> reply) {
    std::optional<HttpResponse> response;
    if (reply) {
        response.emplace();
        response->status = reply->status;
        if (reply->body) {
            response->bytes = QByteArray(reply->body);
            try {
                response->data = parseJson(response->bytes);
            } catch (const FormatError&) {
                response->data = std::string(reply->body);
            }
        }
    }
    // This message must stay equal to "own" in ErrorMessages, which expects it whenever the body
    // gives no usable text.
    return std::make_exception_ptr(HttpError(HttpErrorKind::badResponse, "the server answered 4xx", std::make_shared<HttpRequest>(),
                                             std::move(response)));
}

class UtilsTexts : public testing::Test {
protected:
    // ErrorMessages installs no language itself, yet expects the English "Connection error". It
    // would depend on test order if a test could leave Persian or Arabic installed.
    void TearDown() override { installAppLanguage(QStringLiteral("en")); }
};

TEST_F(UtilsTexts, ErrorMessages) {
    struct Case {
        const char* what;
        std::optional<Reply> reply;
        QString expected;
    };
    const QString own = QStringLiteral("the server answered 4xx");
    // The status is shown only when there is no body: 502 alone gives " 502", leading space
    // included, while 500 with {"detail":"x"} gives the error's own text. Status 0 without a body
    // counts as no connection.
    const Case cases[] = {
        {"no response", std::nullopt, "Connection error"},
        {"a status without a body", Reply{502}, " 502"},
        {"no status, no body", Reply{0}, "Connection error"},
        {"message only", Reply{400, R"({"message":"Code expired"})"}, "Code expired"},
        {"errorFa first, also in English", Reply{400, R"({"message":"Wrong code","errorFa":"کد اشتباه است"})"}, "کد اشتباه است"},
        {"a null errorFa is passed over", Reply{400, R"({"errorFa":null,"error":"auth.wrong_code"})"}, "auth.wrong_code"},
        {"none of the three keys: the own text, not the status", Reply{500, R"({"detail":"x"})"}, own},
        {"a value that is not a text", Reply{400, R"({"message":{"code":7}})"}, own},
        {"an empty text", Reply{400, R"({"message":""})"}, own},
        {"a body that is not a map", Reply{502, "<html>Bad gateway</html>"}, own},
        {"a list body", Reply{400, R"(["message"])"}, own},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::generateErrorMessage(cloudFailure(c.reply)), c.expected) << c.what;
    }
    // Exceptions that are not HTTP errors show their own message unchanged.
    EXPECT_EQ(Utils::generateErrorMessage(std::make_exception_ptr(AppError("Disk full"))), "Disk full");
    EXPECT_EQ(Utils::generateErrorMessage(std::make_exception_ptr(std::runtime_error("boom"))), "boom");
}

TEST_F(UtilsTexts, ConnectionErrorInEachLanguage) {
    const std::pair<const char*, const char*> languages[] = {
        {"en", "Connection error"}, {"fa", "خطای اتصال"}, {"de", "Verbindungsfehler"}, {"ar", "خطأ في الاتصال"}};
    for (const auto& [language, text] : languages) {
        installAppLanguage(QString::fromLatin1(language));
        EXPECT_EQ(Utils::generateErrorMessage(cloudFailure(std::nullopt)), QString::fromUtf8(text)) << language;
    }
}

TEST_F(UtilsTexts, PhoneDisplayForm) {
    struct Case {
        const char* language;
        const char* phone;
        const char* expected;
    };
    // Leading zeros go even behind a plus, but one digit always remains: "+0098 912" becomes
    // "+98912" and "000" becomes "0". Persian then swaps in its own digits. The 24-digit case
    // would overflow if the number went through an integer, as 64 bits hold at most 20 digits.
    const Case cases[] = {
        {"en", "", ""},
        {"en", "   ", ""},
        {"en", " +98 (912) 123-4567 ", "+989121234567"},
        {"en", "09121234567", "9121234567"},
        {"en", "+0098 912", "+98912"},
        {"en", "000", "0"},
        {"en", "  ۰۹۱۲۱۲۳۴۵۶۷  ", "۰۹۱۲۱۲۳۴۵۶۷"},  // no ASCII digits: trimmed, otherwise as it was
        {"en", "+ab", "+ab"},
        {"fa", "+98 912 123 4567", "+۹۸۹۱۲۱۲۳۴۵۶۷"},
        {"fa", "0912", "۹۱۲"},
        {"de", "+49 30 1234567", "+49301234567"},
        // Longer than a 64-bit number: still written whole.
        {"en", "123456789012345678901234", "123456789012345678901234"},
    };
    for (const Case& c : cases) {
        installAppLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(Utils::formatPhoneNumber(QString::fromUtf8(c.phone)), QString::fromUtf8(c.expected)) << c.language << " " << c.phone;
    }
}

// Computes the expected id independently of Utils. The prefix is hashed ahead of the source, as if
// both were one string, so changing either the prefix or the leading "w" changes the id of every
// installation.
QString hashed(const QString& source) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView("ivra-desktop/device-id/v1:"));
    hash.addData(source.toUtf8());
    return QLatin1Char('w') + QString::fromLatin1(hash.result().toHex());
}

TEST(UtilsDeviceId, AnAppSpecificHashOfTheMachineIdNeverTheIdItself) {
    // The trimmed machine id wins, the trimmed host name stands in when it is blank, and with both
    // blank the result is a fixed word, not a hash.
    EXPECT_EQ(Utils::deviceIdFrom(QStringLiteral(" 3f2a9c "), QStringLiteral("office-pc")), hashed(QStringLiteral("3f2a9c")));
    EXPECT_EQ(Utils::deviceIdFrom(QStringLiteral("  "), QStringLiteral(" office-pc ")), hashed(QStringLiteral("office-pc")));
    EXPECT_EQ(Utils::deviceIdFrom({}, QStringLiteral("   ")), "wunknown");
    // A plain SHA-256 of the id (what another program might send) is not ours.
    EXPECT_NE(Utils::deviceIdFrom(QStringLiteral("3f2a9c"), {}).mid(1),
              QString::fromLatin1(QCryptographicHash::hash("3f2a9c", QCryptographicHash::Sha256).toHex()));

    const QString machine = QString::fromUtf8(QSysInfo::machineUniqueId()).trimmed();
    const QString id = runTask(Utils::deviceId());
    EXPECT_EQ(id, Utils::deviceIdFrom(machine, QSysInfo::machineHostName()));
    EXPECT_EQ(id, runTask(Utils::deviceId()));  // stable
    // Every string contains the empty string, so the check would fail on a machine that reports no
    // id.
    if (!machine.isEmpty()) {
        EXPECT_FALSE(id.contains(machine));
    }
    // One "w" and the 64 hex digits of a 32-byte SHA-256.
    EXPECT_EQ(id.size(), 65);
}

TEST(UtilsSignal, Percentages) {
    // Level 15 is full, and results are rounded: 7 * 100 / 15 = 46.7 gives 47. Levels outside 0 to
    // 15 are clamped.
    const std::pair<int, int> cellular[] = {{0, 0}, {1, 7}, {7, 47}, {8, 53}, {15, 100}, {-3, 0}, {16, 100}, {99, 100}};
    for (const auto& [level, percent] : cellular) EXPECT_EQ(cellularPercent(level), percent) << "cellular " << level;
    // The scale runs from -90 to -30 dBm, so -75 is 15 of 60 steps, or 25 percent. Exactly 0 gives
    // 0 percent, although its neighbours -1 and 5 give 100.
    const std::pair<int, int> wifi[] = {{0, 0}, {-95, 0}, {-90, 0}, {-89, 2}, {-75, 25}, {-60, 50}, {-45, 75},
                                        {-30, 100}, {-20, 100}, {-1, 100}, {5, 100}};
    for (const auto& [dbm, percent] : wifi) EXPECT_EQ(wifiPercent(dbm), percent) << "wifi " << dbm;
}

struct Item {
    QString room;
    int id;
    // QList's comparison in the checks below needs this operator.
    bool operator==(const Item&) const = default;
};

TEST(UtilsLists, GroupByKeepsFirstMetKeyOrderAndSequenceOrder) {
    // The rooms are interleaved and not alphabetical, so a map sorted by key would put "attic"
    // first and fail.
    const QList<Item> items = {{"garden", 1}, {"kitchen", 2}, {"garden", 3}, {"attic", 4}, {"kitchen", 5}};
    const auto grouped = Iterables::groupBy(items, [](const Item& item) { return item.room; });
    EXPECT_EQ(grouped.keys(), QStringList({"garden", "kitchen", "attic"}));
    EXPECT_EQ(grouped.value("garden"), QList<Item>({{"garden", 1}, {"garden", 3}}));
    EXPECT_EQ(grouped.value("kitchen"), QList<Item>({{"kitchen", 2}, {"kitchen", 5}}));
    EXPECT_EQ(grouped.value("attic"), QList<Item>({{"attic", 4}}));
    EXPECT_TRUE(grouped.value("cellar").isEmpty());
    QStringList walked;
    for (const auto& [key, group] : grouped) walked << QStringLiteral("%1:%2").arg(key).arg(group.size());
    EXPECT_EQ(walked, QStringList({"garden:2", "kitchen:2", "attic:1"}));

    const auto none = Iterables::groupBy(QList<Item>(), [](const Item& item) { return item.id; });
    EXPECT_TRUE(none.isEmpty());
    const std::vector<int> numbers = {5, 2, 8, 1};
    EXPECT_EQ(Iterables::groupBy(numbers, [](int n) { return n % 2 == 0; }).keys(), QList<bool>({false, true}));
}

TEST(UtilsLists, UpsertReplacesTheFirstMatchOrAppends) {
    QList<Item> items = {{"garden", 1}, {"kitchen", 1}, {"attic", 2}};
    // The id is captured by value because the returned predicate outlives the call that made it.
    const auto idIs = [](int id) { return [id](const Item& item) { return item.id == id; }; };
    // Two items have id 1; only "garden" is replaced, in its place, and "kitchen" stays.
    MyCustomList::upsert(items, idIs(1), Item{"porch", 1});
    EXPECT_EQ(items, QList<Item>({{"porch", 1}, {"kitchen", 1}, {"attic", 2}}));
    MyCustomList::upsert(items, idIs(9), Item{"cellar", 9});
    EXPECT_EQ(items, QList<Item>({{"porch", 1}, {"kitchen", 1}, {"attic", 2}, {"cellar", 9}}));
    QList<Item> empty;
    MyCustomList::upsert(empty, idIs(1), Item{"porch", 1});
    EXPECT_EQ(empty.size(), 1);
}

}  // namespace detail_utils_test
