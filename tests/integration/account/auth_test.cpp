// Sign-in with the SMS code and the second password, the stored sign-in across a restart, token
// renewal, sign-out, demo and offline mode, and the name prompt, against FakeCloud and the keyring.

#include "account_world.h"
#include "db/idb.h"
#include "engine/method_channel.h"
#include "fake_clock.h"
#include "services/account_module_cache.h"
#include "services/local_auth_service.h"
#include "services/device_tasks_service.h"
#include "services/packet_router.h"
#include "services/packet_router_memory.h"
#include "utils/utils.h"
#include "services/user_name_prompt.h"
#include "started.h"
#include "wait_until.h"

#include <QCoreApplication>

namespace detail_auth_test {

using namespace account_world;

// Drives sign-in, token renewal, sign-out and the name prompt through Auth, and after each step
// compares the user object in memory, the record read back from the keyring and the requests the
// fake cloud received. storedJson parses that record, with a null Json when nothing is stored, so
// a test can compare one field directly. Tasks run to their end in runTask, except where a test
// has to look at a half-finished sign-out. Checks on the last received request must come before
// the next call, which would take its place. A restart shows what survives from storage alone.
Json storedJson(const std::optional<QString>& text) { return text ? parseJson(text->toUtf8()) : Json(); }

class AuthTest : public AccountWorld {
protected:
    // Fits only accounts whose code is enough. The check for a second password does not stop the
    // test, so for such an account the caller gets whatever user Auth holds at that moment,
    // possibly null.
    std::shared_ptr<const UserModel> signIn(const QString& phone, qint64 code) {
        const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(phone, code), 10s);
        EXPECT_FALSE(result.requiresPassword());
        return Auth::I().currentUser();
    }
    // Makes later writes to this file fail: a folder now stands under its name. It returns void
    // because ASSERT_TRUE needs that, and a failed assertion leaves only this helper, not the
    // calling test.
    void replaceByFolder(const QString& fileName) {
        const QString path = QDir(folder_).filePath(fileName);
        // The result is ignored because the file may not exist yet. The removal has to come first,
        // since no folder can be created while a file holds the name.
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path));
    }
};

TEST_F(AuthTest, SmsSignInIsStoredAndSurvivesARestart) {
    const Json reply = runTask(Auth::I().reqSmsCode(kPhone), 10s);
    EXPECT_EQ(reply, Json::object({{"sent", true}}));
    // Taken before the sign-in below sends its own request, because last() would then mean that
    // one.
    const RestRequest& request = cloud_.auth().received().last();
    EXPECT_EQ(request.path, "/auth/req_sms_code");
    EXPECT_EQ(request.headers.value("pass"), kPass.toUtf8());
    EXPECT_FALSE(request.headers.contains("authorization"));
    // The whole object is compared, so an added or a dropped field fails here as well.
    EXPECT_EQ(request.body, Json::object({{"phone", kPhone.toStdString()}, {"signature", ""}}));

    const auto user = signIn(kPhone, 123456);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid, "u-1");
    EXPECT_EQ(user->displayName, "Sara");
    EXPECT_EQ(user->locale, "de");
    EXPECT_TRUE(cloud_.auth().isValidToken(user->token.value_or(QString())));
    EXPECT_EQ(ThemeController::to().locale(), "de");
    const Json login = cloud_.auth().received().last().body;
    EXPECT_EQ(login["code"], 123456);
    // Only the first letter is compared; get also throws if the value is not a text.
    EXPECT_TRUE(login["deviceId"].get<std::string>().starts_with("w"));
    EXPECT_EQ(storedJson(storedUser())["token"], Json(*user->token));

    restart();
    const auto restored = Auth::I().currentUser();
    ASSERT_TRUE(restored);
    // Compares contents and not pointers: what equality looks at must have come back from storage,
    // not from the old object.
    EXPECT_EQ(*restored, *user);
    EXPECT_FALSE(Auth::I().namePromptRequested());
    // The restored session is used: the profile call carries its token.
    runTask(BackendService::I().getCurrentUserProfile(), 10s);
    EXPECT_EQ(cloud_.auth().received().last().headers.value("authorization"), "Bearer " + user->token->toUtf8());
}

TEST_F(AuthTest, TheSecondPasswordCompletesTheSignIn) {
    const SmsSignInResult first = runTask(Auth::I().signinWithSmsCode(kPasswordPhone, 654321), 10s);
    // Fatal on purpose, because tempToken is dereferenced further down. Until the second step
    // succeeds, neither Auth nor the keyring may know a user.
    ASSERT_TRUE(first.requiresPassword());
    EXPECT_EQ(Auth::I().currentUser(), nullptr);
    EXPECT_EQ(storedUser(), std::nullopt);

    try {
        runTask(Auth::I().finalizePasswordLogin(QStringLiteral("wrong"), *first.tempToken), 10s);
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // below and fails the test by itself.
        ADD_FAILURE() << "a wrong second password was accepted";
    } catch (const HttpError& error) {
        ASSERT_TRUE(error.response);
        EXPECT_EQ(error.response->status, 401);
        // Must run inside the handler, because std::current_exception() is null once the handler
        // has been left.
        EXPECT_EQ(Utils::generateErrorMessage(std::current_exception()), "auth.wrong_password");
    }
    EXPECT_EQ(Auth::I().currentUser(), nullptr);

    // Uses the same temporary token as the refused attempt, so one wrong password must not use it
    // up.
    const auto user = runTask(Auth::I().finalizePasswordLogin(QStringLiteral("second-secret"), *first.tempToken), 10s);
    EXPECT_EQ(user->uid, "u-2");
    // A pointer comparison: the task returns the very object that became the session.
    EXPECT_EQ(Auth::I().currentUser(), user);
    EXPECT_EQ(storedJson(storedUser())["_id"], "u-2");
}

TEST_F(AuthTest, RefusedSignInStepsLeaveNobodySignedIn) {
    // A wrong code: the cloud's text reaches the screen.
    try {
        runTask(Auth::I().signinWithSmsCode(kPhone, 999999), 10s);
        ADD_FAILURE() << "a wrong code was accepted";
    } catch (const HttpError&) {
        EXPECT_EQ(Utils::generateErrorMessage(std::current_exception()), "auth.wrong_code");
    }
    EXPECT_EQ(Auth::I().currentUser(), nullptr);

    // Without the deployment's "pass" value nothing is sent, and no empty header either.
    PreferenceContainer* dev = PreferenceStore::I().opened(QStringLiteral("dev"));
    runTask(dev->remove(QStringLiteral("state.sms_pass")), 2s);
    // Counted after the wrong-code attempt, which did reach the cloud. The refused request must
    // leave this number as it is.
    const qsizetype before = cloud_.auth().received().size();
    try {
        runTask(Auth::I().reqSmsCode(kPhone), 10s);
        ADD_FAILURE() << "the code was requested without the pass value";
    } catch (const AppError& error) {
        EXPECT_STREQ(error.what(), "SMS sign-in is not set up on this installation. Please contact support.");
    }
    EXPECT_EQ(cloud_.auth().received().size(), before);
}

TEST_F(AuthTest, ARenewedTokenIsTakenFromTheCloudOnlyAndKeepsTheSession) {
    const auto user = signIn(kPhone, 123456);
    // Set after the sign-in, so it is the profile reply below that carries the new token.
    cloud_.auth().renewNextWith(QStringLiteral("tok-renewed"));
    runTask(BackendService::I().getCurrentUserProfile(), 10s);
    // The profile call can finish before the renewed token is in the keyring, so the record is
    // polled instead of read once.
    ASSERT_TRUE(waitUntil([this] { return storedJson(storedUser())["token"] == "tok-renewed"; }));
    EXPECT_EQ(Auth::I().currentUser(), user);  // the same object: the session goes on
    // user was fetched before the renewal and still shows the new token: it is changed inside the
    // existing session object.
    EXPECT_EQ(user->token, "tok-renewed");
    runTask(BackendService::I().getCurrentUserProfile(), 10s);
    EXPECT_EQ(cloud_.auth().received().last().headers.value("authorization"), "Bearer tok-renewed");

    // Another origin (a module on the LAN, say) gets no token and cannot set one.
    FakeCloud other;
    other.start();
    // Puts the token header on the replies of the second cloud, which differs from the configured
    // one in its base URL.
    other.rpc().setDecorator([](const ReceivedRequest&, QHttpServerResponse& response) {
        response.setHeader(QByteArrayLiteral("newToken"), QByteArrayLiteral("tok-stolen"));
    });
    HttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.target = other.baseUrl().toString() + QStringLiteral("/api/v1/rpc");
    request.body = Json::object({{"method", "module.get"}, {"params", Json::object()}});
    // Set by the caller on purpose: the client has to strip the header for a foreign origin, not
    // merely refrain from adding one.
    request.headers.insert(QByteArrayLiteral("authorization"), QByteArrayLiteral("Bearer tok-renewed"));
    const HttpResponse response = runTask(CloudHttpClient::I().fetch(std::move(request)), 10s);
    // Shows that the header did arrive. Without this, the unchanged token below could simply mean
    // that nothing was offered.
    EXPECT_EQ(response.header("newtoken"), QByteArray("tok-stolen"));
    EXPECT_FALSE(other.rpc().received().last().headers.contains("authorization"));
    // Lets an update that was queued by the reply run now, so that it would show in the two checks
    // that follow.
    QCoreApplication::processEvents();
    EXPECT_EQ(user->token, "tok-renewed");
    EXPECT_EQ(storedJson(storedUser())["token"], "tok-renewed");
}

TEST_F(AuthTest, SignOutClearsTheTokenTheUserAndTheModuleStores) {
    signIn(kPhone, 123456);
    // Connected after the sign-in, so the list holds only what sign-out emits: true for a user,
    // false for null.
    QList<bool> signedIn;
    QObject::connect(&Auth::I(), &Auth::userChanges, [&signedIn](std::shared_ptr<const UserModel> user) { signedIn.append(user != nullptr); });

    // Gives each store one document first; otherwise the empty results after sign-out would prove
    // nothing.
    for (const char* store : {"configs", "states", "datas"})
        runTask(IDb::I().putDocs(QString::fromLatin1(store), {KeyedDoc(QStringLiteral("M1"), Json{{"mid", "M1"}})}), 10s);

    runTask(Auth::I().signOut(), 10s);

    for (const char* store : {"configs", "states", "datas"})
        EXPECT_TRUE(runTask(IDb::I().query(QString::fromLatin1(store), Json(), {}), 10s).isEmpty()) << store;
    EXPECT_EQ(Auth::I().currentUser(), nullptr);
    // Exactly one notification: a second one, or one that still carries a user, fails as well.
    EXPECT_EQ(signedIn, QList<bool>({false}));
    EXPECT_EQ(storedUser(), std::nullopt);
    // A request for the name prompt must not be left over for whoever signs in next.
    EXPECT_FALSE(Auth::I().takeNamePromptRequest());
    restart();
    EXPECT_EQ(Auth::I().currentUser(), nullptr);
}

// What the packet router and the device tasks remember of an account is gone once it signs out or
// another account signs in: the resync's back-off, a list its module reported switched off, the mark
// of a switch just made, and the account's open tasks.
TEST_F(AuthTest, NothingTheRouterOrTheDeviceTasksKeepOfAnAccountOutlivesIt) {
    // Has to follow Auth before the first sign-in below, as the account changes this test causes
    // are what clears the memory.
    Registry::put(std::make_unique<PacketRouterMemory>()).followAccount(Auth::I());
    Registry::put(std::make_unique<DeviceTasksService>(DeviceTasksService::Collaborators::defaults()));
    const QString backedOff = QStringLiteral("S1:sched.get_all");
    const QString switchedOff = QStringLiteral("S1:scenes.get_all");
    // One thing that is remembered per account: keep puts it there, kept asks whether it is still
    // there, and name goes into the failure text.
    struct Kind {
        const char* name;
        std::function<void()> keep;
        std::function<bool()> kept;
    };
    const QList<Kind> kinds = {
        {"resync back-off",
         [&] {
             // An attempt is started and then failed under the same revision text, which leaves a
             // record under this key. The next kind uses the same back-off object with another
             // key, so the two do not disturb each other.
             PacketRouter::automaticSyncBackoff().tryStart(backedOff, QStringLiteral("1:5:4"));
             PacketRouter::automaticSyncBackoff().fail(backedOff, QStringLiteral("1:5:4"));
         },
         [&] { return PacketRouter::automaticSyncBackoff().attempt(backedOff).has_value(); }},
        {"list switched off",
         [&] {
             PacketRouter::automaticSyncBackoff().tryStart(switchedOff, QStringLiteral("1:5:64"));
             // The third argument is the difference from the plain failure above: it marks the
             // list as switched off until the revision changes.
             PacketRouter::automaticSyncBackoff().fail(switchedOff, QStringLiteral("1:5:64"), true);
         },
         [&] {
             const auto attempt = PacketRouter::automaticSyncBackoff().attempt(switchedOff);
             // Stricter than asking for a record alone: an attempt without the switched-off mark
             // counts as not kept.
             return attempt && attempt->disabledUntilRevisionChanges;
         }},
        {"switch mark", [] { PacketRouter::markOptimisticOutputState(QStringLiteral("S1"), Clock::I().now()); },
         [] { return PacketRouter::_optimisticOutputUpdatedAt(QStringLiteral("S1"), Clock::I().now()).has_value(); }},
    };
    const auto syncTasks = [] { runTask(DeviceTasksService::I().onCloudConnected(), 20s); };
    // Checks each kind right after storing it; otherwise expectNone could pass only because
    // nothing was ever remembered.
    const auto keepAll = [&] {
        for (const Kind& kind : kinds) {
            kind.keep();
            EXPECT_TRUE(kind.kept()) << kind.name;
        }
    };
    const auto expectNone = [&](const char* after) {
        for (const Kind& kind : kinds) EXPECT_FALSE(kind.kept()) << kind.name << " after " << after;
    };
    // Uses the app's own clock and lies 3600 seconds ahead of it, far longer than the test runs.
    Json task = Json::object({{"id", "t1"}, {"mid", "S1"}, {"exp", Clock::I().now().secs() + 3600}});
    task["steps"] = Json::array({Json::object({{"method", "out.set"}})});
    cloud_.tasks().setItems(Json::array({task}));

    signIn(kPhone, 123456);
    syncTasks();
    // Fatal, because the empty list after sign-out means something only if the task was loaded
    // before.
    ASSERT_EQ(DeviceTasksService::I().tasks().size(), 1);
    keepAll();
    runTask(Auth::I().signOut(), 10s);
    expectNone("sign-out");
    EXPECT_TRUE(DeviceTasksService::I().tasks().isEmpty());
    EXPECT_EQ(DeviceTasksService::I().loadedUserId(), std::nullopt);

    // The same account again, then another one signs in over it.
    signIn(kPhone, 123456);
    syncTasks();
    ASSERT_EQ(DeviceTasksService::I().tasks().size(), 1);  // its own store brings its task back
    keepAll();
    // Emptied before the other account signs in, so a task seen after the next sync could only be
    // a leftover of the first account.
    cloud_.tasks().setItems(Json::array());
    // No sign-out in between: the change of account alone has to clear everything.
    signIn(kNamelessPhone, 111111);
    expectNone("another account's sign-in");
    syncTasks();
    EXPECT_EQ(DeviceTasksService::I().loadedUserId(), "u-3");
    EXPECT_TRUE(DeviceTasksService::I().tasks().isEmpty());
}

// Nobody hears that the user is gone while the keyring still holds its sign-in, which the next start
// would restore; a token renewed while the entry is being removed does not write it back.
TEST_F(AuthTest, SignOutForgetsTheUserOnlyOnceTheKeyringHasRemovedItsEntry) {
    signIn(kPhone, 123456);
    QList<bool> signedIn;
    QObject::connect(&Auth::I(), &Auth::userChanges, [&signedIn](std::shared_ptr<const UserModel> user) { signedIn.append(user != nullptr); });
    // The app's keyring calls go to the real one; the removal of the sign-in waits for the test.
    QObject context;
    // Stands in for the app's messenger. The handler on it receives the keyring calls and passes
    // them to the fixture's messenger through real.
    BinaryMessenger relay;
    MethodChannel keyring(relay, SecureStorage::kChannel);
    MethodChannel real(messenger_, SecureStorage::kChannel);
    std::function<void()> heldRemoval;
    keyring.setMethodCallHandler([&](const MethodCall& call, MethodResult result) {
        // Holds call and result by value, because a held removal runs long after the handler has
        // returned. real and context are references and live until the test ends.
        std::function<void()> forward = [&real, &context, call, result] {
            real.invokeMethod(call.method(), call.arguments(), &context, [result](const MethodReply& reply) mutable { result.answer(reply); });
        };
        const bool removal = call.method() == QLatin1String("delete") && call.arguments().value("key", std::string()) == "user";
        // Holds back only the first removal. heldRemoval stays set after it has run, so a later
        // removal goes straight through.
        if (removal && !heldRemoval) heldRemoval = std::move(forward);
        else forward();
    });
    // Installed after the handler is in place, so no keyring call meets a relay that cannot
    // answer.
    Channels::install(&relay);

    // Starts the sign-out without waiting for its end, which lets the test look at the state while
    // the removal is held.
    Started<> signOut(Auth::I().signOut());
    ASSERT_TRUE(waitUntil([&] { return bool(heldRemoval); }, 20s));
    EXPECT_TRUE(Auth::I().currentUserId().has_value()) << "forgotten while the keyring still holds it";
    EXPECT_TRUE(signedIn.isEmpty());
    heldRemoval();
    // Started right after the release and before the test waits again, so the renewal and the
    // removal overlap.
    Started<> renewal(Auth::I().updateToken(QStringLiteral("tok-renewed")));  // a reply renews it before the removal ends
    // Both tasks are finished before the keyring is read; a late write by the renewal would
    // otherwise go unnoticed.
    signOut.result(20s);
    renewal.result(20s);
    EXPECT_FALSE(Auth::I().currentUserId().has_value());
    EXPECT_EQ(signedIn, QList<bool>({false}));
    // Goes back to the fixture's messenger before relay leaves scope, and lets storedUser() read
    // without the relay in between.
    Channels::install(&messenger_);
    EXPECT_EQ(storedUser(), std::nullopt);
}

TEST_F(AuthTest, SignOutRemovesTheStoredSignInEvenWhenAnEarlierStepFails) {
    // The demo number: nothing is sent, the code is not looked at.
    signIn(QStringLiteral("+1 (999) 888-7766"), 0);
    EXPECT_EQ(Auth::I().currentUser()->uid, "demo-user-001");
    EXPECT_EQ(DemoModeService::I().mode(), AppMode::demo);
    EXPECT_TRUE(cloud_.auth().received().isEmpty());

    // Leaving demo mode cannot be stored: its container file is a folder now.
    replaceByFolder(QStringLiteral("demo_mode.prefs.json"));
    // The storage error still reaches the caller, although the user and the stored sign-in are
    // removed all the same.
    EXPECT_THROW(runTask(Auth::I().signOut(), 10s), StorageError);
    EXPECT_EQ(Auth::I().currentUser(), nullptr);
    EXPECT_EQ(storedUser(), std::nullopt);
}

TEST_F(AuthTest, OfflineModeSendsNothingToTheCloud) {
    const auto user = runTask(Auth::I().signinOfflineMode(), 10s);
    EXPECT_EQ(user->uid, "offline-user-001");
    EXPECT_THROW(runTask(BackendService::I().getCurrentUserProfile(), 10s), HttpError);
    try {
        runTask(RPC_Remote_Service::I().v1_module_list_for_user(), 10s);
        ADD_FAILURE() << "a cloud call left in offline mode";
    } catch (const HttpError& error) {
        // The cancel kind tells a call that was stopped on this side from one that failed on the
        // network or was refused by the cloud.
        EXPECT_EQ(error.kind, HttpErrorKind::cancel);
    }
    // The two calls go to different parts of the fake cloud, so both lists are checked.
    EXPECT_TRUE(cloud_.auth().received().isEmpty());
    EXPECT_TRUE(cloud_.rpc().received().isEmpty());
}

TEST_F(AuthTest, AFailureAfterTheSessionCheckKeepsTheStoredSignIn) {
    const auto user = signIn(kPhone, 123456);
    // Moves the app language away from the account's "de", so the next start has a change to store
    // and that write meets the folder.
    runTask(ThemeController::to().setLocale(QStringLiteral("en")), 2s);
    // On the next start the account language cannot be stored.
    restart([this] { replaceByFolder(QStringLiteral("preferences.json")); });
    ASSERT_TRUE(Auth::I().currentUser());
    EXPECT_EQ(Auth::I().currentUser()->uid, "u-1");
    EXPECT_EQ(storedJson(storedUser())["token"], Json(*user->token));
}

TEST_F(AuthTest, TheAccountLanguageIsStoredInTheProfileOrLeftAsItWas) {
    const auto user = signIn(kPhone, 123456);
    // "FA-ir" is sent as "fa": put in lower case and cut before the region.
    runTask(Auth::I().updateLocale(Json("FA-ir")), 10s);
    EXPECT_EQ(cloud_.auth().received().last().body, Json::object({{"locale", "fa"}}));
    EXPECT_EQ(user->locale, "fa");
    EXPECT_EQ(ThemeController::to().locale(), "fa");
    EXPECT_EQ(storedJson(storedUser())["locale"], "fa");

    // A language that is not accepted throws before the app language is touched for good: it is
    // still "fa" afterwards.
    EXPECT_THROW(runTask(Auth::I().updateLocale(Json("it")), 10s), std::invalid_argument);
    EXPECT_EQ(ThemeController::to().locale(), "fa");

    // The cloud refuses a token it does not know: the app language goes back, the record keeps its own.
    runTask(Auth::I().updateToken(QStringLiteral("tok-unknown")), 10s);
    EXPECT_THROW(runTask(Auth::I().updateLocale(Json("ar")), 10s), HttpError);
    EXPECT_EQ(ThemeController::to().locale(), "fa");
    EXPECT_EQ(user->locale, "fa");
}

// The UI's dialog, played: it counts how often it is shown and answers with `answer`.
struct PlayedDialog {
    int shown = 0;
    std::function<Task<>(UserNamePrompt::Actions)> answer;
};

// A free coroutine with its arguments by value, because they are kept in its own frame. A lambda
// coroutine would lose its captures together with the lambda. errors must outlive the task.
Task<> saveSpacesThenAName(UserNamePrompt::Actions actions, QList<std::optional<QString>>* errors) {
    errors->append(co_await actions.save(QStringLiteral("   ")));
    errors->append(co_await actions.save(QStringLiteral("  Nima ")));
}

TEST_F(AuthTest, TheNamePromptAppearsOnceForAUserWithoutAName) {
    QList<std::optional<QString>> errors;
    int shown = 0;
    UserNamePrompt::setDialog([&shown, &errors](UserNamePrompt::Actions actions) {
        ++shown;
        return saveSpacesThenAName(std::move(actions), &errors);
    });
    signIn(kNamelessPhone, 111111);
    runTask(UserNamePrompt::promptForMissingUserName(), 10s);
    // The first run has used up the request made at sign-in, so this one must not open the dialog;
    // shown stays at 1.
    runTask(UserNamePrompt::promptForMissingUserName(), 10s);
    // The dialog is set for the whole program and refers to locals of this test, so it is cleared
    // before they are gone.
    UserNamePrompt::setDialog({});

    EXPECT_EQ(shown, 1);
    // One entry per save: the spaces give the error text, and the accepted name gives nullopt.
    EXPECT_EQ(errors, QList<std::optional<QString>>({QStringLiteral("Enter a name or choose Not now."), std::nullopt}));
    EXPECT_EQ(Auth::I().currentUser()->displayName, "Nima");
    // "  Nima " was entered, so the name is trimmed before it is sent and stored.
    EXPECT_EQ(cloud_.auth().received().last().body, Json::object({{"name", "Nima"}}));
    EXPECT_EQ(storedJson(storedUser())["displayName"], "Nima");
}

TEST_F(AuthTest, NotNowHoldsOverARestartUntilTheNextSignIn) {
    int shown = 0;
    UserNamePrompt::setDialog([&shown](UserNamePrompt::Actions actions) {
        ++shown;
        return actions.notNow();
    });
    signIn(kNamelessPhone, 111111);
    runTask(UserNamePrompt::promptForMissingUserName(), 10s);
    EXPECT_EQ(shown, 1);

    restart();
    // A restored session is not a new sign-in and therefore asks for no prompt.
    EXPECT_FALSE(Auth::I().namePromptRequested());
    runTask(UserNamePrompt::promptForMissingUserName(), 10s);
    EXPECT_EQ(shown, 1);

    // A fresh sign-in asks again.
    signIn(kNamelessPhone, 111111);
    runTask(UserNamePrompt::promptForMissingUserName(), 10s);
    EXPECT_EQ(shown, 2);
    UserNamePrompt::setDialog({});
}

// The test's keyring behind a front that refuses every delete while `refuseDeletes` is set; reads and
// writes reach the real keyring of the test's session.
class RefusingKeyring {
public:
    // Takes over the keyring channel on front and forwards to a plugin that sits on a messenger of
    // its own, so the two handlers never compete for one channel.
    explicit RefusingKeyring(BinaryMessenger& front) : front_(front, QString::fromLatin1(SecureStoragePlugin::kChannel)) {
        front_.setMethodCallHandler([this](const MethodCall& call, MethodResult result) {
            if (refuseDeletes && call.method() == QLatin1String("delete"))
                return result.error(QStringLiteral("failed"), QStringLiteral("the keyring refused"));
            real_.invokeMethod(call.method(), call.arguments(), &context_, [result](const MethodReply& reply) mutable {
                result.answer(reply);
            });
        });
    }
    // Read at every call, so a change takes effect with the next delete.
    bool refuseDeletes = false;

private:
    // Declared first because plugin_ and real_ are built from it, and members are initialised in
    // the order of their declaration.
    BinaryMessenger back_;
    SecureStoragePlugin plugin_{back_};
    MethodChannel real_{back_, QString::fromLatin1(SecureStoragePlugin::kChannel)};
    QObject context_;
    MethodChannel front_;
};

// A sign-out whose deletes the keyring refuses: the next start is signed out all the same, and the
// module credentials the keyring still holds reach no request of the next account, also after a
// restart; once the keyring lets them go, they are deleted.
TEST_F(AuthTest, ASignOutTheKeyringRefusesCannotComeBack) {
    // The wait before the deletes are tried again is passed by moving this clock, not by real
    // time.
    FakeClock clock;
    ScopedClock scopedClock(clock);
    RefusingKeyring keyring(messenger_);
    const QString ip = QStringLiteral("127.0.0.9");
    const QString tokenKey = LocalAuthService::tokenKey(ip, QStringLiteral("K1"));
    const QString passwordKey = LocalAuthService::passwordKey(ip, QStringLiteral("K1"));
    // A restart can leave the registry without this service, so it is created when absent; that
    // also forces the credentials to be looked up afresh.
    const auto headers = [&] {
        if (!Registry::tryFind<LocalAuthService>()) Registry::put(std::make_unique<LocalAuthService>());
        return runTask(LocalAuthService::I().headersForHost(ip, QStringLiteral("K1")), 20s);
    };
    signIn(kPhone, 123456);
    WsListEntry entry;
    entry.mid = QStringLiteral("K1");
    entry.ip = ip;
    WsHub::I().testing_putDevice(entry);
    // Written straight into the keyring under the service's own key names, which is where the
    // headers call finds them.
    runTask(SecureStorage::write(tokenKey, QStringLiteral("a-token")), 20s);
    runTask(SecureStorage::write(passwordKey, QStringLiteral("a-pw")), 20s);
    // Proves that the token is sent while the first account is signed in; only then do the empty
    // headers below mean anything.
    ASSERT_EQ(headers().value("X-VXN-Local-Token"), "a-token");

    keyring.refuseDeletes = true;
    EXPECT_ANY_THROW(runTask(Auth::I().signOut(), 20s));  // the refusal is told
    EXPECT_EQ(Auth::I().currentUser(), nullptr);
    EXPECT_TRUE(storedUser().has_value()) << "the keyring kept the sign-in";
    // The keyring still holds the token, so it is the service that has to withhold it.
    EXPECT_TRUE(headers().isEmpty());

    restart();
    EXPECT_EQ(Auth::I().currentUser(), nullptr) << "the refused sign-out came back at the start";
    signIn(kNamelessPhone, 111111);
    EXPECT_TRUE(headers().isEmpty()) << "the next account's request carries the first one's token";
    EXPECT_EQ(runTask(SecureStorage::read(tokenKey), 20s), "a-token");  // still in the keyring

    keyring.refuseDeletes = false;
    // Moves exactly by the first retry delay, after the keyring has begun to accept deletes again.
    clock.advance(LocalAuthService::kFirstPurgeRetry);
    // The deletes run as tasks of their own, so their end is polled.
    EXPECT_TRUE(waitUntil([&] { return LocalAuthService::I().pendingPurge().isEmpty(); }));
    EXPECT_EQ(runTask(SecureStorage::read(tokenKey), 20s), std::nullopt);
    EXPECT_EQ(runTask(SecureStorage::read(passwordKey), 20s), std::nullopt);
    // The late clean-up concerns the first account only; the second stays signed in.
    EXPECT_EQ(Auth::I().currentUser()->uid, "u-3");
    runTask(Auth::I().signOut(), 20s);
    restart();
    EXPECT_EQ(Auth::I().currentUser(), nullptr);
}


}  // namespace detail_auth_test
