// The name dialog after signing in to an account without a display name, in the running shell
// against FakeCloud: it appears, saves the name to the cloud profile, shows a refusal in place, and
// "Not now" closes it and is remembered.

#include "sign_in_world.h"

#include "dialogs/d_user_name_prompt.h"
#include "platform/secure_storage.h"
#include "services/user_model.h"
#include "services/user_name_prompt.h"
#include "wids/app_button.h"

#include <QLabel>

namespace detail_user_name_prompt_test {

using namespace sign_in_world;

// Signs in to an account without a name and checks the ways out of the name dialog. The fixture
// adds that account, and signInNameless goes through phone number, code and confirm until the
// dialog is up; the tests then work on the pointer it returns. Results are read from outside the
// dialog: the requests the cloud received, Auth's current user and secure storage. The language
// test skips the sign-in and builds its dialogs directly.
inline const QString kNamelessPhone = QStringLiteral("+989123456787");
inline constexpr int kNamelessCode = 112358;

class UserNamePromptUi : public SignInWorld {
protected:
    void SetUp() override {
        SignInWorld::SetUp();
        // The profile has an _id and no name, which is the state the dialog is for. The same id
        // goes into the key that storedDismissal reads.
        cloud_.auth().addAccount({kNamelessPhone, kNamelessCode, Json::object({{"_id", "u-nameless"}}), std::nullopt});
    }

    // Signs in to the nameless account and waits for the name dialog.
    UserNamePromptDialog* signInNameless() {
        // A missing page or a dialog that never comes gives nullptr, so a test must assert on the
        // result before using it.
        PinCodeVerificationV* page = requestCode(kNamelessPhone);
        if (!page) return nullptr;
        typeCode(page, QString::number(kNamelessCode));
        click(page, "codeConfirm");
        if (!waitFor([this] { return shownDialog() != nullptr; })) return nullptr;
        return shownDialog();
    }

    UserNamePromptDialog* shownDialog() const { return qobject_cast<UserNamePromptDialog*>(dialog("userNameDialog")); }

    // All three conditions must hold in the same poll. The last one is needed because the phone
    // page alone on the stack also makes a page count of 1.
    bool onHome() {
        return waitFor([this] { return !shownDialog() && app_->pageCount() == 1 && app_->homeScreen() != ScreenRoutes::kLoginGetPhoneV; });
    }

    Json cloudName() {
        // The last request counts, so after a refused save and a retry this is the retry's name. A
        // null Json stands for no request.
        const QList<RestRequest> patches = cloud_.auth().receivedAt(QStringLiteral("/user/profile"));
        return patches.isEmpty() ? Json() : patches.last().body.value("name", Json());
    }

    std::optional<QString> storedDismissal() {
        return runTask(SecureStorage::read(userNamePromptDismissalKey(QStringLiteral("u-nameless"))), 20s);
    }
};

TEST_F(UserNamePromptUi, SavingANameSendsItToTheProfileAndClosesTheDialog) {
    UserNamePromptDialog* shown = signInNameless();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->findChild<QLabel*>(QStringLiteral("userNameTitle"))->text(), "What should others call you?");
    EXPECT_TRUE(shown->field()->text().isEmpty());
    EXPECT_EQ(shown->field()->maxLength(), 80);
    EXPECT_TRUE(waitFor([shown] { return shown->field()->hasFocus(); }));
    // A tap outside leaves it open.
    ModalFrame* frame = window_->findChild<ModalFrame*>();
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(shownDialog(), shown);

    // Spaces only count as no name: the dialog says so and sends nothing.
    typeText(shown->field(), QStringLiteral("   "));
    click(shown, "userNameSave");
    ASSERT_TRUE(waitFor([shown] { return shown->errorLabel()->isVisible(); }));
    EXPECT_EQ(shown->errorLabel()->text(), "Enter a name or choose Not now.");
    EXPECT_TRUE(cloud_.auth().receivedAt(QStringLiteral("/user/profile")).isEmpty());

    shown->field()->clear();
    // The outer spaces must not survive: " Nima " in the field becomes "Nima" both in the request
    // and in currentUser.
    typeText(shown->field(), QStringLiteral(" Nima "));
    click(shown, "userNameSave");
    // Both buttons wait for the answer.
    EXPECT_EQ(shown->saveButton()->text(), "Saving...");
    EXPECT_FALSE(shown->saveButton()->isEnabled());
    EXPECT_FALSE(shown->notNowButton()->isEnabled());
    // From here on the dialog is gone, so `shown` must not be used again.
    ASSERT_TRUE(onHome());
    EXPECT_EQ(cloudName(), "Nima");
    ASSERT_TRUE(Auth::I().currentUser());
    EXPECT_EQ(Auth::I().currentUser()->displayName, "Nima");
}

TEST_F(UserNamePromptUi, ARefusedSaveShowsTheCloudsTextAndLetsTheUserTryAgain) {
    UserNamePromptDialog* shown = signInNameless();
    ASSERT_TRUE(shown);
    // Set after the sign-in and before the click, so that the refusal meets the save. It holds for
    // one request; the second save gets the normal answer.
    cloud_.auth().replyNextWith(QStringLiteral("/user/profile"), 400, R"({"message":"Name not allowed"})");
    typeText(shown->field(), QStringLiteral("Nima"));
    click(shown, "userNameSave");
    ASSERT_TRUE(waitFor([shown] { return shown->errorLabel()->isVisible(); }));
    EXPECT_EQ(shown->errorLabel()->text(), "Name not allowed");
    EXPECT_EQ(shown->saveButton()->text(), "Save");
    EXPECT_TRUE(shown->saveButton()->isEnabled());
    EXPECT_TRUE(shown->notNowButton()->isEnabled());
    EXPECT_EQ(shownDialog(), shown);

    // Nothing is typed again: the name the cloud gets now is the one the field kept through the
    // refusal.
    click(shown, "userNameSave");
    ASSERT_TRUE(onHome());
    EXPECT_EQ(cloudName(), "Nima");
}

TEST_F(UserNamePromptUi, NotNowClosesTheDialogAndIsRemembered) {
    UserNamePromptDialog* shown = signInNameless();
    ASSERT_TRUE(shown);
    click(shown, "userNameNotNow");
    ASSERT_TRUE(onHome());
    EXPECT_TRUE(cloud_.auth().receivedAt(QStringLiteral("/user/profile")).isEmpty());
    EXPECT_EQ(storedDismissal(), QStringLiteral("1"));
}

// Every language has the dialog's texts; Persian and Arabic read right to left.
TEST_F(UserNamePromptUi, TheDialogSpeaksTheAppsLanguage) {
    for (const char* language : {"fa", "de", "ar"}) {
        SCOPED_TRACE(language);
        runTask(ThemeController::to().setLocale(QString::fromLatin1(language)), 5s);
        auto* shown = new UserNamePromptDialog(UserNamePromptAnswers{});
        // The dialog has no parent here, so this pointer deletes it at the end of each round.
        const std::unique_ptr<QWidget> owner(shown);
        // A text without a translation would come out in English, so being different from the
        // English text is the sign that one exists.
        EXPECT_NE(shown->findChild<QLabel*>(QStringLiteral("userNameTitle"))->text(), "What should others call you?");
        EXPECT_NE(shown->saveButton()->text(), "Save");
        EXPECT_NE(shown->notNowButton()->text(), "Not now");
        EXPECT_EQ(shown->isRightToLeft(), std::string_view(language) != "de");
    }
    // The locale is shared by the whole process, and the other tests compare with English texts.
    runTask(ThemeController::to().setLocale(QStringLiteral("en")), 5s);
}

}  // namespace detail_user_name_prompt_test
