// The schedule list screen against a FakeModule's schedules, on its verified local road and, with no
// local route, through FakeCloud: the id a new schedule takes and the limits, the toggle that sends a
// copy with only "e" changed, run and delete only after "Yes", a refusal that leaves the store alone,
// the unread list that is read and retried, the clock refreshes and the clock sync.

#include "unopenable.h"
#include "../packets/packet_world.h"
#include "fake_module_scheds.h"
#include "kept_notices.h"
#include "logged.h"
#include "page_host.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/modal_frame.h"
#include "schedule/sched_edit_link.h"
#include "schedule/views/sched_home_v.h"
#include "services/home_modules.h"
#include "views/device_details/module_routes.h"
#include "views/screen_routes.h"
#include "utils/app_notice.h"
#include "wids/app_button.h"

#include <QLabel>

namespace detail_schedule_list_test {

using namespace packet_world;

// Road::local registers the fake module as locally reachable. Road::cloud leaves it without a
// local route, so requests reach the same fake through the cloud user socket.
enum class Road { local, cloud };

// The id, name and enabled flag are the only parts that vary, so weeklyMap(1, "Lawn", false) is
// exactly the body expected when schedule 1 is switched off. The toggle test compares it as
// printed text.
Json weeklyMap(qint64 id, const char* name, bool enabled = true) {
    return Json::object({{"n", name}, {"i", id}, {"e", enabled}, {"wd", 127}, {"ss", Json::array({480})}, {"t", 1},
                         {"zones", Json::array({Json::object({{"sid", 0}, {"dur", 60}, {"del", 0}})})}});
}

// TEST_P bodies run once for each Road. A helper that calls GetParam(), such as schedRequests(),
// works only in those, because a plain TEST_F has no parameter to return.
class ScheduleListTest : public PacketWorld, public testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        PacketWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        // The messenger key is global but notices_ belongs to this fixture, so TearDown has to
        // uninstall the pointer before the fixture is destroyed.
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        // The page goes first, while the module list, the notice receiver and the packet world it
        // may still use are in place. Clearing those earlier would leave a live page reacting to
        // the teardown.
        host_.reset();
        drain();
        HomeModules::setModules({});
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        PacketWorld::TearDown();
    }

    // A current module (or a legacy one) on `road` with its schedules on the fake; `storedList`: the
    // app already holds the same list.
    FakeModule& addModule(const QString& mid, Road road, int n, Json items, bool storedList = true, bool legacy = false) {
        // n selects the module's place in the fake network and also gives the address written into
        // its state below, so tests that add several modules need a different n for each.
        FakeModule& fake = module(mid, n, road == Road::local);
        scheds_.install(fake.rpc(), mid, legacy);
        // The fake gets its items even when storedList is false. That is how a test sets up a
        // module that has schedules the app has not read yet.
        scheds_.items = items;
        // The reply is built from the test clock at the moment of the request, so the module's
        // time agrees with the app's. The counter lets tests tell a refresh that was sent from one
        // that was held back.
        fake.rpc().on(QStringLiteral("status.get"), [this, mid](const Json&) {
            ++statusReads_;
            return Json::object({{"params", Json::object({{"mid", mid.toStdString()}, {"t", "state"}, {"time", clock_.now().secs()},
                                                          {"uat", clock_.now().toIsoUtc().toStdString()}})}});
        });
        // The reply is looked up on each request, so a test can change timeSetReply_ between two
        // syncs. The parameters are recorded before replying, so a refused request is counted too.
        fake.rpc().on(QStringLiteral("time.set"), [this](const Json& params) {
            timeSets_.append(params);
            return timeSetReply_;
        });
        if (road == Road::cloud) {
            cloudConnected();
            // The responder unwraps the cloud envelope, keeps the payload in remote_.sent and
            // passes it to the same RPC handlers the local road uses. Both roads therefore act on
            // one set of schedules, and schedRequests() later reads the kept payloads.
            RoutingWorld::cloud_.userSocket().setModuleResponder([this, &fake](const Json& envelope) -> std::optional<Json> {
                const Json payload = envelope.value("payload", Json());
                remote_.sent.append(payload);
                return fake.rpc().answer(printJson(payload));
            });
        }
        const int network = road == Road::local ? 1 : 2;
        if (legacy) {
            Json config = parseJson(R"({"type":20,"rc":1,"relays":[{"n":"Pump"}]})");
            config["mid"] = mid.toStdString();
            config["network"] = network;
            // The offset is that of the machine running the test, in seconds, taken at the test
            // clock's time. A fixed offset would make the module's zone differ from the app's on
            // some machines.
            config["tz_off"] = QDateTime::fromMSecsSinceEpoch(clock_.now().millis()).offsetFromUtc();
            runTask(ConfigDao::I().set(ConfigM::fromMap2(config)), 10s);
        } else {
            runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", "4.105+600"},
                                                            {"network", network},
                                                            {"tz_off", QDateTime::fromMSecsSinceEpoch(clock_.now().millis()).offsetFromUtc()}}),
                                              ConfigTransport::local),
                    10s);
        }
        // Legacy items go through the router's own normalising step, so the stored document has
        // the shape the app would have written itself. Current items are stored as they are.
        if (storedList) {
            if (legacy)
                runTask(DataDao::I().set(PacketRouter::_normalize_scheds_payload_v0(Json::object({{"scheds", items}}), mid), mid + QStringLiteral("-scheds")), 10s);
            else
                runTask(DataDao::I().set(Json::object({{"t", "scheds"}, {"mid", mid.toStdString()}, {"_c", items.size()}, {"items", items}})), 10s);
        }
        // The stored reading carries the current test time, so it counts as fresh and opening the
        // page sends no clock refresh of its own.
        storeState(mid, Json::object({{"douts", 0}, {"time", clock_.now().secs()}, {"ip", address(n).toStdString()}}));
        // The rebuild comes last because the view models are made from the stored config,
        // schedules and state. open() then looks the module up in that list.
        runTask(HomeModules::rebuild(), 10s);
        return fake;
    }

    SchedHomeV* open(const QString& mid) {
        host_.reset();  // a host puts back the navigator it found: the old one goes first
        host_ = std::make_unique<PageHost>(800, 900);
        // If no module has this id, vm keeps its default value and the check below reports the
        // mismatch, instead of a page quietly being tested on an empty module.
        ModuleVM vm;
        for (const ModuleVM& m : HomeModules::modules())
            if (m.mid == mid) vm = m;
        EXPECT_EQ(vm.mid, mid);
        page_ = host_->hold(new SchedHomeV(vm));
        settle(20ms);
        return page_;
    }

    // The stored schedule list's items, as SQLite holds them.
    Json storedItems(const QString& mid) {
        // A missing document gives a null Json while a stored but empty list gives an empty array,
        // so a comparison can tell "not read" from "no schedules".
        const std::optional<Json> list = doc(QStringLiteral("datas"), mid + QStringLiteral("-scheds"));
        return list ? list->value("items", Json()) : Json();
    }

    // The schedule requests the module got (over either road), as "method params" without the local
    // road's actor context.
    QStringList schedRequests(FakeModule& fake) {
        QList<Json> requests;
        for (const ReceivedRequest& r : fake.rpc().received()) requests.append(parseJson(r.body));
        if (GetParam() == Road::cloud) requests = remote_.sent;
        QStringList texts;
        for (Json request : requests) {
            const QString method = QString::fromStdString(request.value("method", std::string()));
            // Clock traffic such as status.get and time.set is dropped here, so a refresh in the
            // background cannot upset an exact comparison of schedule requests.
            if (!method.startsWith(QLatin1String("sched."))) continue;
            Json params = request.value("params", Json());
            // Erasing by key is valid only on an object and would throw on null parameters, hence
            // the check. A request left with no parameters is listed by its method alone, for
            // example "sched.get_all".
            if (params.is_object()) params.erase("_ac");
            texts.append(method + (params.is_null() || params.empty() ? QString() : QLatin1Char(' ') + QString::fromUtf8(printJson(params))));
        }
        return texts;
    }

    // Answers the newest confirmation: yes, no, or dismissed.
    enum class Answer { yes, no, dismiss };
    // The dialog appears some time after the action starts, so it is waited for. A failed ASSERT
    // leaves only this helper, not the calling test. Dismissing goes through the surrounding
    // ModalFrame because it must press neither button.
    void answer(Answer a) {
        ConfirmationDialog* ask = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (ask = host_->dialog<ConfirmationDialog>()) != nullptr; }));
        if (a == Answer::yes) ask->confirmButton()->click();
        else if (a == Answer::no) ask->cancelButton()->click();
        else qobject_cast<ModalFrame*>(ask->parentWidget())->dismiss();
    }

    KeptNotices notices_;
    std::unique_ptr<PageHost> host_;
    // Set by open() and replaced at the next call. Tests that build their own host leave it alone.
    SchedHomeV* page_ = nullptr;
    ModuleSchedules scheds_;
    int statusReads_ = 0;
    QList<Json> timeSets_;
    Json timeSetReply_ = Json::object({{"result", "ok"}});
};

TEST_P(ScheduleListTest, ToggleRunDeleteAndARefusal) {
    const QString mid = QStringLiteral("SL-1");
    FakeModule& fake = addModule(mid, GetParam(), 81, Json::array({weeklyMap(1, "Lawn"), weeklyMap(2, "Beds", false)}));
    SchedHomeV* page = open(mid);
    ASSERT_EQ(page->cards().size(), 2);
    EXPECT_EQ(page->cards()[0]->titleText(), "Lawn");
    EXPECT_TRUE(page->newButton()->isEnabled());

    // The toggle sends the schedule with only "e" changed, and the store follows.
    page->card(1)->_onToggle(false);
    // The card is looked up again on each poll and may be absent for a moment while the list is
    // redrawn. A pointer kept from before the toggle could outlive its card.
    ASSERT_TRUE(waitUntil([&] { return !page->card(1) || !page->card(1)->isBusy(); }));
    EXPECT_EQ(schedRequests(fake), QStringList{"sched.upsert " + QString::fromUtf8(printJson(weeklyMap(1, "Lawn", false)))});
    EXPECT_EQ(storedItems(mid)[0].value("e", true), false);
    EXPECT_EQ(page->card(1)->inputs().schedule.enabled, false);
    EXPECT_TRUE(notices_.texts().contains("Saved"));

    // Run once and delete go only after an explicit yes.
    for (const Answer a : {Answer::no, Answer::dismiss}) {
        // Started begins the task without waiting for it, since the task cannot finish until its
        // question is answered. The order is start, answer, then result(); calling result() first
        // would wait for an answer that has not been given.
        Started<> run(page->_onRunOnce(page->card(2)->inputs().schedule));
        answer(a);
        run.result();
        Started<> del(page->_onDelete(page->card(2)->inputs().schedule));
        answer(a);
        del.result();
    }
    // Two answers for two actions make four declined questions, and the one request counted is
    // still the toggle's upsert.
    EXPECT_EQ(schedRequests(fake).size(), 1);
    Started<> run(page->_onRunOnce(page->card(2)->inputs().schedule));
    answer(Answer::yes);
    run.result();
    EXPECT_EQ(scheds_.runs, QList<qint64>{2});

    // A refusal leaves SQLite as it was.
    const Json before = storedItems(mid);
    scheds_.refusal = rpcError(7, QStringLiteral("flash busy"));
    page->card(2)->_onToggle(true);
    ASSERT_TRUE(waitUntil([&] { return !page->card(2)->isBusy(); }));
    Started<> refusedDelete(page->_onDelete(page->card(2)->inputs().schedule));
    answer(Answer::yes);
    refusedDelete.result();
    EXPECT_EQ(storedItems(mid), before);
    EXPECT_FALSE(page->card(2)->inputs().schedule.enabled.value_or(false));
    // The local road's refusal is shown with the module's text (the cloud road's is the router's).
    if (GetParam() == Road::local) {
        EXPECT_TRUE(notices_.texts().contains("flash busy"));
    }
    // The accepted toggle has already produced a "Saved", so the first two notices are skipped and
    // the check covers what came after them.
    EXPECT_FALSE(notices_.texts().mid(2).contains("Saved"));

    scheds_.refusal.reset();
    Started<> del(page->_onDelete(page->card(2)->inputs().schedule));
    answer(Answer::yes);
    del.result();
    EXPECT_EQ(scheds_.ids(), QList<qint64>{1});
    EXPECT_EQ(storedItems(mid).size(), 1u);
    // The card list follows the store with a delay, so the count is waited for rather than checked
    // at once.
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 1; }));
}

TEST_P(ScheduleListTest, AnUnreadListIsReadRetriedAndThenNewOpensTheEditor) {
    const QString mid = QStringLiteral("SL-2");
    FakeModule& fake = addModule(mid, GetParam(), 82, Json::array({weeklyMap(1, "A"), weeklyMap(2, "B"), weeklyMap(3, "C"), weeklyMap(4, "D"),
                                                                  weeklyMap(6, "F")}),
                                 false);
    // Set before open() because the page reads a missing list by itself as soon as it is shown.
    scheds_.refuseReads = true;
    SchedHomeV* page = open(mid);
    ASSERT_TRUE(waitUntil([&] { return page->retryButton() != nullptr; }));
    EXPECT_EQ(page->stateText(), "Couldn't read the schedules saved on this device.");
    EXPECT_FALSE(page->newButton()->isEnabled());
    // Called directly because a disabled button ignores clicks. It shows that the handler also
    // refuses while the list is unread: a free id cannot be known yet.
    page->_onAdd();
    EXPECT_TRUE(host_->opened.isEmpty());
    EXPECT_EQ(schedRequests(fake), QStringList{"sched.get_all"});

    scheds_.refuseReads = false;
    page->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 5; }));
    EXPECT_TRUE(page->newButton()->isEnabled());
    EXPECT_TRUE(doc(QStringLiteral("datas"), mid + QStringLiteral("-scheds")).has_value());

    // "New" takes the free id 5 and opens the editor by name; what the editor hands back is sent.
    page->newButton()->click();
    ASSERT_EQ(host_->opened.size(), 1);
    EXPECT_EQ(host_->opened[0].name, SchedEditLink::kSchedEditV);
    const std::optional<ScheduleM> given = SchedEditLink::scheduleOf(host_->opened[0].args);
    ASSERT_TRUE(given);
    EXPECT_EQ(given->id, 5);
    EXPECT_EQ(given->type, SchedIntervalType::Weekly);
    // The draft has no weekday set, so the test fills in a day, a name and a start before handing
    // it back, as a user would in the editor.
    EXPECT_EQ(given->wd, 0);
    EXPECT_EQ(given->enabled, true);
    ScheduleM edited = *given;
    edited.name = QStringLiteral("E");
    edited.wd = 1;
    edited.starts = {600};
    SchedEditLink::handBack(host_->opened[0].args.id, edited);
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 6; }));
    // The fake keeps arrival order, so the new id 5 stands after 6. That makes six schedules,
    // which is the limit, and "New" is switched off.
    EXPECT_EQ(scheds_.ids(), (QList<qint64>{1, 2, 3, 4, 6, 5}));
    EXPECT_FALSE(page->newButton()->isEnabled());
    // A second answer for the same editor sends nothing.
    SchedEditLink::handBack(host_->opened[0].args.id, edited);
    // Nothing signals that a request was not sent, so the test gives one time to appear before
    // counting.
    settle(50ms);
    EXPECT_EQ(schedRequests(fake).filter("sched.upsert").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, ScheduleListTest, testing::Values(Road::local, Road::cloud),
                         [](const testing::TestParamInfo<Road>& info) { return info.param == Road::local ? "Local" : "Cloud"; });

// These tests choose their road themselves and run once. As they have no parameter, they read the
// fake's requests directly instead of through schedRequests().
class ScheduleListLocal : public ScheduleListTest {};

TEST_F(ScheduleListLocal, OpenedByNameWithItsModule) {
    addModule(QStringLiteral("SL-R"), Road::local, 86, Json::array({weeklyMap(1, "Lawn")}));
    ModuleVM given;
    given.mid = QStringLiteral("SL-R");  // the screen finds the current view model by id
    host_ = std::make_unique<PageHost>(800, 600);
    QWidget* page = host_->hold(ScreenRoutes::build(ModuleRoutes::kSchedHomeV, RouteArgs{given, QString(), Json()}));
    auto* list = qobject_cast<SchedHomeV*>(page);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->objectName(), ModuleRoutes::kSchedHomeV);
    EXPECT_EQ(list->cards().size(), 1);
    // Placed before the build so that it catches the message. Without a module in its arguments
    // the route gives no widget and reports exactly one problem.
    ExpectUnopenable unopenable;
    EXPECT_EQ(ScreenRoutes::build(ModuleRoutes::kSchedHomeV, RouteArgs{}), nullptr);
    EXPECT_EQ(unopenable.messages.size(), 1);
}

TEST_F(ScheduleListLocal, IdsAndLimitsPerSchema) {
    struct Case {
        const char* name;
        bool legacy;
        QList<qint64> ids;
        qint64 next;
        bool newEnabled;
    };
    // Current ids count from 1 and legacy ids from 0, and the lowest gap wins: 2, 3, 4, 5, 7 gives
    // 1. The limit counts schedules, not ids: 1-5 and 8 still has 6 free, yet six are stored, so
    // "New" is off. A full legacy list of five gives 100.
    const QList<Case> cases = {
        {"current 1, 2, 3, 4, 6", false, {1, 2, 3, 4, 6}, 5, true},
        {"current 2, 3, 4, 5, 7", false, {2, 3, 4, 5, 7}, 1, true},
        {"current 7 and 8", false, {7, 8}, 1, true},
        {"current six stored", false, {1, 2, 3, 4, 5, 6}, 7, false},
        {"current 1-5 and 8", false, {1, 2, 3, 4, 5, 8}, 6, false},
        {"legacy 0, 1, 2, 4", true, {0, 1, 2, 4}, 3, true},
        {"legacy five stored", true, {0, 1, 2, 3, 4}, 100, false},
    };
    int n = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json items = Json::array();
        for (qint64 id : c.ids) {
            Json item = c.legacy ? Json::object({{"id", id}, {"name", "x"}, {"e", true}, {"t", 1}}) : weeklyMap(id, "x");
            items.push_back(item);
        }
        const QString mid = QStringLiteral("SL-ID-%1").arg(n);
        addModule(mid, Road::local, n++, items, true, c.legacy);
        SchedHomeV* page = open(mid);
        EXPECT_EQ(page->module().schema, c.legacy ? 0 : 1);
        EXPECT_EQ(c.legacy ? page->_firstAvailableIdV0() : page->_firstAvailableId(), c.next);
        EXPECT_EQ(page->newButton()->isEnabled(), c.newEnabled);
    }
    // Pressed while drawn enabled, after a push filled ids 1 to 6: the limit notice, no editor.
    ModuleVM full = page_->module();
    full.mid = QStringLiteral("SL-FULL");
    full.schema = 1;
    full.scheds = QList<ScheduleM>{ScheduleM::fromMap(weeklyMap(1, "a"))};
    // This second host is opened while host_ still exists. As a local it is destroyed at the end
    // of the test, before TearDown drops host_, so the navigators are put back in reverse order.
    PageHost host(800, 600);
    auto* page = host.hold(new SchedHomeV(full));
    ASSERT_TRUE(page->newButton()->isEnabled());
    QList<ScheduleM> six;
    for (qint64 id = 1; id <= 6; ++id) six.append(ScheduleM::fromMap(weeklyMap(id, "x")));
    full.scheds = six;
    HomeModules::setModules({full});
    RefreshNotifier::notify();
    settle(20ms);
    EXPECT_FALSE(page->newButton()->isEnabled());
    // Emptied so that the exact comparison below sees just the notice from this one press.
    notices_.shown.clear();
    page->_onAdd();
    EXPECT_EQ(notices_.texts(), QStringList{"At most 6 schedules can be created"});
    EXPECT_TRUE(host.opened.isEmpty());
}

TEST_F(ScheduleListLocal, ClockRefreshesSpacingInFlightAndTheMinuteRedraw) {
    const QString mid = QStringLiteral("SL-3");
    FakeModule& fake = addModule(mid, Road::local, 83, Json::array({weeklyMap(1, "Lawn")}));
    SchedHomeV* page = open(mid);
    settle(50ms);
    EXPECT_EQ(statusReads_, 0);  // a fresh reading: no automatic refresh

    // Two checks while the first is out send one request; the reply ends it.
    fake.local().setSilent(true);
    Started<> first(page->_refreshClock(true));
    ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
    Started<> second(page->_refreshClock(true));
    second.result();
    EXPECT_TRUE(page->refreshInFlight());
    fake.local().setSilent(false);
    fake.local().answerHeld();
    first.result();
    EXPECT_EQ(statusReads_, 1);
    EXPECT_FALSE(page->refreshInFlight());
    // A forced check goes at once; an automatic one within 120 s does not, and after them it does.
    Started<> forced(page->_refreshClock(true));
    forced.result();
    EXPECT_EQ(statusReads_, 2);
    // The spacing runs from the forced read: at 119 s an automatic check sends nothing, and one
    // second later, at exactly 120 s, it does. The limit itself therefore counts as due.
    clock_.advance(119s);
    Started<> early(page->_refreshClock(false));
    early.result();
    EXPECT_EQ(statusReads_, 2);
    clock_.advance(1s);
    Started<> due(page->_refreshClock(false));
    due.result();
    EXPECT_EQ(statusReads_, 3);

    // The minute tick renews the render time; an old reading (480 s) is then refreshed on its own.
    const QDateTime rendered = page->renderTime();
    clock_.advance(60s);
    settle(20ms);
    EXPECT_EQ(rendered.secsTo(page->renderTime()), 60 + 0);
    clock_.advance(480s);
    ASSERT_TRUE(waitUntil([&] { return statusReads_ == 4; }));
    // The count is checked again after a pause, because the jump of eight minutes must lead to one
    // read and not to one per minute passed.
    settle(50ms);
    EXPECT_EQ(statusReads_, 4);

    // Back from minimised: a new render time at once.
    clock_.advance(5s);
    host_->showMinimized();
    settle(20ms);
    host_->showNormal();
    ASSERT_TRUE(waitUntil([&] { return page->renderTime() == QDateTime::fromMSecsSinceEpoch(clock_.now().millis()); }));
}

TEST_F(ScheduleListLocal, NoRoadNoRefreshAndTheCloudOnlySyncHint) {
    const QString mid = QStringLiteral("SL-4");
    // Not on the local road, cloud access off: no road at all.
    FakeModule& fake = module(mid, 84, false);
    runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"network", 1}}),
                                      ConfigTransport::local),
            10s);
    runTask(DataDao::I().set(Json::object({{"t", "scheds"}, {"mid", mid.toStdString()}, {"_c", 0}, {"items", Json::array()}})), 10s);
    storeState(mid, Json::object({{"douts", 0}, {"time", 0}}));
    runTask(HomeModules::rebuild(), 10s);
    SchedHomeV* page = open(mid);
    ASSERT_TRUE(page->strip());
    EXPECT_EQ(page->strip()->content().title, "Device time is not set");
    EXPECT_EQ(page->strip()->actionButton(), nullptr);
    Started<> check(page->_refreshClock(true));
    check.result();
    // With no road, the sync explains itself in an InfoDialog instead of asking for confirmation,
    // and it ends once that dialog is closed. Neither this nor the forced refresh may send
    // anything.
    Started<> sync(page->_syncClock());
    InfoDialog* info = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (info = host_->dialog<InfoDialog>()) != nullptr; }));
    QStringList texts;
    for (QLabel* label : info->findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains("Connect to the same Wi-Fi as the device to sync its clock."));
    info->confirmButton()->click();
    sync.result();
    EXPECT_TRUE(fake.rpc().received().isEmpty());
    EXPECT_TRUE(remote_.sent.isEmpty());
    EXPECT_EQ(page->stateText(), "No schedules yet");
}

TEST_F(ScheduleListLocal, SyncWithALocalPasswordAndARefusal) {
    const QString mid = QStringLiteral("SL-5");
    FakeModule& fake = addModule(mid, Road::local, 85, Json::array());
    fake.local().setPassword(QStringLiteral("garden-secret"));
    SchedHomeV* page = open(mid);
    // submit() gives back an error text, or nothing when the password was accepted, so the prompt
    // answers true only on success. The lambda captures nothing, so its coroutine does not depend
    // on how long the lambda object lives.
    host_->onPassword = [](LocalPasswordRequest request) -> Task<bool> {
        const std::optional<QString> error = co_await request.submit(QStringLiteral("garden-secret"));
        co_return !error;
    };
    // Runs one sync to its end and returns the texts of the failure dialog, or an empty list if
    // none appeared. The wait has to accept either outcome, because a successful or declined sync
    // shows no such dialog, and a failed one does not finish until it is closed.
    const auto sync = [&](Answer a) {
        Started<> running(page->_syncClock());
        answer(a);
        InfoDialog* failed = nullptr;
        waitUntil([&] { return running.done() || (failed = host_->dialog<InfoDialog>()) != nullptr; });
        QStringList texts;
        if (failed) {
            for (QLabel* label : failed->findChildren<QLabel*>()) texts.append(label->text());
            failed->confirmButton()->click();
        }
        running.result();
        return texts;
    };
    EXPECT_TRUE(sync(Answer::no).isEmpty());
    EXPECT_TRUE(timeSets_.isEmpty());

    // 401, the password prompt, the retry; then the quiet status read.
    EXPECT_TRUE(sync(Answer::yes).isEmpty());
    ASSERT_EQ(timeSets_.size(), 1);
    EXPECT_EQ(timeSets_[0]["unixtime"], clock_.now().secs());
    EXPECT_EQ(host_->passwordPrompts.size(), 1);
    EXPECT_GE(fake.local().refusals(), 1);
    EXPECT_TRUE(notices_.texts().contains("Device clock updated"));
    // The stored reading was fresh when the page opened, so this single read is the one that
    // follows the successful sync.
    EXPECT_EQ(statusReads_, 1);
    // Only the module's own local address heard it; no log line holds the password or a token.
    EXPECT_TRUE(remote_.sent.isEmpty());
    EXPECT_EQ(logged(QStringLiteral("garden-secret")), 0);
    for (const QString& token : fake.local().issuedTokens()) EXPECT_EQ(logged(token), 0);

    // A refused reply: "Failed to set time", never "Device clock updated".
    notices_.shown.clear();
    // Without this reset, a wrongly repeated "Device clock updated" could be held back as a
    // duplicate, and the check that it is absent would pass for the wrong reason.
    AppNotice::resetDuplicateGuard();
    timeSetReply_ = rpcError(4, QStringLiteral("rtc fault"));
    EXPECT_TRUE(sync(Answer::yes).contains("Failed to set time"));
    // The second request did reach the module, so the failure shown comes from its reply and not
    // from a request that was never sent.
    EXPECT_EQ(timeSets_.size(), 2);
    EXPECT_FALSE(notices_.texts().contains("Device clock updated"));
}

}  // namespace detail_schedule_list_test
