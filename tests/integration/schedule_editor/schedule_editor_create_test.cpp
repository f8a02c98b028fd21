// End to end: a weekly and a periodic schedule made in the editor from the schedule list's "New"
// reach a FakeModule on its verified local road as "sched.upsert" (a legacy module gets its legacy
// form), land in the SQLite store and show on their cards; and the same walk in the app's own shell,
// on the real buttons, from the list to the editor and its output step and back.

#include "../packets/packet_world.h"
#include "fake_module_scheds.h"
#include "kept_notices.h"
#include "page_host.h"
#include "shell_host.h"
#include "started.h"

#include "dialogs/d_edit_duration.h"
#include "dialogs/d_edit_name2.h"
#include "dialogs/d_hour_minute.h"
#include "dialogs/d_picker.h"
#include "schedule/sched_edit_link.h"
#include "schedule/views/sched_edit_v.h"
#include "schedule/views/sched_home_v.h"
#include "schedule/views/sched_output_edit_v.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "views/device_details/module_routes.h"
#include "views/screen_routes.h"

#include <QLabel>
#include <QLineEdit>

namespace detail_schedule_editor_create_test {

using namespace packet_world;

class ScheduleEditorCreate : public PacketWorld {
protected:
    void SetUp() override {
        PacketWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        editor_.reset();
        host_.reset();
        shell_.reset();
        drain();
        HomeModules::setModules({});
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        PacketWorld::TearDown();
    }

    // A module with the output "Pump" and an empty, read schedule list.
    FakeModule& addModule(const QString& mid, int n, bool legacy) {
        FakeModule& fake = module(mid, n, true);
        scheds_.install(fake.rpc(), mid, legacy);
        if (legacy) {
            Json config = parseJson(R"({"type":20,"rc":1,"relays":[{"n":"Pump"}],"network":1})");
            config["mid"] = mid.toStdString();
            runTask(ConfigDao::I().set(ConfigM::fromMap2(config)), 10s);
            runTask(DataDao::I().set(PacketRouter::_normalize_scheds_payload_v0(Json::object({{"scheds", Json::array()}}), mid),
                                     mid + QStringLiteral("-scheds")),
                    10s);
        } else {
            runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", "4.105+600"},
                                                            {"network", 1},
                                                            {"tz_off", QDateTime::fromMSecsSinceEpoch(clock_.now().millis()).offsetFromUtc()}}),
                                              ConfigTransport::local),
                    10s);
            runTask(DataDao::I().set(Json::object({{"t", "scheds"}, {"mid", mid.toStdString()}, {"_c", 0}, {"items", Json::array()}})), 10s);
            runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", mid.toStdString()}, {"_c", 1},
                                                   {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}})})}})),
                    10s);
        }
        storeState(mid, Json::object({{"douts", 0}, {"time", clock_.now().secs()}, {"ip", address(n).toStdString()}}));
        runTask(HomeModules::rebuild(), 10s);
        return fake;
    }

    // The list, and the editor its "New" opened.
    SchedEditV* openNew(const QString& mid) {
        if (!host_) {
            host_ = std::make_unique<PageHost>(800, 900);
            ModuleVM vm;
            for (const ModuleVM& m : HomeModules::modules())
                if (m.mid == mid) vm = m;
            list_ = host_->hold(new SchedHomeV(vm));
            settle(20ms);
        }
        list_->newButton()->click();
        EXPECT_EQ(host_->openedNames(), QStringList{SchedEditLink::kSchedEditV});
        if (host_->opened.isEmpty()) return nullptr;
        const PageHost::Opened o = host_->opened.takeLast();
        editor_.reset(ScreenRoutes::build(o.name, o.args));
        editor_->resize(600, 900);
        editor_->show();
        return qobject_cast<SchedEditV*>(editor_.get());
    }

    template <typename Card>
    Card* dialog() {
        Card* card = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (card = shell_ ? shell_->dialog<Card>(0ms) : host_->dialog<Card>()) != nullptr; }));
        return card;
    }
    void name(SchedEditV* page, const QString& text) {
        Started<> edit(page->_onEditName());
        TextDialog* d = dialog<TextDialog>();
        ASSERT_TRUE(d);
        d->field()->setText(text);
        d->submit();
        edit.result();
    }
    // A periodic schedule named `text`, every three hours.
    void everyThreeHours(SchedEditV* page, const QString& text) {
        name(page, text);
        page->_onTypeChanged(SchedIntervalType::Periodic);
        page->onPeriodUnit(PeriodDisplayUnit::hours);
        page->onPeriodValue(3);
    }
    void addPump(SchedEditV* page) {
        Started<> add(page->_onAddZone());
        PickerDialog* picker = dialog<PickerDialog>();
        ASSERT_TRUE(picker && !picker->rows().isEmpty());
        picker->rows()[0]->click();
        add.result();
        ASSERT_FALSE(host_->opened.isEmpty());
        const PageHost::Opened o = host_->opened.takeLast();
        std::unique_ptr<QWidget> stepPage(ScreenRoutes::build(o.name, o.args));
        auto* step = qobject_cast<SchedOutputEditV*>(stepPage.get());
        ASSERT_TRUE(step);
        Started<> duration(step->_onDuration());
        DurationSheet* sheet = dialog<DurationSheet>();
        ASSERT_TRUE(sheet);
        sheet->minutes()->setValue(10);
        qobject_cast<QAbstractButton*>(sheet->findChild<QWidget*>(QStringLiteral("dialogConfirm")))->click();
        duration.result();
        step->save();
    }
    void save(SchedEditV* page) {
        Started<bool> done(page->_onDone());
        ASSERT_TRUE(done.result());
    }
    QList<Json> upserts(FakeModule& fake) {
        QList<Json> sent;
        for (const ReceivedRequest& r : fake.rpc().received()) {
            Json request = parseJson(r.body);
            if (request.value("method", std::string()) != "sched.upsert") continue;
            Json params = request.value("params", Json());
            params.erase("_ac");
            sent.append(params);
        }
        return sent;
    }
    Json storedItems(const QString& mid) {
        const std::optional<Json> list = doc(QStringLiteral("datas"), mid + QStringLiteral("-scheds"));
        return list ? list->value("items", Json()) : Json();
    }

    KeptNotices notices_;
    std::unique_ptr<ShellHost> shell_;  // the app's shell, for the walks on the real buttons
    std::unique_ptr<PageHost> host_;
    std::unique_ptr<QWidget> editor_;
    SchedHomeV* list_ = nullptr;
    ModuleSchedules scheds_;
};

TEST_F(ScheduleEditorCreate, WeeklyAndPeriodicFromNewToTheModuleTheStoreAndTheCards) {
    const QString mid = QStringLiteral("SEC-1");
    FakeModule& fake = addModule(mid, 91, false);

    SchedEditV* weekly = openNew(mid);
    ASSERT_TRUE(weekly);
    name(weekly, QStringLiteral("Lawn"));
    weekly->setWeekdays({true, false, true, false, false, false, false});
    Started<> start(weekly->_onAddStartTime());
    HourMinuteDialog* at = dialog<HourMinuteDialog>();
    ASSERT_TRUE(at);
    at->setMinuteOfDay(6 * 60 + 30);
    at->confirmButton()->click();
    start.result();
    addPump(weekly);
    save(weekly);
    ASSERT_TRUE(waitUntil([&] { return list_->cards().size() == 1; }));
    QList<Json> sent = upserts(fake);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("ss", Json()), Json::array({390})) << printJson(sent[0]).toStdString();
    EXPECT_EQ(sent[0].value("t", 0), 1);
    EXPECT_EQ(sent[0].value("zones", Json()), Json::array({Json::object({{"sid", 0}, {"dur", 600}, {"del", 0}, {"cmd", 1}})}));
    EXPECT_EQ(sent[0].value("n", std::string()), "Lawn");
    EXPECT_EQ(sent[0].value("wd", 0), 5);
    EXPECT_EQ(storedItems(mid).size(), 1u);
    EXPECT_EQ(storedItems(mid)[0].value("n", std::string()), "Lawn");
    EXPECT_EQ(list_->cards()[0]->titleText(), "Lawn");

    SchedEditV* periodic = openNew(mid);
    ASSERT_TRUE(periodic);
    everyThreeHours(periodic, QStringLiteral("Mist"));
    save(periodic);
    ASSERT_TRUE(waitUntil([&] { return list_->cards().size() == 2; }));
    sent = upserts(fake);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].value("t", 0), 2);
    EXPECT_EQ(sent[1].value("per", 0), 3 * 3600);
    EXPECT_EQ(sent[1].value("fe", qint64(0)), clock_.now().secs());
    EXPECT_EQ(storedItems(mid).size(), 2u);
    EXPECT_EQ(list_->card(2)->titleText(), "Mist");
}

TEST_F(ScheduleEditorCreate, InTheShellTheListsNewOpensTheEditorWhoseSaveReachesTheModuleAndComesBackToTheList) {
    const QString mid = QStringLiteral("SEC-3");
    FakeModule& fake = addModule(mid, 94, false);
    shell_ = std::make_unique<ShellHost>(900, 900);
    const int home = shell_->pageCount();
    // As the module page opens it.
    Navigator::pushNamed(ModuleRoutes::kSchedHomeV, RouteArgs{vmOf(mid), QString(), Json()});
    SchedHomeV* list = shell_->onTop<SchedHomeV>();
    ASSERT_TRUE(list);
    settle(20ms);
    ASSERT_TRUE(shell_->press(QStringLiteral("schedulesNew")));

    SchedEditV* editor = shell_->onTop<SchedEditV>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(shell_->pageCount(), home + 2);
    name(editor, QStringLiteral("Hedge"));
    editor->setWeekdays({false, false, false, false, true, false, false});
    Started<> start(editor->_onAddStartTime());
    HourMinuteDialog* at = dialog<HourMinuteDialog>();
    ASSERT_TRUE(at);
    at->setMinuteOfDay(7 * 60);
    at->confirmButton()->click();
    start.result();

    // "Add Output": the output picker, then the output step's own page on top of the editor.
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-add-output")));
    PickerDialog* picker = dialog<PickerDialog>();
    ASSERT_TRUE(picker && !picker->rows().isEmpty());
    picker->rows()[0]->click();
    SchedOutputEditV* step = shell_->onTop<SchedOutputEditV>();
    ASSERT_TRUE(step);
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-output-duration")));
    DurationSheet* sheet = dialog<DurationSheet>();
    ASSERT_TRUE(sheet);
    sheet->minutes()->setValue(5);
    qobject_cast<QAbstractButton*>(sheet->findChild<QWidget*>(QStringLiteral("dialogConfirm")))->click();
    ASSERT_TRUE(waitUntil([&] { return step->findChild<QLabel*>(QStringLiteral("durationValue"))->text() == QLatin1String("00:05:00"); }));
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-output-save")));
    ASSERT_EQ(shell_->onTop<SchedEditV>(), editor);
    ASSERT_TRUE(waitUntil([&] { return editor->findChild<QWidget*>(QStringLiteral("schedule-output-row-0")) != nullptr; }));

    // Save: the module takes the schedule, the editor closes, the list shows it.
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-save")));
    ASSERT_EQ(shell_->onTop<SchedHomeV>(), list);
    EXPECT_EQ(shell_->pageCount(), home + 1);
    ASSERT_TRUE(waitUntil([&] { return list->cards().size() == 1; }));
    EXPECT_EQ(list->cards()[0]->titleText(), "Hedge");
    const QList<Json> sent = upserts(fake);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("n", std::string()), "Hedge");
    EXPECT_EQ(sent[0].value("ss", Json()), Json::array({420})) << printJson(sent[0]).toStdString();
    EXPECT_EQ(sent[0].value("wd", 0), 16);
    EXPECT_EQ(sent[0].value("zones", Json()), Json::array({Json::object({{"sid", 0}, {"dur", 300}, {"del", 0}, {"cmd", 1}})}));
    EXPECT_EQ(storedItems(mid).size(), 1u);
}

TEST_F(ScheduleEditorCreate, ALegacyModuleGetsTheLegacyForm) {
    const QString mid = QStringLiteral("SEC-0");
    FakeModule& fake = addModule(mid, 92, true);
    SchedEditV* page = openNew(mid);
    ASSERT_TRUE(page);
    name(page, QStringLiteral("Old"));
    page->setWeekdays({false, true, false, false, false, false, false});
    Started<> start(page->_onAddStartTime());
    dialog<HourMinuteDialog>()->confirmButton()->click();  // 06:00
    start.result();
    addPump(page);
    save(page);
    ASSERT_TRUE(waitUntil([&] { return list_->cards().size() == 1; }));
    const QList<Json> sent = upserts(fake);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains("id")) << printJson(sent[0]).toStdString();
    EXPECT_TRUE(sent[0].contains("name"));
    EXPECT_FALSE(sent[0].contains("ss"));
    EXPECT_EQ(list_->cards()[0]->titleText(), "Old");
}

TEST_F(ScheduleEditorCreate, CheckAgainSendsOneRequestWhileOneIsOut) {
    const QString mid = QStringLiteral("SEC-2");
    FakeModule& fake = addModule(mid, 93, false);
    int reads = 0;
    fake.rpc().on(QStringLiteral("status.get"), [&](const Json&) {
        ++reads;
        return Json::object({{"params", Json::object({{"mid", mid.toStdString()}, {"t", "state"}, {"time", clock_.now().secs()},
                                                      {"uat", clock_.now().toIsoUtc().toStdString()}})}});
    });
    SchedEditV* page = openNew(mid);
    ASSERT_TRUE(page);
    fake.local().setSilent(true);
    Started<> first(page->_refreshClock());
    ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
    EXPECT_TRUE(page->refreshInFlight());
    Started<> second(page->_refreshClock());
    second.result();
    fake.local().setSilent(false);
    fake.local().answerHeld();
    first.result();
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(page->refreshInFlight());
    // The reading it stored is fresh: no strip, and the expiry timer runs for it.
    EXPECT_FALSE(page->strip());
    EXPECT_TRUE(page->expiryArmed());
}

// The list is closed while the module holds the save it was handed: the reply reaches no closed page,
// the save the module took is stored, and nothing more is sent.
TEST_F(ScheduleEditorCreate, ClosedWhileTheModuleHoldsTheSaveKeepsWhatTheModuleTook) {
    const QString mid = QStringLiteral("SEC-2");
    FakeModule& fake = addModule(mid, 93, false);
    SchedEditV* page = openNew(mid);
    ASSERT_TRUE(page);
    everyThreeHours(page, QStringLiteral("Lawn"));
    fake.local().setSilent(true);  // the module takes its time to answer
    save(page);
    ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
    const QPointer<SchedHomeV> list(list_);
    host_.reset();  // the user goes back: the list and its host are gone
    list_ = nullptr;
    ASSERT_FALSE(list);
    fake.local().setSilent(false);
    fake.local().answerHeld();
    ASSERT_TRUE(waitUntil([&] { return storedItems(mid).size() == 1u; }));
    drain();
    EXPECT_EQ(storedItems(mid)[0].value("n", std::string()), "Lawn");
    EXPECT_EQ(upserts(fake).size(), 1);
    EXPECT_EQ(notices_.texts(), QStringList{QStringLiteral("Saved")});
}

}  // namespace detail_schedule_editor_create_test
