// Whole-text patterns: a text that must match as a whole is refused with a line feed after it (a
// pattern ending in "$" would take "…\n"). The readers that reach such a pattern are tried with a
// good text, and with the same text and a line feed; then every pattern of the app's sources that
// starts at the beginning of the text is read and must end with \z.

#include "models/inbox_destination.h"
#include "models/legacy_controller_forms.h"
#include "platform/instant.h"
#include "platform/json.h"
#include "services/country_detector_service.h"
#include "views/device_details/sensor_number_text.h"
#include "views/ir/ir_remote_layout.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <functional>

#include <nlohmann/json.hpp>

namespace detail_whole_text_patterns_test {

struct Reader {
    const char* what;
    const char* good;
    std::function<bool(const QString&)> accepts;
};

TEST(WholeTextPatterns, ALineFeedAfterAGoodTextIsRefused) {
    const QList<Reader> readers = {
        {"IR AC role", "cool:24", [](const QString& t) { return isIrAcRole(t); }},
        {"ISO time", "2026-03-01T08:00:00Z", [](const QString& t) { return Instant::parseIso(t).has_value(); }},
        {"country code pattern", "DE", [](const QString& t) { return CountryDetectorService::_countryCodePattern().match(t).hasMatch(); }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.what);
        const QString good = QString::fromUtf8(reader.good);
        EXPECT_TRUE(reader.accepts(good));
        EXPECT_FALSE(reader.accepts(good + QLatin1Char('\n')));
        EXPECT_FALSE(reader.accepts(good + QStringLiteral("\r\n")));
    }
    // Readers that trim the text first: a line feed is a blank there, and the text stands.
    EXPECT_EQ(SensorNumberText::parseDecimal(QStringLiteral("21.5\n"), false), 21.5);
    EXPECT_EQ(parseLegacyNumber(QStringLiteral("7\n")), 7.0);
    EXPECT_EQ(CountryDetectorService::_normalizeCountryCode(QStringLiteral("de\n")), QStringLiteral("DE"));
    EXPECT_TRUE(InboxDestination::fromMap(Json::object({{"kind", "support_ticket"}, {"ticketId", "123e4567-e89b-42d3-a456-426614174000\n"}})));
}

// Every pattern literal of the app's sources anchored at both ends must end with \z: "$" also
// matches before a final line feed.
TEST(WholeTextPatterns, EveryAnchoredPatternEndsWithZ) {
    static const QRegularExpression literal(QStringLiteral(R"re(QRegularExpression\s+\w+\s*\(\s*QStringLiteral\(\s*((?:R"\((?:.|\n)*?\)"\s*)+|(?:"(?:[^"\\]|\\.)*"\s*)+)\))re"));
    QStringList checked;
    QStringList wrong;
    QDirIterator files(QStringLiteral(IVRA_APP_SOURCES), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (QRegularExpressionMatchIterator it = literal.globalMatch(text); it.hasNext();) {
            const QString pattern = it.next().captured(1).trimmed();
            const bool raw = pattern.startsWith(QLatin1String("R\"("));
            if (!pattern.startsWith(raw ? QLatin1String("R\"(^") : QLatin1String("\"^"))) continue;
            // A pattern anchored at its start only ("^Sensor_") looks for a prefix; one anchored at
            // both ends must match the whole text.
            const QString zEnd = raw ? QStringLiteral("\\z)\"") : QStringLiteral("\\\\z\"");
            const QString dollarEnd = raw ? QStringLiteral("$)\"") : QStringLiteral("$\"");
            const bool whole = pattern.endsWith(zEnd);
            const bool dollar = pattern.endsWith(dollarEnd);
            if (!whole && !dollar) continue;
            const QString name = path.mid(path.indexOf(QLatin1String("/app/")) + 1);
            checked.append(name);
            if (dollar) wrong.append(name + QStringLiteral(": ") + pattern.right(24));
        }
    }
    EXPECT_GE(checked.size(), 20);
    // The places the hardening review named, each read here (a pattern written in another form would
    // slip past this check).
    for (const char* named : {"app/platform/preference_store.cpp", "app/services/app_update_policy_service.cpp",
                              "app/services/push_diagnostics.cpp", "app/services/account_setup_diagnostics.cpp",
                              "app/services/country_detector_service.cpp", "app/services/account_setup_controller.cpp",
                              "app/services/rpc_remote_service.cpp", "app/services/local_rpc_client.cpp",
                              "app/models/legacy_controller_forms.cpp", "app/views/ir/ir_remote_layout.cpp"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(named))) << named;
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

}  // namespace detail_whole_text_patterns_test
