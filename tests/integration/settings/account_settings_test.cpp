// The account services as the settings use them, against FakeCloud: the proof a deletion sends,
// the refusals it turns into texts, and the local clean-up after a confirmed deletion.

#include "wids/w_toggle.h"
#include "../../ui/home/home_world.h"
#include "stored_module_docs.h"
#include "logged.h"
#include "utils/packet_logger.h"
#include "services/backend_service.h"
#include "kept_notices.h"
#include "services/app_lock_service.h"
#include "views/app_lock/app_lock_settings_section.h"

#include <QCheckBox>
#include "l10n/app_language.h"
#include "theme/theme_controller.h"
#include "views/settings/account_settings_v.h"
#include "views/settings/settings_v.h"

#include <QRadioButton>

namespace detail_account_deletion_test {

using namespace home_world;

// Puts a BackendService on top of the HomeWorld set-up, built around the CloudHttpClient instance
// in place once the base SetUp has returned, so the base call stays first.
class AccountSettings : public HomeWorld {
protected:
    void SetUp() override {
        HomeWorld::SetUp();
        Registry::put(std::make_unique<BackendService>(CloudHttpClient::I()));
    }
};

TEST_F(AccountSettings, ConfirmedDeletionSignsOutAndEmptiesTheModuleStores) {
    addModule({QStringLiteral("m-1"), QStringLiteral("Pump house")});
    // Without this check the zero expected after the deletion would prove nothing, as there might
    // have been no stores to empty.
    ASSERT_GE(storedModuleStores(), 2) << "the module is stored";
    // The spaces at both ends are deliberate: the request must carry the password exactly as
    // typed, so trimming it anywhere on the way fails the comparison below.
    const QString password = QStringLiteral("  s3cret-Pa55 ");
    // An empty optional means the deletion was confirmed; a value is the refusal text meant for
    // the user.
    const std::optional<QString> refused =
        runTask(AccountSettingsV::_submitDeletion(DeleteAccountProof{DeleteAccountProofKind::password, password}), 10s);
    EXPECT_FALSE(refused.has_value()) << refused.value_or(QString()).toStdString();
    const QList<Json> sent = cloud_.rpc().receivedParams("user.delete_account");
    // An ASSERT, because the next lines index sent[0].
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("password", std::string()), password.toStdString());
    // The code field may be absent or null for a password proof. The contains() test has to come
    // first, since sent is const and operator[] on a const object must not be given a missing key.
    EXPECT_FALSE(sent[0].contains("code") && !sent[0]["code"].is_null());

    // The confirmed deletion signed out and cleaned up before it answered.
    EXPECT_EQ(Auth::I().currentUser(), nullptr);
    EXPECT_FALSE(runTask(SecureStorage::read(QStringLiteral("user")), 20s).has_value());
    EXPECT_EQ(storedModuleStores(), 0);
    // Searched without the surrounding spaces, so a trimmed copy in the log is found as well as
    // the raw one.
    EXPECT_EQ(logged(QStringLiteral("s3cret-Pa55")), 0);
    // Nor in the packet and command logs.
    for (const auto& entries : {PacketLogger::getLogs(), PacketLogger::getCommandLogs()})
        for (const PacketLogger::Entry& entry : entries)
            EXPECT_FALSE(QString::fromUtf8(printJson(entry->toMap())).contains(QStringLiteral("s3cret-Pa55")));
}

// The replies differ only in messageCode, so that alone picks the text. "something.else" stands
// for a code with no text of its own and gets the general failure message.
TEST_F(AccountSettings, RefusalsBecomeTheirTexts) {
    const struct {
        const char* messageCode;
        const char* text;
    } cases[] = {
        {"auth.wrong_password", "Incorrect password."},
        {"auth.invalid_code_format", "Incorrect or expired code. Request a new code if needed."},
        {"something.else", "Failed to delete account. Please try again."},
    };
    for (const auto& c : cases) {
        cloud_.rpcMethods().setReply(QStringLiteral("user.delete_account"),
                                     Json::object({{"error", Json::object({{"code", 400}, {"message", "refused"}, {"messageCode", c.messageCode}})}}));
        // The proof is an SMS code even for auth.wrong_password: the text follows the reply's
        // code, not the kind of proof sent.
        const std::optional<QString> text =
            runTask(AccountSettingsV::_submitDeletion(DeleteAccountProof{DeleteAccountProofKind::sms, QStringLiteral("123456")}), 10s);
        EXPECT_EQ(text, std::optional<QString>(QString::fromUtf8(c.text))) << c.messageCode;
    }
    // A reply without a confirmed deletion is a failure too.
    cloud_.rpcMethods().setReply(QStringLiteral("user.delete_account"), Json::object({{"params", Json::object({{"deleted", false}})}}));
    EXPECT_EQ(runTask(AccountSettingsV::_submitDeletion(DeleteAccountProof{DeleteAccountProofKind::sms, QStringLiteral("123456")}), 10s),
              std::optional<QString>(QStringLiteral("Failed to delete account. Please try again.")));
    // Checked once after all four refusals, so a sign-out caused by any of them would show here.
    EXPECT_NE(Auth::I().currentUser(), nullptr) << "a refused deletion keeps the sign-in";
}

// The settings' language picker over the real account services: a signed-in choice goes to the cloud
// profile and a refused one puts the previous language back; signed out, nothing is sent.
TEST_F(AccountSettings, LanguagePickerSavesToTheProfileOnlyWhenSignedIn) {
    ThemeController& theme = AppLanguage::put(std::make_unique<ThemeController>(*defaults_));
    KeptNotices notices;
    AppNotice::messengerKey().install(&notices);
    // Declared before the sheets, which are its children but live on the stack. Each sheet's inner
    // scope ends first and detaches it; otherwise the parent would delete a stack object.
    QWidget screen;
    {
        // This session's token is unknown to the cloud: the profile save is refused.
        SettingsChoiceSheet sheet(SettingsChoiceSheet::Kind::language, &screen);
        EXPECT_EQ(sheet.selected(), QStringLiteral("en"));
        sheet.row(QStringLiteral("de"))->click();
        // The save runs asynchronously, so the notice marks its end. The checks below don't wait
        // again: the old language must be back by then.
        EXPECT_TRUE(waitUntil([&notices] { return !notices.texts().isEmpty(); }, 10s));
        EXPECT_EQ(notices.texts(), QStringList{QStringLiteral("Error saving changes")});
        // The request did reach the cloud and was refused there. This count of 1 is also the
        // baseline for the signed-out half.
        EXPECT_EQ(cloud_.auth().receivedAt(QStringLiteral("/user/profile")).size(), 1);
        EXPECT_EQ(theme.locale(), std::optional<QString>(QStringLiteral("en")));
        EXPECT_EQ(sheet.selected(), QStringLiteral("en"));
    }
    runTask(Auth::I().signOut(), 20s);
    {
        SettingsChoiceSheet sheet(SettingsChoiceSheet::Kind::language, &screen);
        sheet.row(QStringLiteral("ar"))->click();
        EXPECT_TRUE(waitUntil([&theme] { return theme.locale() == std::optional<QString>(QStringLiteral("ar")); }, 10s));
        // A request that should not happen can't be waited for, so a stray one gets 100 ms to
        // arrive before the counts are read.
        settle(100ms);
        // Still the single request from the signed-in half; a second would mean the signed-out
        // choice was sent.
        EXPECT_EQ(cloud_.auth().receivedAt(QStringLiteral("/user/profile")).size(), 1) << "signed out, nothing is sent";
        EXPECT_EQ(notices.texts().size(), 1);
    }
    // notices is a local, so it is uninstalled before it goes out of scope and leaves a dangling
    // pointer behind.
    AppNotice::messengerKey().install(nullptr);
}

// Stored PIN data alone must not turn the lock on. Hash and salt are written before init(), so the
// service starts with both already present.
TEST_F(AccountSettings, AppLockStaysOffWithAPinHashInTheKeyring) {
    runTask(SecureStorage::write(AppLockService::kPinHashKey, QStringLiteral("c2FsdGVkLWhhc2g=")), 20s);
    runTask(SecureStorage::write(AppLockService::kPinSaltKey, QStringLiteral("c2FsdA==")), 20s);
    AppLockService& lock = Registry::put(std::make_unique<AppLockService>());
    runTask(lock.init(), 20s);
    EXPECT_FALSE(lock.enabled());
    AppLockSettingsSection section;
    EXPECT_FALSE(section.toggle()->isChecked());
    EXPECT_FALSE(section.toggle()->isEnabled());
    EXPECT_EQ(section.subtitle(), QStringLiteral("App lock is available on Android and iOS devices."));
}

// The stored flag has three states: true asks for the password, false for an SMS code, and an
// unset flag yields no proof kind rather than a guess.
TEST_F(AccountSettings, WithoutAReadableProfileTheStoredFlagDecidesTheProof) {
    const struct {
        std::optional<bool> hasPassword;
        std::optional<DeleteAccountProofKind> kind;
    } cases[] = {{true, DeleteAccountProofKind::password}, {false, DeleteAccountProofKind::sms}, {std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        UserModel user;
        user.uid = QStringLiteral("u-1");
        user.token = QStringLiteral("tok-home");  // unknown to the cloud: the profile read is refused
        user.hasPassword = c.hasPassword;
        runTask(SecureStorage::write(QStringLiteral("user"), user.toJson()), 20s);
        // Run again in each round so that the session is reloaded from the record just written.
        runTask(Auth::I().init(), 20s);
        ASSERT_EQ(Auth::I().currentUser() ? Auth::I().currentUser()->hasPassword : std::nullopt, c.hasPassword);
        // The log keeps growing over the rounds, so only the difference counts. One more entry per
        // round shows that the profile read was tried and failed, and that the result came from
        // the stored flag.
        const int failuresBefore = logged(QStringLiteral("delete account: profile read failed ("));
        EXPECT_EQ(runTask(AccountSettingsV::_loadProofKind(), 10s), c.kind);
        EXPECT_EQ(logged(QStringLiteral("delete account: profile read failed (")), failuresBefore + 1);
    }
}

}  // namespace detail_account_deletion_test
