// The sign-in screens from the keyboard alone, and their right-to-left order: Enter submits each
// form, Tab reaches every control and Space or Enter runs it; the phone field takes the demo number
// as the README writes it; icons, numbers and phone numbers keep their place in Persian and Arabic.

#include "sign_in_world.h"

#include "dialogs/d_picker.h"
#include "views/sign_in/login_legal_links.h"
#include "wids/app_button.h"
#include "wids/key_activation.h"

#include <QApplication>
#include <QLabel>

namespace detail_sign_in_keys_test {

using namespace sign_in_world;

class SignInKeys : public SignInWorld {
protected:
    LoginGetPhoneV* startActive() {
        LoginGetPhoneV* screen = startShell(600, 900);
        QApplication::setActiveWindow(window_.get());
        QCoreApplication::processEvents();
        return screen;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    bool signedInAs(const char* uid) {
        return waitFor([&] { return Auth::I().currentUser() && Auth::I().currentUser()->uid == QString::fromLatin1(uid); });
    }
};

TEST_F(SignInKeys, TheDemoNumberAsTheReadmeWritesItFitsTheFieldAndEnterSignsIn) {
    LoginGetPhoneV* screen = startActive();
    QLineEdit* field = screen->phoneInput()->field();
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Blanks, brackets, dashes and dots do not count toward the 15; a 16th digit is refused.
    for (const Case& c : {Case{"+1 (999) 888-7766", "+1 (999) 888-7766"}, Case{"+98 912.345.6789", "+98 912.345.6789"},
                          Case{"1234567890123456", "123456789012345"}, Case{"+1 (23) x", "+1 (23) "}}) {
        field->clear();
        typeText(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.kept)) << c.typed;
    }
    field->clear();
    typeText(field, QStringLiteral("+1 (999) 888-7766"));
    press(Qt::Key_Return);
    ASSERT_TRUE(signedInAs("demo-user-001"));
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/req_sms_code")), 0);
}

TEST_F(SignInKeys, EnterSubmitsThePhoneTheCodeAndTheSecondPassword) {
    LoginGetPhoneV* screen = startActive();
    typePhone(screen, kIranPasswordPhone);
    press(Qt::Key_Enter);
    ASSERT_TRUE(waitFor([this] { return codePage() != nullptr; }));
    PinCodeVerificationV* page = codePage();
    typeCode(page, QString::number(kPasswordCode));
    page->codeField()->edit()->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return dialog("passwordDialog") != nullptr; }));
    auto* password = dialog("passwordDialog")->findChild<QLineEdit*>(QStringLiteral("passwordField"));
    ASSERT_TRUE(password->hasFocus());
    QTest::keyClicks(password, kSecondPassword);
    press(Qt::Key_Return);
    ASSERT_TRUE(signedInAs("u-pw"));
}

// Every control of the phone screen is a stop of the Tab chain, shows the ring there, and Space or
// Enter runs it.
TEST_F(SignInKeys, TabReachesEveryControlOfThePhoneScreenAndSpaceOrEnterRunsIt) {
    LoginGetPhoneV* screen = startActive();
    const QStringList controls = {QStringLiteral("phoneCountry"), QStringLiteral("phoneField"), QStringLiteral("phoneConfirm"),
                                  QStringLiteral("offlineMode"), QStringLiteral("signInSupport")};
    screen->findChild<QWidget*>(controls.first())->setFocus(Qt::TabFocusReason);
    QStringList reached;
    for (int i = 0; i < 12 && reached.size() < controls.size(); ++i) {
        const QString name = QApplication::focusWidget()->objectName();
        if (controls.contains(name) && !reached.contains(name)) {
            reached.append(name);
            if (i > 0 && name != "phoneField") {
                EXPECT_TRUE(FocusRing::on(QApplication::focusWidget())) << name.toStdString();
            }
        }
        press(Qt::Key_Tab);
    }
    EXPECT_EQ(reached, controls);

    struct Case {
        const char* control;
        Qt::Key key;
        std::function<bool()> ran;
        std::function<void()> undo;
    };
    const auto pickerOpen = [this] { return window_->findChild<PickerDialog*>() != nullptr; };
    const Case cases[] = {
        {"phoneCountry", Qt::Key_Space, pickerOpen, [&] { press(Qt::Key_Escape); }},
        {"phoneCountry", Qt::Key_Return, pickerOpen, [&] { press(Qt::Key_Escape); }},
        {"phoneConfirm", Qt::Key_Space, [screen] { return screen->phoneInput()->errorText() == "Please enter your phone number"; }, [] {}},
        {"offlineMode", Qt::Key_Enter, [this] { return dialog("offlineModeDialog") != nullptr; }, [&] { press(Qt::Key_Escape); }},
        {"signInSupport", Qt::Key_Return, [] { return !openedUrls().isEmpty(); }, [] { openedUrls().clear(); }},
    };
    for (const Case& c : cases) {
        auto* control = screen->findChild<QWidget*>(QString::fromLatin1(c.control));
        control->setFocus(Qt::TabFocusReason);
        press(c.key);
        EXPECT_TRUE(waitFor(c.ran)) << c.control << " key " << c.key;
        c.undo();
        EXPECT_TRUE(waitFor([this] { return !window_->findChild<PickerDialog*>() && !dialog("offlineModeDialog"); })) << c.control;
        screen->phoneInput()->setErrorText({});
    }
    // The offline dialog's own buttons: Tab goes round them, Enter runs the focused one.
    auto* offline = screen->findChild<QWidget*>(QStringLiteral("offlineMode"));
    offline->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitFor([this] { return dialog("offlineModeDialog") != nullptr; }));
    dialog("offlineModeDialog")->findChild<QWidget*>(QStringLiteral("offlineCancel"))->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "offlineContinue");
    press(Qt::Key_Return);
    ASSERT_TRUE(signedInAs("offline-user-001"));
}

// Persian and Arabic beside English: the offline button's icon stays beside its label, at the
// label's start; the phone number the code went to keeps its order inside the sentence.
TEST_F(SignInKeys, RightToLeftKeepsIconsBesideLabelsAndNumbersInOrder) {
    for (const char* language : {"en", "fa", "ar"}) {
        runTask(ThemeController::to().setLocale(QString::fromLatin1(language)), 5s);
        const bool rtl = QLatin1String(language) != "en";
        LoginGetPhoneV* screen = startShell(390, 844);
        auto* offline = screen->findChild<AppButton*>(QStringLiteral("offlineMode"));
        ASSERT_TRUE(offline);
        const QRect icon = offline->iconRect(), label = offline->labelRect();
        ASSERT_FALSE(icon.isEmpty()) << language;
        const int gap = rtl ? icon.left() - label.right() : label.left() - icon.right();
        EXPECT_GT(gap, 0) << language << ": the icon comes first in reading order";
        EXPECT_LE(gap, 12) << language << ": and stays beside the label";
        const int pairCentre = (std::min(icon.left(), label.left()) + std::max(icon.right(), label.right())) / 2;
        EXPECT_LT(std::abs(pairCentre - offline->width() / 2), 8) << language << ": the pair is centred";
        // A button as wide as it asks for shows its whole label.
        for (const char* name : {"offlineMode", "signInSupport"}) {
            auto* button = screen->findChild<AppButton*>(QString::fromLatin1(name));
            EXPECT_GE(button->labelRect().width(), button->fontMetrics().horizontalAdvance(button->text())) << language << " " << name;
        }

        typePhone(screen, kIranPhone);
        click(screen, "phoneConfirm");
        ASSERT_TRUE(waitFor([this] { return codePage() != nullptr; }));
        const QString sentTo = codePage()->findChild<QLabel*>(QStringLiteral("codeSentTo"))->text();
        const qsizetype open = sentTo.lastIndexOf(QChar(0x2066));
        ASSERT_GE(open, 0) << language;
        EXPECT_TRUE(sentTo.mid(open + 1).startsWith(QLatin1Char(u'+'))) << language << ": the number, in the digits of the language";
        EXPECT_TRUE(sentTo.endsWith(QChar(0x2069))) << language;
        window_.reset();
    }
}

}  // namespace detail_sign_in_keys_test
