// dHourMinute: the time in and out as a minute of the day, 24-hour or the language's 12-hour form,
// 24:00 only when offered, and none for every way out but "Confirm" and Enter.

#include "../dialogs/dialog_fixture.h"
#include "combo_text_fits.h"
#include "dialogs/d_hour_minute.h"
#include "wids/app_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

namespace detail_hour_minute_test {

using HourMinute = DialogTest;

TEST_F(HourMinute, ConfirmEnterAndTheWaysOut) {
    struct Case {
        const char* action;
        std::optional<int> result;
    };
    for (const Case& c : {Case{"confirm", 7 * 60 + 5}, Case{"enter", 7 * 60 + 5}, Case{"cancel", std::nullopt},
                          Case{"outside", std::nullopt}, Case{"escape", std::nullopt}}) {
        Answer<std::optional<int>> answer = ask(dHourMinute(6 * 60, HourMinuteOptions{QStringLiteral("Start Time"), false}));
        auto* dialog = inFrame<HourMinuteDialog>(QStringLiteral("hourMinuteDialog"));
        ASSERT_TRUE(dialog) << c.action;
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), "Start Time");
        EXPECT_FALSE(dialog->endOfDaySwitch());
        EXPECT_EQ(dialog->minuteOfDay(), 360);
        dialog->hourField()->setValue(7);
        dialog->minuteField()->setValue(5);
        const QString action = QString::fromLatin1(c.action);
        if (action == "confirm") dialog->confirmButton()->click();
        else if (action == "enter") QTest::keyClick(dialog->minuteField(), Qt::Key_Return);
        else if (action == "cancel") dialog->findChild<AppButton*>(QStringLiteral("dialogCancel"))->click();
        else if (action == "outside") tapOutside();
        else pressEscape();
        ASSERT_TRUE(answered(answer)) << c.action;
        EXPECT_EQ(**answer, c.result) << c.action;
    }
}

TEST_F(HourMinute, EndOfDayOnlyWhenOffered) {
    // Offered: 24:00 comes in and goes out as 1440, and the fields rest while it is on.
    Answer<std::optional<int>> offered = ask(dHourMinute(1440, HourMinuteOptions{std::nullopt, true}));
    auto* dialog = inFrame<HourMinuteDialog>(QStringLiteral("hourMinuteDialog"));
    ASSERT_TRUE(dialog && dialog->endOfDaySwitch());
    EXPECT_TRUE(dialog->endOfDaySwitch()->isChecked());
    EXPECT_FALSE(dialog->hourField()->isEnabled());
    EXPECT_EQ(dialog->minuteOfDay(), 1440);
    dialog->endOfDaySwitch()->setChecked(false);
    EXPECT_EQ(dialog->minuteOfDay(), 0);
    dialog->endOfDaySwitch()->setChecked(true);
    dialog->confirmButton()->click();
    ASSERT_TRUE(answered(offered));
    EXPECT_EQ(**offered, 1440);

    // Not offered: the last minute of the day is as far as it goes.
    Answer<std::optional<int>> plain = ask(dHourMinute(1440));
    dialog = inFrame<HourMinuteDialog>(QStringLiteral("hourMinuteDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->minuteOfDay(), 1439);
    dialog->confirmButton()->click();
    ASSERT_TRUE(answered(plain));
    EXPECT_EQ(**plain, 1439);
}

TEST_F(HourMinute, TwelveHourFormFollowsTheLanguage) {
    // The language decides: German writes 24-hour times; US English a 12-hour clock with AM and PM.
    for (const auto& [locale, twelve] : {std::pair{"de_DE", false}, std::pair{"en_US", true}}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        EXPECT_EQ(HourMinuteDialog::twelveHourForm(), twelve) << locale;
        HourMinuteDialog dialog(0, {});
        for (const auto& [minute, hour, pm] : {std::tuple{0, 12, false}, std::tuple{12 * 60 + 30, 12, true}, std::tuple{23 * 60 + 59, 11, true},
                                               std::tuple{9 * 60, 9, false}}) {
            dialog.setMinuteOfDay(minute);
            EXPECT_EQ(dialog.minuteOfDay(), minute) << locale << " " << minute;
            if (twelve) {
                EXPECT_EQ(dialog.hourField()->value(), hour) << minute;
                EXPECT_EQ(dialog.halfOfDay()->currentIndex() == 1, pm) << minute;
            } else {
                EXPECT_FALSE(dialog.halfOfDay());
                EXPECT_EQ(dialog.hourField()->value(), minute / 60);
            }
        }
    }
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}

// Under the app's style sheet the morning/afternoon box of the 12-hour form shows its choice whole, its
// arrow drawn inside the field.
TEST_F(HourMinute, TheHalfOfDayBoxReadsWholeUnderTheAppStyle) {
    AppTheme::apply(ThemeMode::light);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    Answer<std::optional<int>> answer = ask(dHourMinute(13 * 60));
    auto* dialog = inFrame<HourMinuteDialog>(QStringLiteral("hourMinuteDialog"));
    ASSERT_TRUE(dialog && dialog->halfOfDay());
    EXPECT_GE(shownCombos(dialog), 1);
    EXPECT_TRUE(comboFaults(dialog).isEmpty()) << comboFaults(dialog).join(QStringLiteral("; ")).toStdString();
    pressEscape();
    ASSERT_TRUE(answered(answer));
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}

}  // namespace detail_hour_minute_test
