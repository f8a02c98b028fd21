// The app settings screen and the account deletion dialog in the running shell: the cards' columns by
// width, the language names, the dialog's password and SMS variants, and the failure texts.

#include "dialog_fixture.h"
#include "services/backend_service.h"
#include "services/rpc_remote_service.h"
#include "utils/bidi_isolate.h"
#include "views/screen_routes.h"
#include "views/settings/account_settings_v.h"
#include "views/settings/d_delete_account.h"
#include "views/settings/language_init_v.h"
#include "theme/theme_controller.h"
#include "platform/preference_store.h"
#include "run_task.h"
#include "kept_notices.h"
#include <algorithm>
#include <QDir>
#include <QRadioButton>
#include "test_world.h"
#include "views/settings/settings_tiles.h"
#include "views/settings/settings_v.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/settings_section_card.h"
#include "wids/value_text.h"
#include "wids/w_toggle.h"
#include "globals.h"
#include "wait_until.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace detail_settings_ui_test {

using namespace std::chrono_literals;

// Fixture for the settings screen and the deletion dialog. SetUp puts a preference store and a
// ThemeController in place before the shell of DialogTest. Tests of the screen then go through
// openSettings() or a pushed route, while tests of the dialog call openDialog() with a Script and
// drive the open dialog with dialog(), button() and type().
class Settings : public DialogTest {
protected:
    // The app's language and theme held by the real controller over a preference file of the test.
    void SetUp() override {
        // The store has to be installed first, because the next line reaches it through
        // PreferenceStore::I().
        PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder()));
        defaults_ = runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 2s);
        // The controller is built from the opened container and registered under its type, which
        // is how the tests find it again. The base SetUp runs last, so whatever it sets up already
        // finds store and controller in place.
        Registry::put(std::make_unique<ThemeController>(*defaults_));
        DialogTest::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the base goes down while the store is still installed, and only
        // then is the store taken away.
        DialogTest::TearDown();
        PreferenceStore::install(nullptr);
    }
    // Borrowed from the store by SetUp; the fixture does not delete it.
    PreferenceContainer* defaults_ = nullptr;

    // Pushes the screen by its route name and returns the page that is visible, or null when none
    // is, so callers assert the result before they use it.
    SettingsV* openSettings() {
        Navigator::pushNamed(ScreenRoutes::kSettingsV);
        QCoreApplication::processEvents();
        SettingsV* page = nullptr;
        // findChildren searches the whole window, so pages of earlier rounds of a loop can turn up
        // beside the new one; visibility tells them apart.
        for (SettingsV* shown : window_->findChildren<SettingsV*>())
            if (shown->isVisible()) page = shown;  // a popped one may wait for its deletion
        // Columns and card heights mean nothing before the first layout, hence the wait for a grid
        // with a width. Its result is dropped: after two seconds the page is returned as it is and
        // the caller's checks decide.
        if (page) (void)QTest::qWaitFor([page] { return page->grid()->width() > 0; }, 2000);
        return page;
    }

    // The dialog with its answers scripted: each code request and each submission answers the next
    // entry (none = success), and the submitted proofs are kept.
    struct Script {
        // Used up from the front. An entry of nullopt and an exhausted list both mean success, so
        // a test lists its refusals and can leave out the successes after them.
        QList<std::optional<QString>> codeAnswers;
        QList<std::optional<QString>> submitAnswers;
        QList<DeleteAccountProof> submitted;
    };
    // Both lambdas share the script with the test, which can therefore read or clear it while the
    // dialog is open. Their captures live in the lambda objects and not in the coroutine frames,
    // so the lambdas are moved into the dialog call and must outlive the tasks they start.
    Answer<std::optional<bool>> openDialog(DeleteAccountProofKind kind, std::shared_ptr<Script> script) {
        DeleteAccountRequestCode code = [script]() -> Task<std::optional<QString>> {
            co_return script->codeAnswers.isEmpty() ? std::nullopt : script->codeAnswers.takeFirst();
        };
        DeleteAccountSubmit submit = [script](DeleteAccountProof proof) -> Task<std::optional<QString>> {
            // Kept before the answer is chosen, so refused proofs are in the list as well as
            // accepted ones.
            script->submitted.append(proof);
            co_return script->submitAnswers.isEmpty() ? std::nullopt : script->submitAnswers.takeFirst();
        };
        return ask(dDeleteAccount(std::move(code), std::move(submit), kind, QStringLiteral("+989121234567")));
    }
    // Looked up by object name at each call instead of being stored, since tests open several
    // dialogs one after another and an old pointer could outlive its dialog.
    DeleteAccountDialog* dialog() { return inFrame<DeleteAccountDialog>(QStringLiteral("delete-account-dialog")); }
    AppButton* button(const QString& name) { return inFrame<AppButton>(name); }
    // Sends real key events, so the field's input rules apply as they do for a user; setText()
    // would go past a validator. Text is added to what the field already holds.
    void type(const QString& text) {
        QTest::keyClicks(dialog()->field(), text);
        QCoreApplication::processEvents();
    }
};

TEST_F(Settings, CardsStandInOneColumnUnder720OfInnerWidthAndNeverInThree) {
    // The widths are those of the window, while the rule is about the space inside it, so the
    // failure message prints the grid's own width too. 1900 is there to show that more room does
    // not bring a third column.
    const struct {
        int width;
        int columns;
    } cases[] = {{600, 1}, {719, 1}, {900, 2}, {1300, 2}, {1900, 2}};
    for (const auto& c : cases) {
        // Resized before the page is pushed, so each page is opened at the width under test and
        // not reflowed from the one before.
        window_->resize(c.width, 800);
        SettingsV* page = openSettings();
        ASSERT_TRUE(page) << c.width;
        (void)QTest::qWaitFor([page] { return page->grid()->width() == page->grid()->parentWidget()->contentsRect().width(); }, 500);
        // The wait above lets the grid fill the inner width of its parent, as the count follows
        // from the width. It gives up after 500 ms, and the count is checked either way.
        EXPECT_EQ(page->grid()->columnCount(), c.columns) << c.width << " inner " << page->grid()->width();
        EXPECT_EQ(page->findChildren<SettingsSectionCard*>().size(), 6);
        // The page is popped and events are run, so the next width starts with a new page.
        app_->pop();
        QCoreApplication::processEvents();
    }
}

// At 1280x720 every card is as high as it asks to be and lies wholly inside the page that scrolls it,
// in both directions: the last row (Account and About) was cut at the bottom. The version keeps its
// order inside a right-to-left line.
TEST_F(Settings, At1280x720EveryCardIsShownWhole) {
    // The version is global to the program, so the old value is kept here and put back at the end
    // of the test.
    const QString before = appVersion();
    setAppVersion(QStringLiteral("4.10.48+2219"));
    for (const char* language : {"en", "fa"}) {
        SCOPED_TRACE(language);
        installAppLanguage(QString::fromLatin1(language));
        window_->resize(1280, 720);
        SettingsV* page = openSettings();
        ASSERT_TRUE(page);
        QWidget* body = page->grid()->parentWidget();
        const QList<SettingsSectionCard*> cards = page->findChildren<SettingsSectionCard*>();
        // An assertion and not an expectation: with an empty list the all_of below would hold at
        // once and cards.first() would have nothing to return.
        ASSERT_EQ(cards.size(), 6);
        // The page settles in a few rounds of layout (a scroll bar that comes or goes changes the width,
        // and the cards' heights with it): the checks below hold once the grid has its final height.
        (void)QTest::qWaitFor([&] {
            return std::all_of(cards.begin(), cards.end(), [&](SettingsSectionCard* card) {
                // geometry() is in the coordinates of a widget's parent, so this comparison relies
                // on the cards being direct children of the grid.
                return page->grid()->rect().contains(card->geometry());
            });
        }, 2000);
        for (SettingsSectionCard* card : cards) {
            // Where text wraps, the height a card needs depends on its width, so the size hint
            // alone would be the wrong measure; it serves for cards whose height does not follow
            // the width.
            const int wanted = card->hasHeightForWidth() ? card->heightForWidth(card->width()) : card->sizeHint().height();
            // The card's first label, used just to name the card in a failure message; a card
            // without one gets an empty name.
            const std::string name = card->findChild<QLabel*>() ? card->findChild<QLabel*>()->text().toStdString() : std::string();
            EXPECT_GE(card->height(), wanted) << name << " at " << card->width() << " wide, y " << card->y();
            // A card draws only inside the grid that holds it, and the grid only inside the page's body.
            EXPECT_TRUE(page->grid()->rect().contains(card->geometry()))
                << name << " bottom " << card->geometry().bottom() << " of the grid's " << page->grid()->height();
            // The card's corner is carried over into the body's coordinates. For example, a card
            // at (0, 500) in a grid that stands at (10, 20) in the body has its corner at (10,
            // 520).
            const QRect inBody(card->mapTo(body, QPoint(0, 0)), card->size());
            EXPECT_TRUE(body->rect().contains(inBody)) << card->objectName().toStdString() << " bottom " << inBody.bottom()
                                                       << " of " << body->height();
        }
        const QString version = page->findChild<SettingsTile*>(QStringLiteral("settings-about"))->subtitle();
        // Checked with contains() because the subtitle also holds a translated label. The isolate
        // marks are part of the expected text in both languages, not just in the right-to-left
        // one.
        EXPECT_TRUE(version.contains(ltrIsolate(QStringLiteral("4.10.48+2219")))) << version.toStdString();
        grab(QStringLiteral("settings-1280-") + QString::fromLatin1(language), {cards.first()});
        app_->pop();
        QCoreApplication::processEvents();
    }
    setAppVersion(before);
}

TEST_F(Settings, ShowsTheLanguageAndThemeAndTheLockedAppLockSwitch) {
    SettingsV* page = openSettings();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->findChild<SettingsTile*>(QStringLiteral("settings-language"))->subtitle(), QStringLiteral("English"));
    auto* lock = page->findChild<SettingsTile*>(QStringLiteral("app-lock-settings"));
    ASSERT_TRUE(lock);
    // The cast gives null for a widget of another class, so the assertion below proves the kind of
    // control before its state is read.
    auto* lockSwitch = qobject_cast<WSwitch*>(lock->trailing());
    ASSERT_TRUE(lockSwitch) << "the app's own switch";
    EXPECT_FALSE(lockSwitch->isChecked());
    EXPECT_FALSE(lock->trailing()->isEnabled());
    // Every on-off choice of the page is the app's switch, as on every other screen, never a check box.
    EXPECT_TRUE(page->findChildren<QCheckBox*>().isEmpty());
    // At least two, so that the absence of check boxes above cannot be met by a page without
    // switches.
    EXPECT_GE(page->findChildren<WSwitch*>().size(), 2);
    EXPECT_TRUE(page->findChild<SettingsTile*>(QStringLiteral("settings-about"))->subtitle().startsWith(QStringLiteral("Version: ")));
    // The four supported codes give the language's own name; "fr" and the empty code fall back to
    // English. The names go through fromUtf8 because some are outside Latin-1, which is enough for
    // the codes.
    const std::pair<const char*, const char*> names[] = {{"en", "English"}, {"fa", "فارسی"}, {"de", "Deutsch"}, {"ar", "العربية"}, {"fr", "English"}, {"", "English"}};
    for (const auto& [code, name] : names) EXPECT_EQ(SettingsV::languageName(QString::fromLatin1(code)), QString::fromUtf8(name)) << code;
    // The account row opens the account screen by name.
    QTest::mouseClick(page->findChild<SettingsTile*>(QStringLiteral("settings-account")), Qt::LeftButton);
    // Runs what the click has queued, before the account page is looked for in the whole window.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->findChild<AccountSettingsV*>());
}

TEST_F(Settings, FailureTextsFollowTheMessageCode) {
    // Held as exception_ptr so that one table can mix the app's exceptions with a foreign
    // runtime_error, which must still give a readable text.
    const struct {
        std::exception_ptr failure;
        const char* text;
    } deletion[] = {
        {std::make_exception_ptr(AccountDeletionException(400, QStringLiteral("user.delete_confirmation_required"))),
         "Account deletion now needs confirmation. Please update the app and try again."},
        {std::make_exception_ptr(AccountDeletionException(401, QStringLiteral("auth.wrong_password"))), "Incorrect password."},
        {std::make_exception_ptr(AccountDeletionException(429, QStringLiteral("auth.too_many_password_attempts"))),
         "Too many password attempts. Please try again in 15 minutes."},
        {std::make_exception_ptr(AccountDeletionException(400, QStringLiteral("auth.wrong_code"))),
         "Incorrect or expired code. Request a new code if needed."},
        {std::make_exception_ptr(AccountDeletionException(400, QStringLiteral("auth.invalid_code_format"))),
         "Incorrect or expired code. Request a new code if needed."},
        {std::make_exception_ptr(AccountDeletionException(429, QStringLiteral("auth.too_many_attempts"))), "Too many attempts. Request a new code."},
        {std::make_exception_ptr(AccountDeletionException(400, QStringLiteral("Auth.Wrong_Password"))), "Failed to delete account. Please try again."},
        {std::make_exception_ptr(AccountDeletionException(std::nullopt, std::nullopt)), "Failed to delete account. Please try again."},
        {std::make_exception_ptr(std::runtime_error("socket")), "Failed to delete account. Please try again."},
    };
    // The message code picks the text, not the status: 429 stands with two codes and gives two
    // texts, and 400 with "auth.wrong_code" differs from 400 with
    // "user.delete_confirmation_required". The match is case-sensitive, so "Auth.Wrong_Password"
    // gets the general text, as do a missing code and a foreign exception.
    for (const auto& c : deletion) EXPECT_EQ(deleteAccountErrorText(c.failure), QString::fromUtf8(c.text)) << c.text;
    const QString recently = QStringLiteral("A code was sent recently. Please wait a few minutes before requesting another.");
    const QString couldNot = QStringLiteral("Could not send the code. Please try again.");
    // Here the status counts too: 429 without a message code already means a code was sent
    // recently. With status 400 the two SMS codes lead to the same text, and the other failures
    // get the general one.
    const struct {
        std::exception_ptr failure;
        QString text;
    } code[] = {
        {std::make_exception_ptr(AccountDeletionCodeException(429, std::nullopt)), recently},
        {std::make_exception_ptr(AccountDeletionCodeException(400, QStringLiteral("auth.sms_rate_limit"))), recently},
        {std::make_exception_ptr(AccountDeletionCodeException(400, QStringLiteral("auth.sms_phone_cooldown"))), recently},
        {std::make_exception_ptr(AccountDeletionCodeException(500, QStringLiteral("server"))), couldNot},
        {std::make_exception_ptr(std::runtime_error("socket")), couldNot},
    };
    for (const auto& c : code) EXPECT_EQ(deleteAccountCodeErrorText(c.failure), c.text) << c.text.toStdString();
}

TEST_F(Settings, SmsVariantTakesSixDigitsOnlyAfterASentCode) {
    auto script = std::make_shared<Script>();
    // The first request is refused and the second succeeds; the submissions below follow the same
    // pattern, so each path is walked once in one dialog.
    script->codeAnswers = {QStringLiteral("A code was sent recently. Please wait a few minutes before requesting another."), std::nullopt};
    script->submitAnswers = {QStringLiteral("Incorrect or expired code. Request a new code if needed."), std::nullopt};
    auto answer = openDialog(DeleteAccountProofKind::sms, script);
    ASSERT_TRUE(dialog());
    // The number reads left to right inside the dialog's paragraph, as on the account page.
    ASSERT_TRUE(inFrame<QLabel>(QStringLiteral("delete-account-phone")));
    EXPECT_EQ(inFrame<QLabel>(QStringLiteral("delete-account-phone"))->text(), ltrIsolate(QStringLiteral("+989121234567")));
    // Without a sent code there is nothing to type, so both the field and the confirm button start
    // disabled.
    EXPECT_FALSE(dialog()->field()->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("delete-account-confirm"))->isEnabled());
    // A refused request keeps the field closed.
    button(QStringLiteral("delete-account-send-code"))->click();
    (void)QTest::qWaitFor([this] { return !dialog()->errorText().isEmpty(); }, 2000);
    // The callback's text is shown word for word; the dialog adds nothing to it.
    EXPECT_EQ(dialog()->errorText(), QStringLiteral("A code was sent recently. Please wait a few minutes before requesting another."));
    EXPECT_FALSE(dialog()->field()->isEnabled());
    button(QStringLiteral("delete-account-send-code"))->click();
    (void)QTest::qWaitFor([this] { return dialog()->codeSent(); }, 2000);
    // Success opens the field, and the lines below show that it also clears the old refusal and
    // renames the button for a repeat request.
    EXPECT_TRUE(dialog()->field()->isEnabled());
    EXPECT_TRUE(dialog()->errorText().isEmpty());
    EXPECT_EQ(button(QStringLiteral("delete-account-send-code"))->text(), QStringLiteral("Send a new code"));
    // The letter and the dash are dropped and the digits around them kept: "12a3-45" leaves 12345,
    // one digit short, so confirm stays disabled.
    type(QStringLiteral("12a3-45"));
    EXPECT_EQ(dialog()->field()->text(), QStringLiteral("12345"));
    EXPECT_FALSE(button(QStringLiteral("delete-account-confirm"))->isEnabled());
    // The 6 completes the code and the 7 is refused, as the field stops at six digits.
    type(QStringLiteral("67"));
    EXPECT_EQ(dialog()->field()->text(), QStringLiteral("123456"));
    ASSERT_TRUE(button(QStringLiteral("delete-account-confirm"))->isEnabled());
    // A refused code empties the field and shows why; the next keystroke clears the text.
    button(QStringLiteral("delete-account-confirm"))->click();
    (void)QTest::qWaitFor([this] { return !dialog()->errorText().isEmpty(); }, 2000);
    EXPECT_EQ(dialog()->field()->text(), QString());
    // One key is typed alone so that the clearing of the error is seen at the first keystroke.
    // With the 54321 typed next, the field holds 654321.
    type(QStringLiteral("6"));
    EXPECT_TRUE(dialog()->errorText().isEmpty());
    type(QStringLiteral("54321"));
    // Return in the field submits just as the confirm button does.
    QTest::keyClick(dialog()->field(), Qt::Key_Return);
    ASSERT_TRUE(answered(answer));
    // Compared as optionals, so a dialog that was merely dismissed fails the check instead of
    // being read as a bool.
    EXPECT_EQ(**answer, std::optional<bool>(true));
    // The refused 123456 is the first entry and the accepted 654321 the second.
    ASSERT_EQ(script->submitted.size(), 2);
    EXPECT_EQ(script->submitted[1].kind, DeleteAccountProofKind::sms);
    EXPECT_EQ(script->submitted[1].value, QStringLiteral("654321"));
}

TEST_F(Settings, PasswordVariantSendsSpacesUnchangedAndCloses) {
    for (const char* close : {"cancel", "escape", "outside", "delete"}) {
        auto script = std::make_shared<Script>();
        // One refusal for the first attempt. The list is then empty, so the second submission,
        // made only in the "delete" round, succeeds.
        script->submitAnswers = {QStringLiteral("Incorrect password.")};
        auto answer = openDialog(DeleteAccountProofKind::password, script);
        ASSERT_TRUE(dialog()) << close;
        EXPECT_EQ(dialog()->field()->echoMode(), QLineEdit::Password);
        // A refused password leaves the field empty.
        type(QStringLiteral("wrong-one"));
        button(QStringLiteral("delete-account-confirm"))->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog()->errorText().isEmpty(); }, 2000)) << close;
        EXPECT_EQ(dialog()->field()->text(), QString()) << close;
        // Forgets the refused attempt, so the counts at the end of the round cover just what the
        // chosen way of closing sends.
        script->submitted.clear();
        EXPECT_FALSE(button(QStringLiteral("delete-account-confirm"))->isEnabled());
        // Three spaces are a password like any other: they enable the button that an empty field
        // keeps disabled, which shows that the text is not trimmed.
        type(QStringLiteral("   "));
        EXPECT_TRUE(button(QStringLiteral("delete-account-confirm"))->isEnabled());
        const QString how = QString::fromLatin1(close);
        if (how == "cancel") button(QStringLiteral("delete-account-cancel"))->click();
        else if (how == "escape") pressEscape();
        else if (how == "outside") {
            // The tap is expected to change nothing, so this round needs Escape to end and
            // therefore gives the same answer as "escape".
            tapOutside();
            QCoreApplication::processEvents();
            EXPECT_TRUE(dialog()) << "a tap outside leaves the dialog open";
            pressEscape();
        } else button(QStringLiteral("delete-account-confirm"))->click();
        ASSERT_TRUE(answered(answer)) << close;
        // The three answers of the dialog: true for a confirmed deletion, false for Cancel, and no
        // value when it is dismissed with Escape.
        const std::optional<bool> expected = how == "cancel" ? std::optional<bool>(false) : how == "delete" ? std::optional<bool>(true) : std::nullopt;
        EXPECT_EQ(**answer, expected) << close;
        if (how == "delete") {
            ASSERT_EQ(script->submitted.size(), 1);
            EXPECT_EQ(script->submitted[0].value, QStringLiteral("   "));
        } else {
            EXPECT_TRUE(script->submitted.isEmpty()) << close;
        }
        // Lets what the closed dialog left in the event queue run before the next round opens its
        // own.
        QCoreApplication::processEvents();
    }
}

// While the proof is with the cloud neither Cancel, Escape nor a tap outside ends the dialog: only
// the cloud's answer does.
TEST_F(Settings, TheDialogStaysWhileTheDeletionIsInFlight) {
    DeleteAccountRequestCode code = []() -> Task<std::optional<QString>> { co_return std::nullopt; };
    DeleteAccountSubmit submit = [](DeleteAccountProof) -> Task<std::optional<QString>> {
        // Sleeps on the app's clock, which the test moves by hand through clock_, so no real five
        // seconds pass. The lambda captures nothing, so the suspended coroutine does not depend on
        // the lambda object.
        co_await Clock::I().sleep(5s);  // the cloud takes its time
        co_return std::nullopt;
    };
    auto answer = ask(dDeleteAccount(std::move(code), std::move(submit), DeleteAccountProofKind::password, QStringLiteral("+989121234567")));
    ASSERT_TRUE(dialog());
    type(QStringLiteral("s3cret"));
    button(QStringLiteral("delete-account-confirm"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(button(QStringLiteral("delete-account-cancel"))->isEnabled());
    // The three ways out are tried in a row and events are run before the check, so a close that
    // was merely queued would show up too.
    button(QStringLiteral("delete-account-cancel"))->click();
    pressEscape();
    tapOutside();
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered(answer));
    EXPECT_TRUE(dialog()) << "still open while the request is in flight";
    // Exactly the length of the sleep, which lets the submission finish. The result still travels
    // through the event loop, hence the wait for the answer.
    clock_.advance(5s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered(answer); }, 2000));
    EXPECT_EQ(**answer, std::optional<bool>(true)) << "the confirmed deletion";
}

TEST_F(Settings, AccountWithoutPhoneShowsUnknownAndCannotDelete) {
    Navigator::pushNamed(ScreenRoutes::kAccountSettingsV);
    QCoreApplication::processEvents();
    auto* page = window_->findChild<AccountSettingsV*>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("account-phone"))->text().contains(QStringLiteral("Unknown")));
    EXPECT_FALSE(page->dangerZone()->isExpanded());
    // The section starts folded, so it is opened first: the button must be disabled in its own
    // right and not just out of reach.
    page->dangerZone()->setExpanded(true);
    EXPECT_FALSE(page->dangerZone()->deleteButton()->isEnabled());
}

TEST_F(Settings, LanguagePagePreselectsFromTheLocaleAndStoresOnlyWhatIsChosen) {
    // The region is ignored, so de_AT selects "de"; a language the app does not offer, such as
    // fr_FR, selects "en".
    const struct {
        const char* locale;
        const char* selected;
    } cases[] = {{"fa_IR", "fa"}, {"fr_FR", "en"}, {"de_AT", "de"}, {"ar_SA", "ar"}};
    for (const auto& c : cases) {
        // Built on its own with a given locale and not pushed on the shell, so the result does not
        // depend on the machine's locale.
        LanguageInitV page{QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(page.selected(), QString::fromLatin1(c.selected)) << c.locale;
        // The page's value and the card's mark are checked apart, since the user sees just the
        // mark.
        EXPECT_TRUE(page.findChild<LanguageCard*>(QStringLiteral("language-") + c.selected)->isSelected()) << c.locale;
    }
    ThemeController* controller = Registry::tryFind<ThemeController>();
    ASSERT_TRUE(controller);
    EXPECT_FALSE(controller->locale().has_value()) << "the preselection applies nothing";
    // Taps apply at once; "Confirm" stores the last one and closes the page.
    Navigator::pushNamed(ScreenRoutes::kLanguageInitV);
    QCoreApplication::processEvents();
    auto* page = qobject_cast<LanguageInitV*>(app_->currentPage());
    ASSERT_TRUE(page);
    QTest::mouseClick(page->findChild<LanguageCard*>(QStringLiteral("language-de")), Qt::LeftButton);
    // The tap is applied through the event loop, so the test waits for the controller; then the
    // button's text must turn German on the page that is already open.
    ASSERT_TRUE(QTest::qWaitFor([controller] { return controller->locale() == std::optional<QString>(QStringLiteral("de")); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->confirmButton()->text() == QStringLiteral("Bestätigen"); }, 2000))
        << page->confirmButton()->text().toStdString();
    // Confirm follows this tap with no wait between them, so the choice that is stored must be
    // "ar" and not the "de" applied before.
    QTest::mouseClick(page->findChild<LanguageCard*>(QStringLiteral("language-ar")), Qt::LeftButton);
    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    // Once the page is closed it may be deleted, so the checks after this line use the controller
    // and the shell, not the page pointer.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !qobject_cast<LanguageInitV*>(app_->currentPage()); }, 2000));
    EXPECT_EQ(controller->locale(), std::optional<QString>(QStringLiteral("ar")));
    EXPECT_EQ(app_->layoutDirection(), Qt::RightToLeft);
}

// Each language's own name is drawn beside its flag, as its English name is, in a page of either
// direction: "فارسی" and "العربية" do not drift to the far edge of a left-to-right page, nor "Persian"
// to the far edge of a right-to-left one. Measured on the drawn pixels of each name.
TEST_F(Settings, LanguageNamesStandBesideTheirFlags) {
    // Where the label's text is inked, in the card's coordinates.
    const auto ink = [](QLabel* label, QWidget* card) {
        // Drawn at twice the size, so the edges of the glyphs are found to half a logical pixel.
        QImage image(label->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // On a transparent ground a pixel's alpha alone tells ink from empty space, whatever the
        // text colour. The render flags below leave out the window background for the same reason.
        image.fill(Qt::transparent);
        label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Start values that any inked pixel replaces; a right edge still at -1 means nothing was
        // drawn and gives the null rectangle.
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Pixels with less than about a quarter of full alpha are the soft rim of the
                // glyphs and would widen the measured text.
                if (qAlpha(line[x]) < 64) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        const QPoint origin = label->mapTo(card, QPoint());
        // Back to logical pixels: ink from 10 to 49 in the image starts at 5 and is (49 - 10) / 2
        // + 1 = 20 wide, so it covers 5 to 24. Top and height are the label's own, as just the
        // horizontal place is measured.
        return right < 0 ? QRect() : QRect(origin.x() + left / 2, origin.y(), (right - left) / 2 + 1, label->height());
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        LanguageInitV page{QLocale(QStringLiteral("en"))};
        page.setLayoutDirection(direction);
        page.resize(480, 800);
        // Shown and given a round of events, because the geometry read below is set by the layout.
        page.show();
        QCoreApplication::processEvents();
        for (LanguageCard* card : page.findChildren<LanguageCard*>()) {
            // In the coordinates of the flag's parent, while the ink is in the card's; the two can
            // be compared as long as the flag is a direct child of the card.
            const QRect flag = card->findChild<QLabel*>(QStringLiteral("languageFlag"))->geometry();
            for (const char* name : {"nativeName", "englishName"}) {
                auto* label = card->findChild<QLabel*>(QString::fromLatin1(name));
                const QRect drawn = ink(label, card);
                SCOPED_TRACE(card->objectName().toStdString() + " " + label->text().toStdString() + " " + std::to_string(int(direction)));
                ASSERT_FALSE(drawn.isNull());
                // The layout's gap of 12 and the glyph's own side bearing, never the card's free width.
                const int gap = direction == Qt::LeftToRight ? drawn.left() - flag.right() : flag.left() - drawn.right();
                // QRect::right() is the last pixel inside, so a flag over 0 to 31 and ink that
                // starts at 44, after 12 free pixels, give 44 - 31 = 13. The upper bound of 20
                // thus leaves 7 for the glyph's side bearing.
                EXPECT_GE(gap, 0);
                EXPECT_LE(gap, 20);
            }
        }
    }
}

TEST_F(Settings, LanguagePageClosedWithoutAChoiceStoresNothing) {
    Navigator::pushNamed(ScreenRoutes::kLanguageInitV);
    QCoreApplication::processEvents();
    ASSERT_TRUE(qobject_cast<LanguageInitV*>(app_->currentPage()));
    // Popped from outside, without a tap on a card or on Confirm: the language that the page
    // preselects must not count as a choice.
    app_->pop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Registry::tryFind<ThemeController>()->locale().has_value());
}

// The mode changes at once and stays for this run; the failed write is said.
TEST_F(Settings, AThemeThatCannotBeStoredSaysSo) {
    ThemeController* controller = Registry::tryFind<ThemeController>();
    ASSERT_TRUE(controller);
    SettingsV* page = openSettings();
    ASSERT_TRUE(page);
    // A folder where the preference file belongs: every write of it fails.
    const QString file = QDir(testFolder()).filePath(QStringLiteral("preferences.json"));
    // The file has to go first, because a folder cannot be made at a path that a file holds. It
    // may not exist yet, so the result is not checked.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/blocked")));
    KeptNotices notices;
    // The messenger is given the address of a local object, so it must be taken out again before
    // the test returns.
    AppNotice::messengerKey().install(&notices);
    page->_showThemePicker();
    auto* sheet = inFrame<SettingsChoiceSheet>(QStringLiteral("theme-picker"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->selected(), QStringLiteral("system"));
    sheet->row(QStringLiteral("dark"))->click();
    // An expectation and not an assertion, so that a missing notice does not end the test before
    // the messenger is reset on the next line.
    EXPECT_TRUE(QTest::qWaitFor([&notices] { return !notices.texts().isEmpty(); }, 3000));
    AppNotice::messengerKey().install(nullptr);
    EXPECT_EQ(notices.texts(), QStringList{QStringLiteral("Error saving changes")});
    // The failed write does not roll the mode back: controller, picker and the tile on the page
    // must agree on dark.
    EXPECT_EQ(controller->themeMode(), ThemeMode::dark);
    EXPECT_EQ(sheet->selected(), QStringLiteral("dark")) << "the picker shows the mode in force";
    EXPECT_TRUE(inFrame<SettingsChoiceSheet>(QStringLiteral("theme-picker"))) << "the sheet stays open";
    EXPECT_EQ(page->findChild<SettingsTile*>(QStringLiteral("settings-theme"))->subtitle(), QStringLiteral("Dark mode"));
    // A folder now stands at the file's path, and QFile::remove() does not delete folders.
    QDir(file).removeRecursively();
}

}  // namespace detail_settings_ui_test
