// Work started for one account whose answer comes after the account or the mode changed: a module
// login with a typed password, a token refreshed from a saved password, a rebuild of the module list,
// a switch command in flight and a support request and message sent to the cloud's support desk, each
// answered before the sign-out, while it runs or only after it, with the app then signed in to another
// account, in offline mode or in demo mode. Nothing of the first account is stored, sent or shown
// afterwards. Every other cloud write the user can start ends the same way when its answer comes late.

#include "account_world.h"
#include "fake_module.h"
#include "services/commands_in_flight.h"
#include "services/home_modules.h"
#include "services/local_auth_service.h"
#include "started.h"
#include "utils/utils.h"
#include "wait_until.h"

namespace detail_account_change_test {

using namespace account_world;

enum class Operation { moduleLogin, savedPasswordRefresh, homeRebuild, switchCommand, supportSend };
enum class Moment { answeredBeforeSignOut, answeredDuringSignOut, answeredAfterSignOut };
enum class Next { accountB, offline, demo };

struct Cell {
    Operation operation;
    Moment moment;
    Next next;
};

std::string cellName(const testing::TestParamInfo<Cell>& info) {
    static const char* const operations[] = {"ModuleLogin", "SavedPasswordRefresh", "HomeRebuild", "SwitchCommand",
                                             "SupportSend"};
    static const char* const moments[] = {"AnsweredBeforeSignOut", "AnsweredDuringSignOut", "AnsweredAfterSignOut"};
    static const char* const nexts[] = {"ThenAccountB", "ThenOffline", "ThenDemo"};
    return std::string(operations[int(info.param.operation)]) + moments[int(info.param.moment)] + nexts[int(info.param.next)];
}

std::vector<Cell> allCells() {
    std::vector<Cell> cells;
    for (const Operation operation : {Operation::moduleLogin, Operation::savedPasswordRefresh, Operation::homeRebuild,
                                      Operation::switchCommand, Operation::supportSend})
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
        case Operation::supportSend:
            cloud_.rpc().release(QStringLiteral("support.tickets.reply"));
            cloud_.support().releaseUploads();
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
        case Operation::supportSend:
            // A message on the account's ticket and a new request, both held at the desk.
            cloud_.support().addTicket(FakeCloudSupport::sampleTicket(QStringLiteral("t-a")));
            cloud_.rpc().hold(QStringLiteral("support.tickets.reply"));
            cloud_.support().holdUploads();
            supportMessage_ = std::make_unique<Started<Json>>(RPC_Remote_Service::I().v1_support_ticket_reply(
                QStringLiteral("t-a"), QStringLiteral("The pump of account A stopped"), QStringLiteral("reply-a"), 3));
            supportRequest_ = std::make_unique<Started<Json>>(RPC_Remote_Service::I().v1_support_diagnostic_create(
                Json::object({{"subject", "Pump of account A"}, {"description", "It stopped"}, {"idempotencyKey", "report-a"}})));
            EXPECT_TRUE(waitUntil([this] {
                return cloud_.rpc().heldCount(QStringLiteral("support.tickets.reply")) == 1 && cloud_.support().heldUploads() == 1;
            })) << "the support desk does not hold the sends";
            return nullptr;
        }
        return nullptr;
    }

    // A send answered under the account that made it succeeds; one answered after the account
    // changed ends as a quiet cancel, which shows the user nothing.
    void expectSupportSendsShowNothingOfTheFirstAccount() {
        for (Started<Json>* send : {supportMessage_.get(), supportRequest_.get()}) {
            ASSERT_TRUE(waitUntil([send] { return send->done(); }, 20s));
            if (GetParam().moment == Moment::answeredBeforeSignOut) {
                EXPECT_FALSE(send->failed()) << send->failure().toStdString();
                continue;
            }
            ASSERT_TRUE(send->failed());
            EXPECT_THROW(send->check(), AccountGeneration::Changed);
            EXPECT_TRUE(Utils::generateErrorMessage(send->error()).isEmpty());
        }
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
    std::unique_ptr<Started<Json>> supportMessage_;
    std::unique_ptr<Started<Json>> supportRequest_;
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
        for (Started<Json>* send : {supportMessage_.get(), supportRequest_.get()})
            if (send) {
                ASSERT_TRUE(waitUntil([send] { return send->done(); }, 20s));
            }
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
    if (GetParam().operation == Operation::supportSend) expectSupportSendsShowNothingOfTheFirstAccount();
}

INSTANTIATE_TEST_SUITE_P(EveryOperationMomentAndNextState, AccountChange, testing::ValuesIn(allCells()), cellName);

// The cloud writes a user starts for the account (sharing, an invite's answer, an alert setting, the
// support desk): each is held at the cloud while the user signs out and into account B, and its answer
// then ends the call as a quiet cancel, whatever the cloud said. (Five at once: the network manager
// opens six connections to one host, and the sign-in in between needs one.)
using CloudWritesAfterAccountChange = AccountWorld;

TEST_F(CloudWritesAfterAccountChange, EndQuietlyWhateverTheCloudAnswers) {
    struct Write {
        const char* method;
        std::function<Task<Json>()> start;
    };
    RPC_Remote_Service& rpc = RPC_Remote_Service::I();
    const QString mid = QStringLiteral("A-MODULE");
    const QList<Write> writes = {
        {"module.share_with_user", [&] { return rpc.v1_module_share_with_user(mid, QStringLiteral("+15550000009")); }},
        {"module.invites", [&]() -> Task<Json> { co_return Json(co_await rpc.v1_module_invite_respond(QStringLiteral("i-1"), true)); }},
        {"notif.set", [&] { return rpc.v1_notif_set(mid, QStringLiteral("t"), QStringLiteral("push"), Json(true), std::nullopt); }},
        {"module.notif_user_set", [&] { return rpc.v1_module_notif_user_set(mid, Json::object()); }},
        {"support.tickets.status", [&] { return rpc.v1_support_ticket_status(QStringLiteral("t-a"), QStringLiteral("close"), QStringLiteral("k"), 1); }},
    };
    cloud_.support().open();
    runTask(Auth::I().signinWithSmsCode(kPhone, 123456), 10s);
    QList<std::shared_ptr<Started<Json>>> started;
    for (const Write& write : writes) {
        cloud_.rpc().hold(QString::fromLatin1(write.method));
        started.append(std::make_shared<Started<Json>>(write.start()));
    }
    for (const Write& write : writes)
        ASSERT_TRUE(waitUntil([&] { return cloud_.rpc().heldCount(QString::fromLatin1(write.method)) > 0; })) << write.method;
    runTask(Auth::I().signOut(), 20s);
    runTask(Auth::I().signinWithSmsCode(kNamelessPhone, 111111), 10s);
    for (const Write& write : writes) cloud_.rpc().release(QString::fromLatin1(write.method));
    for (qsizetype i = 0; i < writes.size(); ++i) {
        ASSERT_TRUE(waitUntil([&] { return started[i]->done(); }, 20s)) << writes[i].method;
        EXPECT_THROW(started[i]->check(), AccountGeneration::Changed) << writes[i].method;
    }
    EXPECT_EQ(Auth::I().currentUser()->uid, "u-3");
}

}  // namespace detail_account_change_test
