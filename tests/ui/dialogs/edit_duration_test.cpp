// dEditDuration: "Zero" is a value, "Confirm" the live value of the wheels, everything else none.

#include "dialog_fixture.h"
#include "dialogs/d_edit_duration.h"
#include "wids/app_button.h"

#include <QLabel>
#include <QToolButton>

namespace detail_edit_duration_test {

using namespace std::chrono_literals;
using EditDuration = DialogTest;

// Every round opens the sheet at 3909 seconds, turns two wheels and then leaves in one way. Since
// the wheels have moved before each exit, the results show that only confirm takes their value,
// that zero overrides it, and that the other ways drop it.
TEST_F(EditDuration, ZeroIsAValueConfirmTheWheelsAndEveryOtherWayNone) {
    struct Case {
        const char* action;
        // Zero seconds and none are different answers: 0s is a duration the user chose, none means
        // the caller has nothing to apply.
        std::optional<std::chrono::seconds> result;
    };
    // 3909 s is 1 h 5 min 9 s. One hour and one minute more make 7569 s, the 02:06:09 that the
    // read-out shows below.
    for (const Case& c : {Case{"confirm", 3909s + 3600s + 60s}, Case{"zero", 0s}, Case{"cross", std::nullopt}, Case{"cancel", std::nullopt},
                          Case{"outside", std::nullopt}, Case{"escape", std::nullopt}, Case{"swipe", std::nullopt},
                          Case{"windowGone", std::nullopt}}) {
        if (!window_) startShell();
        Answer<std::optional<std::chrono::seconds>> answer = ask(dEditDuration(3909s, QStringLiteral("Irrigation time")));
        auto* sheet = inFrame<DurationSheet>(QStringLiteral("durationSheet"));
        ASSERT_TRUE(sheet) << c.action;
        EXPECT_EQ(sheet->readOut()->text(), "01:05:09");
        EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), "Irrigation time");
        // A sheet from the bottom edge.
        EXPECT_EQ(sheet->geometry().bottom(), frame()->height() - 1);
        // Each wheel moves its own unit by one step: 01 to 02 hours, 05 to 06 minutes, the seconds
        // stay at 09.
        sheet->hours()->turn(1);
        sheet->minutes()->turn(1);
        EXPECT_EQ(sheet->readOut()->text(), "02:06:09");
        const QString action = QString::fromLatin1(c.action);
        if (action == "confirm") QTest::mouseClick(sheet->findChild<AppButton*>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
        else if (action == "zero") QTest::mouseClick(sheet->findChild<AppButton*>(QStringLiteral("durationZero")), Qt::LeftButton);
        else if (action == "cross") QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("dialogClose")), Qt::LeftButton);
        else if (action == "cancel") QTest::mouseClick(sheet->findChild<AppButton*>(QStringLiteral("dialogCancel")), Qt::LeftButton);
        else if (action == "outside") tapOutside();
        else if (action == "escape") pressEscape();
        else if (action == "swipe") {
            // The swipe starts 8 pixels below the sheet's top edge and goes 112 pixels straight
            // down. Press, move and release are sent one by one, so the sheet sees a drag and not
            // a click.
            QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(sheet->width() / 2, 8));
            QTest::mouseMove(sheet, QPoint(sheet->width() / 2, 120));
            QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(sheet->width() / 2, 120));
        } else window_.reset();
        // In the windowGone round `sheet` is already destroyed here, so only the answer is read
        // from now on.
        ASSERT_TRUE(answered(answer)) << c.action;
        EXPECT_EQ(**answer, c.result) << c.action;
    }
}

TEST_F(EditDuration, WithoutAPageItGivesNoneAtOnce) {
    NoNavigator early;
    Answer<std::optional<std::chrono::seconds>> answer = ask(dEditDuration(60s));
    // Checked without turning the event loop, so the function must have finished inside ask().
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, std::nullopt);
}

TEST_F(EditDuration, TheReadOutAndTheWheels) {
    // Each part has at least two digits, and the hours are not folded into days: 93601 s reads
    // 26:00:01, and 360000 s takes three digits, 100:00:00.
    for (const auto& [value, text] : {std::pair{0s, "00:00:00"}, std::pair{3909s, "01:05:09"}, std::pair{59s, "00:00:59"},
                                      std::pair{std::chrono::seconds(26 * 3600 + 1), "26:00:01"}, std::pair{std::chrono::seconds(100 * 3600), "100:00:00"}})
        EXPECT_EQ(DurationSheet::format(value), text);

    // A small turn of a short pull springs back; a wheel runs round from 59 to 00.
    DurationSheet sheet(59s, std::nullopt);
    // No title was passed, so the sheet falls back to its own.
    EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), "Duration");
    // From 59 one step leads to 00 without a carry into the minutes: the value becomes 0 s, not 60
    // s.
    sheet.seconds()->turn(1);
    EXPECT_EQ(sheet.value(), 0s);
    // Two steps back from 00 pass 59 and end at 58, so the wheel wraps in this direction too.
    sheet.seconds()->turn(-2);
    EXPECT_EQ(sheet.readOut()->text(), "00:00:58");

    // A day or more is read out whole and kept unless a wheel turns.
    Answer<std::optional<std::chrono::seconds>> answer = ask(dEditDuration(std::chrono::seconds(26 * 3600)));
    auto* long_ = inFrame<DurationSheet>(QStringLiteral("durationSheet"));
    ASSERT_TRUE(long_);
    EXPECT_EQ(long_->readOut()->text(), "26:00:00");
    // The hours wheel stands at 23 while the read-out says 26. The sheet therefore can't take its
    // value from untouched wheels: confirm would then give 82800 s instead of the 93600 s it was
    // opened with.
    EXPECT_EQ(long_->hours()->value(), 23);
    QTest::mouseClick(long_->findChild<AppButton*>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    ASSERT_TRUE(answered(answer));
    EXPECT_EQ(**answer, std::chrono::seconds(26 * 3600));
}

TEST_F(EditDuration, TheWheelsStayLeftToRightInPersianAndArabic) {
    // The read-out keeps its order and writes the language's digits.
    for (const auto& [language, shown] : {std::pair{"fa", "۰۱:۰۵:۰۹"}, std::pair{"ar", "٠١:٠٥:٠٩"}}) {
        installAppLanguage(QString::fromLatin1(language));
        Answer<std::optional<std::chrono::seconds>> answer = ask(dEditDuration(3909s));
        auto* sheet = inFrame<DurationSheet>(QStringLiteral("durationSheet"));
        ASSERT_TRUE(sheet);
        // The sheet as a whole is mirrored for these languages, and the wheels must still run
        // hours, minutes, seconds from left to right, as the growing x positions show.
        EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);
        EXPECT_LT(sheet->hours()->x(), sheet->minutes()->x());
        EXPECT_LT(sheet->minutes()->x(), sheet->seconds()->x());
        EXPECT_EQ(sheet->readOut()->text(), QString::fromUtf8(shown));
        // Zero closes the sheet before the next language is installed and shows that the button
        // gives 0 s in a mirrored layout as well.
        QTest::mouseClick(sheet->findChild<AppButton*>(QStringLiteral("durationZero")), Qt::LeftButton);
        ASSERT_TRUE(answered(answer));
        EXPECT_EQ(**answer, 0s);
    }
}

}  // namespace detail_edit_duration_test
