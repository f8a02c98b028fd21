// The classic page of a legacy module over the real store (SQLite in the test's folder) and a
// FakeModule on its verified local route: the automatic-control notes and readings, the lock badges,
// the card columns, set time, the coalesced reloads and closing when the module leaves.

#include "../packets/packet_world.h"
#include "kept_notices.h"
#include "page_host.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/modal_frame.h"
#include "utils/app_notice.h"
#include "utils/refresh_notifier.h"
#include "views/device_details/module_details_v.h"
#include "wids/app_button.h"
#include "wids/settings_section_card.h"

#include <QLabel>
#include <QTest>

namespace detail_classic_page_test {

using namespace packet_world;

// Each test stores a legacy module's configuration and state, has open() build its page inside a
// PageHost, then checks what the page exposes and what reaches the notice sink or the FakeModule.
// The tests share notices_, host_ and settingsOpened_. A FakeModule has to be set up before open()
// for the page to start with a local connection; without one the local rows are locked.
class ClassicPageTest : public PacketWorld {
protected:
    void SetUp() override {
        PacketWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    // The host goes first, while the messenger and the store still exist. The messenger must then
    // let go of notices_, which dies with the fixture.
    void TearDown() override {
        host_.reset();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        PacketWorld::TearDown();
    }

    // A legacy RN3 with relay count 2 and four relay entries: TEMP 25 ± 1.5 on "Heater", HUMID 25 ± 1
    // on an unnamed output, then TEMP and WLM entries beyond the relay count.
    ModuleVM storeLegacy(const QString& mid, Json state = Json::object()) {
        // The switching band is thr ± hys: 25 ± 1.5 gives 26.5 and 23.5. With "rc" at 2, the
        // entries "C" and "D" must not appear in the notes.
        const Json relays = Json::array({Json::object({{"n", "Heater"}, {"ac", 2}, {"thr", 25}, {"hys", 1.5}}),
                                         Json::object({{"ac", 3}, {"thr", 25}, {"hys", 1}}),
                                         Json::object({{"n", "C"}, {"ac", 2}, {"thr", 30}, {"hys", 2}}),
                                         Json::object({{"n", "D"}, {"ac", 1}, {"thr", 40}, {"hys", 5}})});
        runTask(ConfigDao::I().set(ConfigM::fromMap2(Json::object(
                    {{"mid", mid.toStdString()}, {"type", 7}, {"nodeName", "Barn"}, {"v", "4.50+1"}, {"rc", 2}, {"network", 1}, {"relays", relays}}))),
                10s);
        // Overwrites any "douts" the caller passed, so the outputs start from zero.
        state["douts"] = 0;
        storeState(mid, state);
        return vmOf(mid);
    }
    // Replaces the previous host, so a page pointer from an earlier call must not be used
    // afterwards.
    ModuleDetailsV* open(const ModuleVM& vm, int width = 1000) {
        host_ = std::make_unique<PageHost>(width, 900);
        auto* page = host_->hold(new ModuleDetailsV(vm, [this] { ++settingsOpened_; }));
        // An idle page may simply not have begun loading, so the wait also asks for one applied
        // reload.
        waitUntil([page] { return page->reloadIdle() && page->reloadsApplied() > 0; });
        return page;
    }

    KeptNotices notices_;
    std::unique_ptr<PageHost> host_;
    int settingsOpened_ = 0;
};

TEST_F(ClassicPageTest, NotesReadingsAndLockBadges) {
    ModuleDetailsV* page = open(storeLegacy(QStringLiteral("L-1"), Json::object({{"tmpr", -100}, {"hmdt", 41.4}})));
    // Only the first two entries count; an unnamed output is called by its number.
    EXPECT_EQ(page->notes(), (QStringList{"Heater: On above 26.5°C, off below 23.5°C.", "Output 2: On above 26%, off below 24%."}));
    // -100 is still shown as a reading, while -100.5 below turns into a dash. Humidity 41.4 loses
    // its decimals.
    EXPECT_EQ(page->readings(), (QStringList{"-100 °C", "41 %"}));
    EXPECT_EQ(ModuleDetailsV::_reading(-100.5, 1, "°C"), "—");
    EXPECT_EQ(ModuleDetailsV::_reading(21.46, 1, "°C"), "21.5 °C");
    EXPECT_EQ(page->sectionTitles(), (QStringList{"Outputs", "Sensors"}));

    // No local connection (the hub has none for L-1): the local rows carry the badge and refuse.
    QStringList locked;
    for (const QString& key : page->rowKeys())
        if (page->row(key)->isLocked()) locked.append(key);
    // Comparing the joined keys checks their order as well as which rows are locked.
    EXPECT_EQ(locked.join(','), "general,network,internet,set-time");
    // An RN3 without the schedule capability: If-Then alone in the automation card.
    EXPECT_EQ(page->rowKeys().join(','), "rules,general,network,internet,set-time,sharing,device-info");
    // A locked row answers with a dialog and must not run the settings callback, so the counter
    // stays at 0.
    QTest::mouseClick(page->row("general"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return host_->dialog<InfoDialog>() != nullptr; }));
    EXPECT_EQ(settingsOpened_, 0);
    host_->dialog<InfoDialog>()->confirmButton()->click();
    settle(20ms);
}

TEST_F(ClassicPageTest, WithALocalConnectionRowsOpenAndSetTimeIsJudged) {
    FakeModule& fake = module(QStringLiteral("L-2"), 71);
    Json answer = Json::object({{"result", "ok"}});
    // The handler captures answer by reference, so assigning a new value later changes the reply
    // without registering again.
    fake.rpc().on(QStringLiteral("time.set"), [&answer](const Json&) { return answer; });
    ModuleDetailsV* page = open(storeLegacy(QStringLiteral("L-2")));
    ASSERT_EQ(page->module().localStatus, WSReconnectStatus::connected);
    for (const QString& key : page->rowKeys()) EXPECT_FALSE(page->row(key)->isLocked()) << key.toStdString();
    QTest::mouseClick(page->row("general"), Qt::LeftButton);
    EXPECT_EQ(settingsOpened_, 1);

    // Runs one set-time attempt to its end: waits for the question, confirms or dismisses it, then
    // closes the failure dialog if one appears.
    const auto setTime = [&](bool confirm) {
        Started<> tap(page->_onSetTime());
        ConfirmationDialog* ask = nullptr;
        waitUntil([&] { return (ask = host_->dialog<ConfirmationDialog>()) != nullptr; });
        if (!ask) return;
        if (confirm) ask->confirmButton()->click();
        else qobject_cast<ModalFrame*>(ask->parentWidget())->dismiss();
        // Waits for whichever comes first, the task's end or a failure dialog; the result is null
        // when the task ended without one.
        if (InfoDialog* failed = [&] { waitUntil([&] { return tap.done() || host_->dialog<InfoDialog>(); }); return host_->dialog<InfoDialog>(); }()) {
            QStringList texts;
            for (QLabel* label : failed->findChildren<QLabel*>()) texts.append(label->text());
            EXPECT_TRUE(texts.contains("Failed to set time"));
            failed->confirmButton()->click();
        }
        waitUntil([&] { return tap.done(); });
    };
    // Picks out the time.set calls, since the page may send the module other requests too.
    const auto sent = [&fake] {
        QList<Json> params;
        for (const ReceivedRequest& request : fake.rpc().received())
            if (parseJson(request.body)["method"] == "time.set") params.append(parseJson(request.body)["params"]);
        return params;
    };
    setTime(true);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0]["unixtime"], clock_.now().secs());
    EXPECT_EQ(notices_.texts(), QStringList{"Device time set"});
    // Dismissing the question sends nothing, so the count stays at 1.
    setTime(false);
    EXPECT_EQ(sent().size(), 1);
    answer = rpcError(2, QStringLiteral("no"));
    notices_.shown.clear();
    // Without this reset a repeated notice could be held back as a duplicate, and the empty list
    // below would prove nothing.
    AppNotice::resetDuplicateGuard();
    setTime(true);
    // The refused request did go out; the failure is told by the dialog, with no notice.
    EXPECT_EQ(sent().size(), 2);
    EXPECT_TRUE(notices_.texts().isEmpty());
}

TEST_F(ClassicPageTest, CardColumnsAt799And800) {
    const ModuleVM vm = storeLegacy(QStringLiteral("L-3"));
    // Tablet page: the available width is min(width, 840) − 2 × 16.
    for (const auto& [width, columns] : QList<std::pair<int, int>>{{831, 1}, {832, 2}}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(open(vm, width)->cardColumns(), columns);
    }
}

TEST_F(ClassicPageTest, ReloadsAreCoalescedAndTheModuleLeavingClosesThePage) {
    ModuleDetailsV* page = open(storeLegacy(QStringLiteral("L-4")));
    // The first load has already been counted, so the checks below use the difference.
    const int before = page->reloadsStarted();
    for (int i = 0; i < 50; ++i) RefreshNotifier::notify();
    ASSERT_TRUE(waitUntil([page] { return page->reloadIdle(); }));
    // Gives a late follow-up reload time to start before the counting.
    settle(50ms);
    // Fifty notifications in a row may cost at most two reloads, but at least one must run or the
    // change would be missed.
    EXPECT_LE(page->reloadsStarted() - before, 2);
    EXPECT_GE(page->reloadsStarted() - before, 1);
    EXPECT_EQ(page->reloadsApplied(), page->reloadsStarted());

    // The pops expected below match this depth: the page has to leave all three levels, not just
    // one.
    host_->depth = 3;
    runTask(ConfigDao::I().delete_by_id(QStringLiteral("L-4")), 10s);
    // Deleting the configuration is followed by a notification, on which the page finds its module
    // gone.
    RefreshNotifier::notify();
    EXPECT_TRUE(waitUntil([this] { return host_->pops == 3; }));
}

}  // namespace detail_classic_page_test
