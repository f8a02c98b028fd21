// Signing in on the phone screen and the SMS code page, against FakeCloud, as a new user would.

#include "sign_in_world.h"

#include "dialogs/d_picker.h"
#include "legal_urls.h"
#include "services/cloud_http_client.h"
#include "services/user_model.h"
#include "views/sign_in/login_legal_links.h"

#include <QLabel>

namespace detail_sign_in_flow_test {

using namespace sign_in_world;

// Walks through sign-in with real widgets: a number on the phone screen, a code request, the code
// page, for some accounts a second password, and at the end a current user. The tests click and
// type, then compare what the screen shows with the requests FakeCloud received. Two kinds of time
// are involved: clock_ moves only when advanced and drives delays, countdowns and time-outs, while
// waitFor lets real events run until a reply has been handled. The fixture's helpers follow the
// same order as the user, so answerPassword needs the dialog that confirmCode leads to. storedJson
// gives an empty Json for absent text.
Json storedJson(const std::optional<QString>& text) { return text ? parseJson(text->toUtf8()) : Json(); }

class SignInFlow : public SignInWorld {
protected:
    // The code page of `phone` with `code` confirmed.
    PinCodeVerificationV* confirmCode(const QString& phone, const QString& code) {
        PinCodeVerificationV* page = requestCode(phone);
        // ASSERT macros only work in functions that return void, so a missing page is handed back
        // as null and the calling test has to check it.
        if (!page) return nullptr;
        typeCode(page, code);
        // Returns right after the click, before any reply. Callers wait for the result they
        // expect.
        click(page, "codeConfirm");
        return page;
    }

    // A failed ASSERT in here leaves only this helper, not the test that called it.
    void answerPassword(const QString& password) {
        QWidget* card = dialog("passwordDialog");
        ASSERT_TRUE(card);
        auto* field = card->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        // A dialog that refused a password stays open with its text, so the field is emptied
        // before the next attempt is typed.
        field->clear();
        QTest::keyClicks(field, password);
        click(card, "passwordConfirm");
    }

    bool signedInAs(const char* uid) {
        return waitFor([&] { return Auth::I().currentUser() && Auth::I().currentUser()->uid == QString::fromLatin1(uid); });
    }
};

TEST_F(SignInFlow, PhoneThenSmsCodeSignsIn) {
    LoginGetPhoneV* screen = startShell();
    // Written with a single space this is 14 characters. Grouped as "+98 912 345 6789" it would be
    // 16 and would not fit.
    typePhone(screen, QStringLiteral("+98 9123456789"));  // the field takes 15 characters
    clock_.advance(LoginGetPhoneV::kCountryDetectionDelay);
    EXPECT_EQ(screen->selectedCountry(), "IR");  // the typed prefix chose the country
    click(screen, "phoneConfirm");
    // Checked without running events in between: the screen must be busy as soon as the click
    // returns.
    EXPECT_TRUE(screen->isBusy());
    ASSERT_TRUE(waitFor([this] { return codePage() != nullptr; }));
    EXPECT_FALSE(screen->isBusy());
    // The code request went out in international form with the deployment's pass value.
    const QList<RestRequest> sent = cloud_.auth().receivedAt(QStringLiteral("/auth/req_sms_code"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["phone"], kIranPhone.toStdString());
    EXPECT_EQ(sent[0].headers.value("pass"), kPass.toUtf8());

    PinCodeVerificationV* page = codePage();
    EXPECT_EQ(page->phone(), kIranPhone);
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("codeSentTo"))->text().contains(QStringLiteral("+989123456789")));
    // The sixth digit alone does not verify.
    typeCode(page, QString::number(kIranCode));
    // Lets a queued automatic submit run, if there were one. Without this the count of zero would
    // prove little.
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/login_with_sms")), 0);
    click(page, "codeConfirm");
    ASSERT_TRUE(signedInAs("u-ir"));
    // The shell shows the home and the code page has closed.
    ASSERT_TRUE(waitFor([this] { return app_->pageCount() == 1 && app_->homeScreen() != ScreenRoutes::kLoginGetPhoneV; }));
    // The code is compared as a number, not as the text that was typed.
    EXPECT_EQ(cloud_.auth().receivedAt(QStringLiteral("/auth/login_with_sms")).last().body["code"], kIranCode);
    EXPECT_EQ(storedJson(storedUser())["_id"], "u-ir");
}

TEST_F(SignInFlow, ACodeWithALeadingZeroIsSentAsItsNumber) {
    cloud_.auth().addAccount({QStringLiteral("+4915123456789"), 12345, Json::object({{"_id", "u-de"}, {"displayName", "Lea"}}), std::nullopt});
    // Six characters are typed because the page refuses shorter codes, but the account holds the
    // number 12345 and the request carries just that.
    ASSERT_TRUE(confirmCode(QStringLiteral("+4915123456789"), QStringLiteral("012345")));
    ASSERT_TRUE(signedInAs("u-de"));
    EXPECT_EQ(cloud_.auth().receivedAt(QStringLiteral("/auth/login_with_sms")).last().body["code"], 12345);
}

TEST_F(SignInFlow, TheSecondPasswordIsAskedUntilItIsRight) {
    PinCodeVerificationV* page = confirmCode(kIranPasswordPhone, QString::number(kPasswordCode));
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([this] { return dialog("passwordDialog") != nullptr; }));
    // The page goes away after a successful sign-in, so the raw pointer may dangle by the end of
    // the test. The QPointer becomes null instead.
    QPointer<PinCodeVerificationV> alive(page);
    EXPECT_TRUE(page->passwordDialogOpen());
    EXPECT_FALSE(page->isBusy());
    // "Confirm" does nothing while the dialog is open.
    page->_onDone();
    // Still the one request from the first confirmation.
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/login_with_sms")), 1);

    // A blank password is refused in the dialog itself.
    answerPassword(QStringLiteral("   "));
    QWidget* card = dialog("passwordDialog");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("passwordError"))->isVisible());
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/finalize_password_login")), 0);

    // A wrong one: the notice, and the dialog again.
    answerPassword(QStringLiteral("wrong"));
    // Both conditions are needed: the count rises when the request arrives, before the reply is
    // handled, and the dialog alone could be the one just answered.
    ASSERT_TRUE(waitFor([this] { return requestsTo(QStringLiteral("/auth/finalize_password_login")) == 1 && dialog("passwordDialog"); }));
    EXPECT_EQ(noticeText(), "Incorrect second password. The SMS code was accepted, but the account password did not match.");
    EXPECT_EQ(Auth::I().currentUser(), nullptr);

    // The right one, typed with blanks around it: sent without them.
    answerPassword(QStringLiteral(" ") + kSecondPassword + QStringLiteral(" "));
    ASSERT_TRUE(signedInAs("u-pw"));
    EXPECT_EQ(cloud_.auth().receivedAt(QStringLiteral("/auth/finalize_password_login")).last().body["password"],
              kSecondPassword.toStdString());
    // None of the password attempts sent the SMS code again. They all build on the one accepted
    // code.
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/login_with_sms")), 1);
    // Hidden and already deleted both count as closed, since deletion may come later than hiding.
    ASSERT_TRUE(waitFor([&] { return alive.isNull() || !alive->isVisible(); }));
}

TEST_F(SignInFlow, CancellingThePasswordKeepsTheCodeAndAResendDropsIt) {
    PinCodeVerificationV* page = confirmCode(kIranPasswordPhone, QString::number(kPasswordCode));
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([this] { return dialog("passwordDialog") != nullptr; }));
    click(dialog("passwordDialog"), "passwordCancel");
    ASSERT_TRUE(waitFor([&] { return !page->passwordDialogOpen(); }));
    EXPECT_FALSE(page->isBusy());
    // The accepted code outlives the cancelled dialog. This is what lets the next confirmation
    // skip the SMS request.
    EXPECT_TRUE(page->hasPendingToken());

    // "Confirm" again opens the dialog without sending the code again.
    click(page, "codeConfirm");
    ASSERT_TRUE(waitFor([this] { return dialog("passwordDialog") != nullptr; }));
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/login_with_sms")), 1);
    // The key goes to the dialog's input field, where a user's focus would be, and has to reach
    // the dialog from there.
    QTest::keyClick(dialog("passwordDialog")->findChild<QLineEdit*>(), Qt::Key_Escape);  // dismissed counts as cancel
    ASSERT_TRUE(waitFor([&] { return !page->passwordDialogOpen() && !dialog("passwordDialog"); }));

    // A new code drops the pending sign-in: the next "Confirm" sends the code.
    clock_.advance(std::chrono::seconds(PinCodeVerificationV::kResendSeconds));
    // The resend button is hidden during the countdown, so the clock has to run the full time
    // before this click.
    click(page, "resendCode");
    ASSERT_TRUE(waitFor([&] { return !page->hasPendingToken(); }));
    // One request opened the page, the other is the resend.
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/req_sms_code")), 2);
    click(page, "codeConfirm");
    // The digits typed at the start are still in the field, so confirming sends them a second time
    // without any typing.
    ASSERT_TRUE(waitFor([this] { return requestsTo(QStringLiteral("/auth/login_with_sms")) == 2 && dialog("passwordDialog"); }));
    answerPassword(kSecondPassword);
    ASSERT_TRUE(signedInAs("u-pw"));
}

TEST_F(SignInFlow, RefusedCodes) {
    struct Case {
        const char* name;
        const char* code;                 // typed
        int status = 0;                   // a scripted reply to the SMS sign-in, 0: the cloud's own
        QByteArray body;
        bool sent;                        // a request reached the cloud
        bool wrongCode;                   // the field shakes and shows the hint
        QString notice;
    };
    // A message code about the code, or a 401 whose body is no JSON object, marks the field as
    // wrong. A 401 with only a message and a 500 just show their text.
    const Case cases[] = {
        {"five digits", "12345", 0, {}, false, true, {}},
        {"wrong code", "111111", 0, {}, true, true, "auth.wrong_code"},
        {"malformed code", "222222", 400, R"({"messageCode":"auth.invalid_code_format","message":"Bad code"})", true, true, "Bad code"},
        {"401 with a message only", "333333", 401, R"({"message":"Session expired"})", true, false, "Session expired"},
        {"401 without an object", "444444", 401, "nope", true, true, "The server answered with status 401"},
        {"server error", "555555", 500, R"({"message":"Try later"})", true, false, "Try later"},
    };
    // One page serves all the cases, so each also proves that the page recovers from the refusal
    // before it.
    PinCodeVerificationV* page = requestCode(kIranPhone);
    ASSERT_TRUE(page);
    int shakes = 0;
    for (const Case& c : cases) {
        const qsizetype before = requestsTo(QStringLiteral("/auth/login_with_sms"));
        // With status 0 nothing is scripted, and FakeCloud judges the code itself.
        if (c.status) cloud_.auth().replyNextWith(QStringLiteral("/auth/login_with_sms"), c.status, c.body);
        AppNotice::resetDuplicateGuard();
        typeCode(page, QString::fromLatin1(c.code));
        click(page, "codeConfirm");
        if (c.sent) {
            // The count shows that the request arrived, and the cleared busy state that its reply
            // was handled. Checking after the first alone would be too early.
            ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("/auth/login_with_sms")) == before + 1 && !page->isBusy(); })) << c.name;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(requestsTo(QStringLiteral("/auth/login_with_sms")), before + (c.sent ? 1 : 0)) << c.name;
        if (c.wrongCode) ++shakes;
        // The field's counter is never reset, so the expected value adds up over the cases and
        // ends at 4.
        EXPECT_EQ(page->codeField()->shakeCount(), shakes) << c.name;
        // Also checks that the mark is cleared: the case after the malformed code expects no error
        // on the same page.
        EXPECT_EQ(page->hasCodeError(), c.wrongCode) << c.name;
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("codeError"))->isVisible(), c.wrongCode) << c.name;
        if (!c.notice.isEmpty()) {
            EXPECT_EQ(noticeText(), c.notice) << c.name;
        }
        EXPECT_FALSE(page->isBusy()) << c.name;
        EXPECT_EQ(Auth::I().currentUser(), nullptr) << c.name;
    }
    // After all that, the right code still signs in.
    typeCode(page, QString::number(kIranCode));
    click(page, "codeConfirm");
    EXPECT_TRUE(signedInAs("u-ir"));
    EXPECT_TRUE(waitFor([this] { return app_->pageCount() == 1; }));
}

TEST_F(SignInFlow, PasswordStepRefusals) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        bool wrongPassword;  // the dialog opens again
    };
    // Besides the message code, a 401 counts as a wrong password if its text names the password in
    // any letter case or if its body is no object. The same plain body with 403 does not.
    const Case cases[] = {
        {"message code", 401, R"({"messageCode":"auth.invalid_password"})", true},
        {"401 naming the password", 401, R"({"error":"PASSWORD mismatch"})", true},
        {"401 naming something else", 401, R"({"message":"Token expired"})", false},
        {"401 without an object", 401, "denied", true},
        {"403 without an object", 403, "denied", false},
    };
    for (const Case& c : cases) {
        // Removes the previous case's window first, so that lookups by name cannot find its
        // widgets.
        window_.reset();
        PinCodeVerificationV* page = confirmCode(kIranPasswordPhone, QString::number(kPasswordCode));
        ASSERT_TRUE(page) << c.name;
        ASSERT_TRUE(waitFor([this] { return dialog("passwordDialog") != nullptr; })) << c.name;
        // Scripted only once the dialog is open, right before the password that will use it up.
        cloud_.auth().replyNextWith(QStringLiteral("/auth/finalize_password_login"), c.status, c.body);
        AppNotice::resetDuplicateGuard();
        answerPassword(QStringLiteral("whatever"));
        // Settles in one of two ways: the dialog is back for another attempt, or the page has
        // given up on it. Either way the page is no longer busy.
        ASSERT_TRUE(waitFor([&] { return !page->isBusy() && (dialog("passwordDialog") || !page->passwordDialogOpen()); })) << c.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog("passwordDialog") != nullptr, c.wrongPassword) << c.name;
        if (c.wrongPassword) {
            EXPECT_EQ(noticeText(), "Incorrect second password. The SMS code was accepted, but the account password did not match.") << c.name;
            click(dialog("passwordDialog"), "passwordCancel");
            ASSERT_TRUE(waitFor([&] { return !page->passwordDialogOpen(); })) << c.name;
        } else {
            EXPECT_NE(noticeText(), "Incorrect second password. The SMS code was accepted, but the account password did not match.") << c.name;
        }
        // The SMS code was accepted, so a refused password must leave the code field without an
        // error or a shake.
        EXPECT_FALSE(page->hasCodeError()) << c.name;
        EXPECT_EQ(page->codeField()->shakeCount(), 0) << c.name;
        EXPECT_EQ(Auth::I().currentUser(), nullptr) << c.name;
    }
}

TEST_F(SignInFlow, TheResendWaitsTwoMinutes) {
    PinCodeVerificationV* page = requestCode(kIranPhone);
    ASSERT_TRUE(page);
    auto* countdown = page->findChild<QLabel*>(QStringLiteral("resendCountdown"));
    auto* resend = page->findChild<QAbstractButton*>(QStringLiteral("resendCode"));
    EXPECT_EQ(countdown->text(), "120");
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_FALSE(resend->isVisible());
    clock_.advance(119s);
    // 120 - 119 = 1: the last second still shows the countdown, and the next tick swaps it for the
    // button.
    EXPECT_EQ(countdown->text(), "1");
    EXPECT_FALSE(resend->isVisible());
    clock_.advance(1s);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_TRUE(resend->isVisible());

    // A refused resend: the cloud's "error" text, and the button stays.
    cloud_.auth().replyNextWith(QStringLiteral("/auth/req_sms_code"), 429, R"({"error":"Too many requests"})");
    click(page, "resendCode");
    ASSERT_TRUE(waitFor([this] { return noticeText() == "Too many requests"; }));
    // One more tick after the refusal shows that the failed resend did not start a new countdown.
    clock_.advance(1s);
    EXPECT_TRUE(resend->isVisible());

    // A good one: the countdown starts again at the next tick.
    click(page, "resendCode");
    // The remaining time is set back to 120 when the reply arrives, but the label and the button
    // change only with the tick below, which shows 119.
    ASSERT_TRUE(waitFor([&] { return page->remainingSeconds() == PinCodeVerificationV::kResendSeconds; }));
    // The request that opened the page, the refused resend and the good one.
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/req_sms_code")), 3);
    clock_.advance(1s);
    EXPECT_EQ(countdown->text(), "119");
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_FALSE(resend->isVisible());

    // In Persian the countdown has Persian digits; the code field stays left to right.
    installAppLanguage(QStringLiteral("fa"));
    // The label is rewritten by the tick, so the new digits appear with the next second: 119
    // becomes 118.
    clock_.advance(1s);
    EXPECT_EQ(countdown->text(), QString::fromUtf8("۱۱۸"));
    EXPECT_EQ(page->codeField()->layoutDirection(), Qt::LeftToRight);
    // The language applies to the whole application, and other tests compare English texts.
    installAppLanguage(QStringLiteral("en"));

    // Closing the page stops the ticker.
    const qsizetype timers = clock_.pendingTimers();
    app_->pop();
    // A widget released with deleteLater is destroyed only when this event is delivered, so it is
    // delivered here instead of waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock_.advance(5s);
    // Only a drop is required, because other parts of the application may have timers on the same
    // clock.
    EXPECT_LT(clock_.pendingTimers(), timers);
}

TEST_F(SignInFlow, TheFieldRefusesNumbersBeforeAnyRequest) {
    struct Case {
        const char* typed;
        const char* message;
    };
    LoginGetPhoneV* screen = startShell();
    // Nothing and mere blanks ask for a number, while an incomplete one is called invalid. "+1 201
    // 555 012" is one digit short of the number that passes below.
    for (const Case& c : {Case{"", "Please enter your phone number"}, Case{"   ", "Please enter your phone number"},
                          Case{"+98912", "Invalid phone number"}, Case{"12", "Invalid phone number"},
                          Case{"+1 201 555 012", "Invalid phone number"}, Case{"0098 912 345 678", "Invalid phone number"}}) {
        screen->phoneInput()->field()->clear();
        typePhone(screen, QString::fromLatin1(c.typed));
        click(screen, "phoneConfirm");
        QCoreApplication::processEvents();
        EXPECT_EQ(screen->phoneInput()->errorText(), c.message) << c.typed;
        EXPECT_FALSE(screen->isBusy()) << c.typed;
    }
    // Counted after the loop, so it covers all the cases: the refusals happen on the screen
    // itself.
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/req_sms_code")), 0);
    // Validated as the user types, once touched: a valid number clears the message.
    screen->phoneInput()->field()->clear();
    typePhone(screen, QStringLiteral("+1 201 555 0123"));
    // There is no click before this check, so typing alone must have removed the last case's
    // message.
    EXPECT_TRUE(screen->phoneInput()->errorText().isEmpty());
    EXPECT_TRUE(screen->phoneInput()->isValid());
}

TEST_F(SignInFlow, NationalNumbersUseTheChosenCountry) {
    LoginGetPhoneV* screen = startShell();
    screen->phoneInput()->setCountry(QStringLiteral("IR"));
    // Persian digits and the national prefix: the Iranian number in international form.
    typePhone(screen, QString::fromUtf8("۰۹۱۲ ۳۴۵ ۶۷۸۹"));
    // Far longer than the detection delay, so a switch would have happened by now.
    clock_.advance(1s);
    EXPECT_EQ(screen->selectedCountry(), "IR");  // a number without a prefix never changes the country
    click(screen, "phoneConfirm");
    ASSERT_TRUE(waitFor([this] { return codePage() != nullptr; }));
    // The leading 0 is dropped and +98 put in front: 0912 345 6789 becomes +989123456789.
    EXPECT_EQ(codePage()->phone(), kIranPhone);
}

TEST_F(SignInFlow, TheTypedPrefixSwitchesTheCountryAfterAQuarterSecond) {
    LoginGetPhoneV* screen = startShell();
    screen->phoneInput()->setCountry(QStringLiteral("US"));
    typePhone(screen, QStringLiteral("0049 151"));
    clock_.advance(LoginGetPhoneV::kCountryDetectionDelay - 1ms);
    EXPECT_EQ(screen->selectedCountry(), "US");
    // The two waits together are longer than one delay. If the digit did not restart the wait, the
    // country would already have changed at the next check.
    QTest::keyClicks(screen->phoneInput()->field(), QStringLiteral("2"));  // each keystroke starts the wait again
    clock_.advance(LoginGetPhoneV::kCountryDetectionDelay - 1ms);
    EXPECT_EQ(screen->selectedCountry(), "US");
    clock_.advance(1ms);
    EXPECT_EQ(screen->selectedCountry(), "DE");
    EXPECT_EQ(screen->phoneInput()->countryButton()->text().contains(QStringLiteral("+49")), true);
    // A country that shares the dial code stays while the number is incomplete.
    screen->phoneInput()->field()->clear();
    screen->phoneInput()->setCountry(QStringLiteral("CA"));
    // +1 alone fits both US and Canada, and "41" is too little to decide, so the choice made by
    // hand has to win.
    typePhone(screen, QStringLiteral("+1 41"));
    clock_.advance(1s);
    EXPECT_EQ(screen->selectedCountry(), "CA");
}

TEST_F(SignInFlow, TheCountryPickerSearchesAndChooses) {
    LoginGetPhoneV* screen = startShell();
    // Typed before the country is chosen, to show that the same digits are read anew afterwards.
    typePhone(screen, QStringLiteral("15123456789"));
    click(screen, "phoneCountry");
    PickerDialog* picker = nullptr;
    // The assignment inside the condition is intended: the wait looks for the dialog and keeps the
    // pointer for the lines below.
    ASSERT_TRUE(waitFor([&] { return (picker = window_->findChild<PickerDialog*>()) != nullptr; }));
    QTest::keyClicks(picker->searchField(), QStringLiteral("germ"));
    ASSERT_EQ(picker->rows().size(), 1);
    QTest::mouseClick(picker->rows().first(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->selectedCountry() == "DE"; }));
    // The national number now reads as a German one.
    EXPECT_TRUE(screen->phoneInput()->isValid());
    EXPECT_EQ(screen->phoneInput()->value().international, "+4915123456789");
}

TEST_F(SignInFlow, TheDemoNumberSignsInWithoutARequest) {
    LoginGetPhoneV* screen = startShell();
    // The number has no prefix, so the country must be set for it to be read as the demo number.
    screen->phoneInput()->setCountry(QStringLiteral("US"));
    typePhone(screen, QStringLiteral("(999) 888-7766"));
    click(screen, "phoneConfirm");
    ASSERT_TRUE(signedInAs("demo-user-001"));
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/req_sms_code")), 0);
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/login_with_sms")), 0);
    EXPECT_EQ(DemoModeService::I().mode(), AppMode::demo);
}

TEST_F(SignInFlow, AFailedOrStuckCodeRequestLetsTheUserTryAgain) {
    LoginGetPhoneV* screen = startShell();
    // No pass value: the request fails before anything is sent, with its own text.
    PreferenceContainer* dev = PreferenceStore::I().opened(QStringLiteral("dev"));
    // Waits for the removal to finish, so the click below cannot still find the value.
    runTask(dev->remove(QStringLiteral("state.sms_pass")), 2s);
    typePhone(screen, kUsPhone);
    click(screen, "phoneConfirm");
    ASSERT_TRUE(waitFor([&] { return !screen->isBusy(); }));
    EXPECT_EQ(noticeText(), "SMS sign-in is not set up on this installation. Please contact support.");
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/req_sms_code")), 0);
    // Put back for the second half, which needs the request to get as far as the cloud.
    runTask(dev->write(QStringLiteral("state.sms_pass"), Json(kPass)), 2s);

    // A cloud that does not answer: the client gives up after its 15 s receive time-out, within the
    // screen's 30 s; busy is cleared, and a late answer opens nothing.
    cloud_.auth().holdCodeRequests(true);
    AppNotice::resetDuplicateGuard();
    click(screen, "phoneConfirm");
    // Time may move only once the cloud holds the request. Otherwise the time-out might not be
    // running yet.
    ASSERT_TRUE(waitFor([&] { return screen->isBusy() && requestsTo(QStringLiteral("/auth/req_sms_code")) == 1; }));
    // One millisecond before 15 s the screen must still be busy. The next millisecond reaches the
    // limit.
    clock_.advance(14999ms);
    EXPECT_TRUE(screen->isBusy());
    clock_.advance(1ms);
    ASSERT_TRUE(waitFor([&] { return !screen->isBusy(); }));
    EXPECT_FALSE(noticeText().isEmpty());
    cloud_.auth().holdCodeRequests(false);
    // Real time for the released answer to arrive. The missing code page then shows that it was
    // ignored.
    QTest::qWait(50);
    EXPECT_EQ(codePage(), nullptr);
    // Trying again works.
    click(screen, "phoneConfirm");
    // The number is still in the field, so a click is enough for the new attempt.
    EXPECT_TRUE(waitFor([this] { return codePage() != nullptr; }));
}

TEST_F(SignInFlow, OfflineModeAfterItsConfirmation) {
    LoginGetPhoneV* screen = startShell();
    click(screen, "offlineMode");
    ASSERT_TRUE(waitFor([this] { return dialog("offlineModeDialog") != nullptr; }));
    click(dialog("offlineModeDialog"), "offlineCancel");
    ASSERT_TRUE(waitFor([this] { return dialog("offlineModeDialog") == nullptr; }));
    // Runs whatever the cancelled dialog left queued, so that a sign-in started by mistake would
    // show up in the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(Auth::I().currentUser(), nullptr);
    EXPECT_FALSE(screen->isBusy());

    click(screen, "offlineMode");
    ASSERT_TRUE(waitFor([this] { return dialog("offlineModeDialog") != nullptr; }));
    click(dialog("offlineModeDialog"), "offlineContinue");
    ASSERT_TRUE(signedInAs("offline-user-001"));
    EXPECT_EQ(DemoModeService::I().mode(), AppMode::offline);
}

TEST_F(SignInFlow, LegalAndSupportLinksOpenInTheBrowser) {
    LoginGetPhoneV* screen = startShell();
    auto* links = screen->findChild<LoginLegalLinks*>();
    ASSERT_TRUE(links);
    // Emits the label's signal directly, which avoids having to find the link's position within
    // the text. The link carries a key, and the address opened for it comes from LegalUrls.
    emit links->label()->linkActivated(LoginLegalLinks::kTermsKey);
    emit links->label()->linkActivated(LoginLegalLinks::kPrivacyKey);
    click(screen, "signInSupport");
    ASSERT_TRUE(waitFor([] { return openedUrls().size() == 3; }));
    EXPECT_EQ(openedUrls()[0], LegalUrls::terms());
    EXPECT_EQ(openedUrls()[1], LegalUrls::privacy());
    EXPECT_EQ(openedUrls()[2].path(), "/support");
    EXPECT_EQ(openedUrls()[2].scheme(), "https");
    // No browser: a dialog says so and gives the address to copy.
    UrlLauncherPlugin::Opener previous = UrlLauncherPlugin::setOpener([](const QUrl&) { return false; });
    AppNotice::resetDuplicateGuard();
    emit links->label()->linkActivated(LoginLegalLinks::kTermsKey);
    ASSERT_TRUE(waitFor([this] { return dialog("infoDialog") != nullptr; }));
    const auto* message = dialog("infoDialog")->findChild<QLabel*>(QStringLiteral("dialogMessage"));
    ASSERT_TRUE(message);
    // Compared in fully encoded form, the one that can be pasted into a browser as it stands.
    EXPECT_TRUE(message->text().contains(LegalUrls::terms().toString(QUrl::FullyEncoded))) << message->text().toStdString();
    click(dialog("infoDialog"), "dialogConfirm");
    UrlLauncherPlugin::setOpener(previous);
}

}  // namespace detail_sign_in_flow_test
