// Texts a screen builds in code around a number take the language's digits and its percent sign: the
// device information's uptime, the schedule timeline's day offset and clock, the seasonal-adjust chip
// and state, the schedule card's percent chip, the unread badges of the home and the drawer, and the
// Wi-Fi and cellular percentages.

#include "print_qstring.h"

#include "l10n/app_localizations.h"
#include "l10n/local_number.h"
#include "schedule/schedule_texts.h"
#include "schedule/views/d_edit_seasonal_adjust.h"
#include "schedule/views/schedule_timeline.h"
#include "views/device_details/module_info_text.h"
#include "views/workspace/workspace_shell.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QRegularExpression>

namespace detail_built_texts_digits_test {

class BuiltTextsDigits : public testing::Test {
protected:
    void TearDown() override { language(QStringLiteral("en")); }
    static void language(const QString& code) {
        installAppLanguage(code);
        QLocale::setDefault(QLocale(code));
    }
};

TEST_F(BuiltTextsDigits, NumbersAndPercentsInTheLanguagesDigitsAndSign) {
    ScheduleM seasonal;
    seasonal.zones = QList<ZoneM>{{0, 600, 0, std::nullopt}};
    seasonal.enabledSeasonalAdjust = true;
    seasonal.seasonalAdjust = 80;
    const QChar lri(0x2066), pdi(0x2069);
    const struct {
        const char* language;
        const char* digits;   // 0 to 9 as the language writes them
        const char* percent;  // what follows the number of a percentage
    } cases[] = {{"en", "0123456789", "%"}, {"de", "0123456789", "\u00A0%"}, {"fa", "۰۱۲۳۴۵۶۷۸۹", "٪"}, {"ar", "٠١٢٣٤٥٦٧٨٩", "٪"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        language(QString::fromLatin1(c.language));
        const bool rtl = QString::fromLatin1(c.language) == QLatin1String("fa") || QString::fromLatin1(c.language) == QLatin1String("ar");
        const QString digits = QString::fromUtf8(c.digits);
        const QString sign = QString::fromUtf8(c.percent);
        const auto written = [&](const QString& latin) {
            QString text;
            for (const QChar ch : latin) text += ch.isDigit() ? digits.at(ch.digitValue()) : ch;
            return text;
        };

        EXPECT_EQ(ModuleInfoText::formatUptime(90061, true), written(QStringLiteral("1d 1h 1m")));
        EXPECT_EQ(ModuleInfoText::formatUptime(61, true), written(QStringLiteral("1m 1s")));
        // The shared summary keeps Latin digits beside its English keys.
        EXPECT_EQ(ModuleInfoText::formatUptime(90061), QStringLiteral("1d 1h 1m"));

        const auto seconds = [](qint64 s) { return QString::number(s); };
        EXPECT_EQ(ScheduleTimelinePreview::clockLabel(3600, 86400 + 7 * 3600, seconds), written(QStringLiteral("+1d 08:00:00")));
        EXPECT_EQ(ScheduleTimelinePreview::clockLabel(65, 0, seconds), written(QStringLiteral("00:01:05")));

        EXPECT_EQ(localPercent(80), written(QStringLiteral("80")) + sign);
        EXPECT_TRUE(ScheduleTexts::chips(seasonal).contains(written(QStringLiteral("80")) + sign)) << ScheduleTexts::chips(seasonal).join(QLatin1Char('|')).toStdString();
        {
            const SeasonalAdjustDialog dialog(true, 80);
            EXPECT_EQ(dialog.stateLabel()->text(), SeasonalAdjustDialog::tr("Enabled %1").arg(written(QStringLiteral("80")) + sign));
            EXPECT_TRUE(dialog.stateLabel()->text().endsWith(written(QStringLiteral("80")) + sign));
        }

        // The workspace's banner of new modules counts in the language's digits.
        EXPECT_TRUE(DeviceWorkspaceShell::pendingText(12).contains(written(QStringLiteral("12")))) << DeviceWorkspaceShell::pendingText(12).toStdString();

        EXPECT_EQ(unreadBadgeText(0), QString());
        EXPECT_EQ(unreadBadgeText(7), written(QStringLiteral("7")));
        EXPECT_EQ(unreadBadgeText(100), rtl ? lri + written(QStringLiteral("99+")) + pdi : QStringLiteral("99+"));

        if (rtl) {
            for (const QString& text : {ModuleInfoText::formatUptime(90061, true), ScheduleTimelinePreview::clockLabel(3600, 86400, seconds),
                                        localPercent(80), unreadBadgeText(42), DeviceWorkspaceShell::pendingText(1), DeviceWorkspaceShell::pendingText(12)})
                EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9%]")))) << text.toStdString();
        }
    }
}

}  // namespace detail_built_texts_digits_test
