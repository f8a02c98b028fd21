// dEditName2: the untrimmed text on confirm, none for every other way out, the confirm rule with the
// caller's validator, the clear button and the field's look per keyboard.

#include "dialog_fixture.h"
#include "dialogs/d_edit_name2.h"
#include "wids/app_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace detail_edit_name_test {

using EditName = DialogTest;

// Each round replaces the starting name by typing, leaves the dialog in one way and compares the
// answer. The typed text has blanks at both ends, so a trim anywhere between the field and the
// caller would show up in the two confirming rounds.
TEST_F(EditName, ConfirmGivesTheTextUntrimmedAndEveryOtherWayNone) {
    for (const char* how : {"confirm", "done", "cross", "cancel", "outside", "escape", "windowGone"}) {
        // Needed for a round after windowGone, which takes the shell away.
        if (!window_) startShell();
        EditName2Options options;
        options.initialName = QStringLiteral("Pump");
        Answer<std::optional<QString>> answer = ask(dEditName2(QStringLiteral("Name"), options));
        auto* dialog = inFrame<TextDialog>(QStringLiteral("textDialog"));
        ASSERT_TRUE(dialog) << how;
        // The starting text is selected: the first key replaces it.
        QTest::keyClicks(dialog->field(), QStringLiteral("  Front lawn "));
        // Had the starting text not been selected, the keys would have been added to it and "Pump"
        // would still be in the field.
        EXPECT_EQ(dialog->field()->text(), "  Front lawn ");
        const QString action = QString::fromLatin1(how);
        // The last branch destroys the window together with the dialog, so `dialog` is not used
        // after this chain.
        if (action == "confirm") QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        else if (action == "done") QTest::keyClick(dialog->field(), Qt::Key_Return);
        else if (action == "cross") QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("dialogClose")), Qt::LeftButton);
        else if (action == "cancel") QTest::mouseClick(dialog->findChild<AppButton*>(QStringLiteral("dialogCancel")), Qt::LeftButton);
        else if (action == "outside") tapOutside();
        else if (action == "escape") QTest::keyClick(dialog->field(), Qt::Key_Escape);  // from the focused field
        else window_.reset();
        ASSERT_TRUE(answered(answer)) << how;
        // Return in the field counts as the confirm button; the other five ways give none even
        // though the text was changed.
        const bool confirmed = action == "confirm" || action == "done";
        EXPECT_EQ(**answer, confirmed ? std::optional<QString>(QStringLiteral("  Front lawn ")) : std::nullopt) << how;
    }
}

TEST_F(EditName, WithoutAPageItGivesNoneAtOnce) {
    NoNavigator early;
    Answer<std::optional<QString>> answer = ask(dEditName2(QStringLiteral("Name")));
    // Read without an event loop turn in between: with no navigator the function has to finish
    // inside ask().
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, std::nullopt);
}

// Confirm needs two things at once: text that isn't blank, and no error from the caller's
// validator. One dialog is taken through a row of texts, and it must stay open until the accepted
// text at the end.
TEST_F(EditName, BlanksAndValidatorErrorsKeepConfirmOff) {
    EditName2Options options;
    options.hint = QStringLiteral("Up to 8 bytes");
    // The limit counts UTF-8 bytes and not characters, so a text in Persian letters reaches it
    // sooner than a Latin one of the same length.
    options.validator = [](const QString& text) -> std::optional<QString> {
        if (text.toUtf8().size() > 8) return QStringLiteral("Too long");
        return std::nullopt;
    };
    Answer<std::optional<QString>> answer = ask(dEditName2(QStringLiteral("Name"), options));
    auto* dialog = inFrame<TextDialog>(QStringLiteral("textDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->field()->placeholderText(), "Up to 8 bytes");
    // An empty field has nothing to clear and nothing to confirm.
    EXPECT_FALSE(dialog->clearButtonShown());
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());

    struct Step {
        const char* text;
        bool clear;
        bool confirm;
        const char* error;
    };
    // "gate" has 4 bytes and "gate gate" 9, one too many. The three Persian letters take two bytes
    // each, 6 in all; a space and a Persian digit bring that to 9, although the text has only 5
    // characters. Three blanks pass the validator, so confirm is off there without an error text.
    for (const Step& s : {Step{"   ", true, false, ""}, Step{"gate", true, true, ""}, Step{"gate gate", true, false, "Too long"},
                          Step{"گیت", true, true, ""}, Step{"گیت ۱", true, false, "Too long"}}) {
        dialog->field()->setText(QString::fromUtf8(s.text));
        EXPECT_EQ(dialog->clearButtonShown(), s.clear) << s.text;
        EXPECT_EQ(dialog->confirmButton()->isEnabled(), s.confirm) << s.text;
        EXPECT_EQ(dialog->errorLabel()->text(), QString::fromLatin1(s.error)) << s.text;
        // isVisibleTo() asks whether the label would show once the dialog does. The right side is
        // true when the expected error is not an empty string.
        EXPECT_EQ(dialog->errorLabel()->isVisibleTo(dialog), *s.error != 0) << s.text;
        // Return on an acceptable text would close the dialog and end the row of steps early.
        if (s.confirm) continue;
        // The done key does nothing while confirm is off.
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        // Gives an answer sent by mistake the chance to arrive before the check that there is
        // none.
        QCoreApplication::processEvents();
        EXPECT_FALSE(answer->has_value()) << s.text;
    }
    // The error goes as soon as the text is acceptable again.
    dialog->field()->setText(QString::fromUtf8(" گیت"));
    // The blank in front makes 7 bytes, still within the limit, and it comes back in the answer
    // below.
    EXPECT_FALSE(dialog->errorLabel()->isVisibleTo(dialog));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    ASSERT_TRUE(answered(answer));
    EXPECT_EQ(**answer, QString::fromUtf8(" گیت"));
}

TEST_F(EditName, TheClearButtonEmptiesTheField) {
    EditName2Options options;
    // Two blanks: the clear button goes by whether the field holds anything at all, while confirm
    // ignores blanks.
    options.initialName = QStringLiteral("  ");
    Answer<std::optional<QString>> answer = ask(dEditName2(QStringLiteral("Name"), options));
    auto* dialog = inFrame<TextDialog>(QStringLiteral("textDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->clearButtonShown());
    // The button is a QAction inside the line edit, so it is found by name and triggered rather
    // than clicked.
    QAction* clear = dialog->field()->findChild<QAction*>(QStringLiteral("textDialogClear"));
    ASSERT_TRUE(clear);
    clear->trigger();
    EXPECT_TRUE(dialog->field()->text().isEmpty());
    EXPECT_FALSE(dialog->clearButtonShown());
    // Ends the dialog so that its task finishes within the test and doesn't stay suspended when
    // the window is torn down.
    pressEscape();
    ASSERT_TRUE(answered(answer));
}

// Only the plain number and decimal keyboards give the numeric look, centred and bold. The signed
// ones, the phone keyboard and no keyboard at all keep the look of ordinary text.
TEST_F(EditName, NumericKeyboardsCentreLargeDigitsAndSignedOnesDoNot) {
    struct Case {
        std::optional<KeyboardType> keyboard;
        bool numeric;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{KeyboardType::number, true}, Case{KeyboardType::decimal, true},
                          Case{KeyboardType::signedDecimal, false}, Case{KeyboardType::signedNumber, false},
                          Case{KeyboardType::phone, false}}) {
        EditName2Options options;
        options.keyboardType = c.keyboard;
        // Set for the badge check at the end of the round, which has nothing to do with the
        // keyboard.
        options.prefixIcon = QStringLiteral("thermostat");
        TextDialog dialog(QStringLiteral("Threshold"), options);
        EXPECT_EQ(dialog.numericLook(), c.numeric);
        EXPECT_EQ(dialog.field()->alignment().testFlag(Qt::AlignHCenter), c.numeric);
        EXPECT_EQ(dialog.field()->font().weight(), c.numeric ? QFont::Bold : QFont::DemiBold);
        EXPECT_TRUE(dialog.findChild<DialogBadge*>());
    }
    EditName2Options rtl;
    rtl.textDirection = Qt::RightToLeft;
    // The direction comes from the options, so the field runs right to left although the language
    // is still English.
    TextDialog persian(QStringLiteral("Name"), rtl);
    EXPECT_EQ(persian.field()->layoutDirection(), Qt::RightToLeft);
}

}  // namespace detail_edit_name_test
