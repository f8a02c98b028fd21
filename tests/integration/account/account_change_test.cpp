// Work started for one account whose answer comes after the account or the mode changed: a module
// login with a typed password, a token refreshed from a saved password, a rebuild of the module list
// and a switch command in flight, each answered before the sign-out, while it runs or only after it,
// with the app then signed in to another account, in offline mode or in demo mode. Nothing of the
// first account is stored, sent or shown afterwards.

#include "account_world.h"
#include "fake_module.h"
#include "services/commands_in_flight.h"
#include "services/home_modules.h"
#include "services/local_auth_service.h"
#include "started.h"
#include "wait_until.h"

namespace detail_account_change_test {

using namespace account_world;

enum class Operation { moduleLogin, savedPasswordRefresh, homeRebuild, switchCommand };
enum class Moment { answeredBeforeSignOut, answeredDuringSignOut, answeredAfterSignOut };
enum class Next { accountB, offline, demo };

struct Cell {
    Operation operation;
    Moment moment;
    Next next;
};

std::string cellName(const testing::TestParamInfo<Cell>& info) {
    static const char* const operations[] = {"ModuleLogin", "SavedPasswordRefresh", "HomeRebuild", "SwitchCommand"};
    static const char* const moments[] = {"AnsweredBeforeSignOut", "AnsweredDuringSignOut", "AnsweredAfterSignOut"};
    static const char* const nexts[] = {"ThenAccountB", "ThenOffline", "ThenDemo"};
    return std::string(operations[int(info.param.operation)]) + moments[int(info.param.moment)] + nexts[int(info.param.next)];
}

std::vector<Cell> allCells() {
    std::vector<Cell> cells;
    for (const Operation operation : {Operation::moduleLogin, Operation::savedPasswordRefresh, Operation::homeRebuild,
                                      Operation::switchCommand})
        for (const Moment moment : {Moment::answeredBeforeSignOut, Moment::answeredDuringSignOut, Moment::answeredAfterSignOut})
            for (const Next next : {Next::accountB, Next::offline, Next::demo}) cells.push_back({operation, moment, next});
    return cells;
}

class AccountChange : public AccountWorld, public testing::WithParamInterface<Cell> {
protected:
    const QString k1 = QStringLiteral("K1");
    const QString ip = QStringLiteral("127.0.0.61");
    const QString password = QStringLiteral("a-garden-pw");
    const CommandsInFlight::Item item{QStringLiteral("K1"), CommandsInFlight::Kind::output, 2};

    void SetUp() override {
        AccountWorld::SetUp();
        Registry::put(std::make_unique<LocalAuthService>());
        module_.start(ip, 80);
        module_.local().setPassword(password);
        // The module is where the user typed its address: its password may go there.
        WsListEntry entry;
        entry.mid = k1;
        entry.ip = ip;
        entry.manualIp = ip;
        entry.detection = Detection::manualIp;
        entry.show = true;
        WsHub::I().testing_putDevice(entry);
    }

    // The module holds the login (the request after the identity question) until answer().
    void holdTheLogin() {
        module_.local().onRequest = [this] {
            if (module_.local().logins() == 0 && ++requests_ == 2) module_.local().setSilent(true);
        };
    }
    void answer() {
        switch (GetParam().operation) {
        case Operation::moduleLogin:
        case Operation::savedPasswordRefresh:
            module_.local().setSilent(false);
            module_.local().answerHeld();
            break;
        case Operation::homeRebuild:
            rebuilt_->succeed(QList<ModuleVM>{accountModule()});
            break;
        case Operation::switchCommand:
            hold_.end();
            break;
        }
    }
    static ModuleVM accountModule() {
        ModuleVM vm;
        vm.mid = QStringLiteral("A-MODULE");
        return vm;
    }

    // Starts the operation of the cell for the first account.
    std::unique_ptr<Started<bool>> start() {
        switch (GetParam().operation) {
        case Operation::moduleLogin:
            holdTheLogin();
            return std::make_unique<Started<bool>>(LocalAuthService::I().login(ip, password, k1));
        case Operation::savedPasswordRefresh:
            runTask(SecureStorage::write(LocalAuthService::passwordKey(ip, k1), password), 20s);
            holdTheLogin();
            return std::make_unique<Started<bool>>(LocalAuthService::I().refreshTokenFromSavedPassword(ip, k1));
        case Operation::homeRebuild: {
            auto rebuilt = rebuilt_;
            return std::make_unique<Started<bool>>(HomeModules::rebuild([rebuilt]() -> Task<QList<ModuleVM>> {
                co_return co_await Completion<QList<ModuleVM>>::wait(rebuilt);
            }));
        }
        case Operation::switchCommand:
            hold_ = CommandsInFlight::I().begin(item);
            EXPECT_TRUE(hold_);
            return nullptr;
        }
        return nullptr;
    }

    void enterNextState() {
        switch (GetParam().next) {
        case Next::accountB: {
            const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(kNamelessPhone, 111111), 10s);
            ASSERT_FALSE(result.requiresPassword());
            break;
        }
        case Next::offline:
            runTask(Auth::I().signinOfflineMode(), 10s);
            break;
        case Next::demo:
            runTask(Auth::I().signinWithSmsCode(QString::fromLatin1(DemoModeService::kDemoPhone), 0), 10s);
            break;
        }
    }

    FakeModule module_{QStringLiteral("K1")};
    int requests_ = 0;
    std::shared_ptr<Completion<QList<ModuleVM>>> rebuilt_ = std::make_shared<Completion<QList<ModuleVM>>>();
    CommandsInFlight::Hold hold_;
};

TEST_P(AccountChange, NothingOfTheFirstAccountIsStoredSentOrShown) {
    runTask(Auth::I().signinWithSmsCode(kPhone, 123456), 10s);
    ASSERT_EQ(Auth::I().currentUser()->uid, "u-1");
    std::unique_ptr<Started<bool>> work = start();
    if (GetParam().operation == Operation::moduleLogin || GetParam().operation == Operation::savedPasswordRefresh) {
        ASSERT_TRUE(waitUntil([this] { return module_.local().heldRequests() > 0; })) << "the login is not waiting for its answer";
    }

    switch (GetParam().moment) {
    case Moment::answeredBeforeSignOut:
        answer();
        if (work) work->result(20s);
        runTask(Auth::I().signOut(), 20s);
        enterNextState();
        break;
    case Moment::answeredDuringSignOut: {
        Started<void> signingOut(Auth::I().signOut());
        answer();
        signingOut.result(20s);
        enterNextState();
        break;
    }
    case Moment::answeredAfterSignOut:
        runTask(Auth::I().signOut(), 20s);
        enterNextState();
        answer();
        break;
    }
    if (work) waitUntil([&] { return work->done(); }, 20s);
    settle(100ms);

    // Stored: no token or password of the module.
    EXPECT_EQ(runTask(SecureStorage::read(LocalAuthService::tokenKey(ip, k1)), 20s), std::nullopt);
    EXPECT_EQ(runTask(SecureStorage::read(LocalAuthService::passwordKey(ip, k1)), 20s), std::nullopt);
    // Sent: the next request to the module carries nothing.
    EXPECT_TRUE(runTask(LocalAuthService::I().headersForHost(ip, k1), 20s).isEmpty());
    // Shown: no module of the first account in the list, no busy tile, and a press of the same item sends.
    for (const ModuleVM& vm : HomeModules::modules()) EXPECT_NE(vm.mid, QStringLiteral("A-MODULE"));
    EXPECT_TRUE(CommandsInFlight::I().items().isEmpty());
    EXPECT_TRUE(CommandsInFlight::I().begin(item));
}

INSTANTIATE_TEST_SUITE_P(EveryOperationMomentAndNextState, AccountChange, testing::ValuesIn(allCells()), cellName);

}  // namespace detail_account_change_test
