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
#include "dialogs/d_confirmation.h"
#include "dialogs/d_picker.h"
#include "l10n/app_localizations.h"
#include "schedule/sched_edit_link.h"
#include "schedule/views/sched_edit_v.h"
#include "schedule/views/sched_home_v.h"
#include "schedule/views/sched_output_edit_v.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "views/device_details/module_routes.h"
#include "views/screen_routes.h"

#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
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

    // The app's shell with the module's schedule list on top, as the module page opens it.
    SchedHomeV* openListInShell(const QString& mid) {
        shell_ = std::make_unique<ShellHost>(900, 900);
        Navigator::pushNamed(ModuleRoutes::kSchedHomeV, RouteArgs{vmOf(mid), QString(), Json()});
        SchedHomeV* list = shell_->onTop<SchedHomeV>();
        settle(20ms);
        return list;
    }
    // In the shell: "Add Output", the first output, and its step saved after `minutes` of duration
    // were set (0: saved as it opens).
    void addStepInShell(SchedEditV* editor, int minutes) {
        const int rows = int(editor->findChildren<AppCard*>(QRegularExpression(QStringLiteral("^schedule-output-row-"))).size());
        ASSERT_TRUE(shell_->press(QStringLiteral("schedule-add-output")));
        PickerDialog* picker = dialog<PickerDialog>();
        ASSERT_TRUE(picker && !picker->rows().isEmpty());
        picker->rows()[0]->click();
        ASSERT_TRUE(shell_->onTop<SchedOutputEditV>());
        if (minutes > 0) setStepMinutes(minutes);
        ASSERT_TRUE(shell_->press(QStringLiteral("schedule-output-save")));
        ASSERT_EQ(shell_->onTop<SchedEditV>(), editor);
        ASSERT_TRUE(waitUntil([&] { return editor->part(QStringLiteral("schedule-output-row-%1").arg(rows)) != nullptr; }));
    }
    // On the output step on top: the duration set to `minutes`.
    void setStepMinutes(int minutes) {
        SchedOutputEditV* step = shell_->onTop<SchedOutputEditV>();
        ASSERT_TRUE(step);
        ASSERT_TRUE(shell_->press(QStringLiteral("schedule-output-duration")));
        DurationSheet* sheet = dialog<DurationSheet>();
        ASSERT_TRUE(sheet);
        sheet->minutes()->setValue(minutes);
        qobject_cast<QAbstractButton*>(sheet->findChild<QWidget*>(QStringLiteral("dialogConfirm")))->click();
        const QString shown = QStringLiteral("00:%1:00").arg(minutes, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(waitUntil([&] { return step->findChild<QLabel*>(QStringLiteral("durationValue"))->text() == shown; }));
    }
    // The texts of the information dialog now open over the shell, which is then closed.
    QStringList takeInfo() {
        InfoDialog* info = dialog<InfoDialog>();
        if (!info) return {};
        QStringList texts;
        for (QLabel* label : info->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts.append(label->text());
        info->confirmButton()->click();
        waitUntil([&] { return shell_->dialog<InfoDialog>(0ms) == nullptr; }, 2s);
        return texts;
    }
    // The module's list, the store's and the list page's cards hold the same schedules.
    void expectModuleStoreAndCardsAlike(const ModuleSchedules& held, const QString& mid, SchedHomeV* list) {
        const Json stored = storedItems(mid);
        ASSERT_EQ(stored.size(), held.items.size()) << printJson(stored).toStdString() << " / " << printJson(held.items).toStdString();
        ASSERT_EQ(list->cards().size(), qsizetype(held.items.size()));
        for (size_t i = 0; i < held.items.size(); ++i) {
            const ScheduleM onModule = ScheduleM::fromMap(held.items[i]);
            ASSERT_TRUE(onModule.id);
            EXPECT_EQ(ScheduleM::fromMap(stored[i]), onModule) << printJson(stored[i]).toStdString() << " / " << printJson(held.items[i]).toStdString();
            ScheduleCard* card = list->card(*onModule.id);
            ASSERT_TRUE(card) << *onModule.id;
            EXPECT_EQ(card->inputs().schedule, onModule) << *onModule.id;
        }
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
    SchedHomeV* list = openListInShell(mid);
    ASSERT_TRUE(list);
    const int home = shell_->pageCount() - 1;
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
    addStepInShell(editor, 5);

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

// In Persian the period is typed in Persian digits and shown so, and the module receives the numbers
// themselves: 90 minutes as 5400 s, a step of ten minutes as 600 s.
TEST_F(ScheduleEditorCreate, InPersianAPeriodTypedInPersianDigitsReachesTheModuleAsItsNumber) {
    struct English {
        ~English() {
            installAppLanguage(QStringLiteral("en"));
            QLocale::setDefault(QLocale(QStringLiteral("en")));
        }
    } english;
    installAppLanguage(QStringLiteral("fa"));
    QLocale::setDefault(QLocale(QStringLiteral("fa")));
    const QString mid = QStringLiteral("SEC-5");
    FakeModule& fake = addModule(mid, 96, false);
    SchedEditV* page = openNew(mid);
    ASSERT_TRUE(page);
    name(page, QStringLiteral("مه"));
    page->_onTypeChanged(SchedIntervalType::Periodic);
    page->onPeriodUnit(PeriodDisplayUnit::minutes);
    page->periodField()->setFocus();
    page->periodField()->selectAll();
    for (const QChar digit : QStringLiteral("۹۰"))  // typed as a Persian keyboard sends them
        QTest::sendKeyEvent(QTest::Click, page->periodField(), Qt::Key_unknown, QString(digit), Qt::NoModifier);
    EXPECT_EQ(page->schedule().period, 5400);
    EXPECT_EQ(page->periodField()->text(), QStringLiteral("۹۰"));
    addPump(page);
    save(page);
    ASSERT_TRUE(waitUntil([&] { return list_->cards().size() == 1; }));
    const QList<Json> sent = upserts(fake);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("per", 0), 5400) << printJson(sent[0]).toStdString();
    EXPECT_EQ(sent[0].value("zones", Json()), Json::array({Json::object({{"sid", 0}, {"dur", 600}, {"del", 0}, {"cmd", 1}})}));
    EXPECT_EQ(storedItems(mid)[0].value("per", 0), 5400);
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

// A legacy module, in the app's shell on the real buttons: a step left at its opening duration of 0
// and a periodic schedule's time range, which the legacy form cannot carry, are refused with a clear
// message before anything is sent; once mended, what the module holds is what the store keeps and the
// cards show.
TEST_F(ScheduleEditorCreate, OnALegacyModuleWhatItsFormCannotCarryIsRefusedBeforeSendingAndTheStoreKeepsWhatTheModuleHolds) {
    const QString mid = QStringLiteral("SEC-4");
    FakeModule& fake = addModule(mid, 95, true);
    SchedHomeV* list = openListInShell(mid);
    ASSERT_TRUE(list);

    // A weekly schedule whose step keeps the duration it opened with.
    ASSERT_TRUE(shell_->press(QStringLiteral("schedulesNew")));
    SchedEditV* weekly = shell_->onTop<SchedEditV>();
    ASSERT_TRUE(weekly);
    name(weekly, QStringLiteral("Old"));
    weekly->setWeekdays({false, true, false, false, false, false, false});
    Started<> start(weekly->_onAddStartTime());
    dialog<HourMinuteDialog>()->confirmButton()->click();
    start.result();
    addStepInShell(weekly, 0);
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-save")));
    EXPECT_TRUE(takeInfo().contains("This device cannot keep a step with a duration of 0: set its duration or remove it."));
    settle(50ms);
    EXPECT_EQ(shell_->onTop<SchedEditV>(), weekly) << "the editor stays open";
    EXPECT_TRUE(upserts(fake).isEmpty());
    EXPECT_TRUE(scheds_.items.empty());
    EXPECT_EQ(storedItems(mid).size(), 0u);
    EXPECT_TRUE(list->cards().isEmpty());
    // Its duration set, the schedule is saved as the module keeps it.
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-output-row-0")));
    setStepMinutes(10);
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-output-save")));
    ASSERT_EQ(shell_->onTop<SchedEditV>(), weekly);
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-save")));
    ASSERT_EQ(shell_->onTop<SchedHomeV>(), list);
    ASSERT_TRUE(waitUntil([&] { return list->cards().size() == 1; }));
    ASSERT_EQ(upserts(fake).size(), 1);
    ASSERT_EQ(scheds_.items.size(), 1u);
    EXPECT_EQ(scheds_.items[0]["zones"][0].value("dur", 0), 600) << printJson(scheds_.items[0]).toStdString();
    expectModuleStoreAndCardsAlike(scheds_, mid, list);

    // A periodic schedule with a time range.
    ASSERT_TRUE(shell_->press(QStringLiteral("schedulesNew")));
    SchedEditV* periodic = shell_->onTop<SchedEditV>();
    ASSERT_TRUE(periodic);
    everyThreeHours(periodic, QStringLiteral("Mist"));
    addStepInShell(periodic, 5);
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-add-range")));
    HourMinuteDialog* from = dialog<HourMinuteDialog>();
    ASSERT_TRUE(from);
    from->confirmButton()->click();
    HourMinuteDialog* to = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (to = shell_->dialog<HourMinuteDialog>(0ms)) != nullptr && to != from; }));
    to->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return periodic->part(QStringLiteral("schedule-range-0")) != nullptr; }));
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-save")));
    EXPECT_TRUE(takeInfo().contains("This device cannot keep time ranges: remove them to save."));
    settle(50ms);
    EXPECT_EQ(shell_->onTop<SchedEditV>(), periodic);
    EXPECT_EQ(upserts(fake).size(), 1) << "nothing more sent";
    expectModuleStoreAndCardsAlike(scheds_, mid, list);
    // Without the range it is saved.
    ASSERT_TRUE(shell_->press(QStringLiteral("pillRemove"), periodic->part(QStringLiteral("schedule-range-0"))));
    ASSERT_TRUE(waitUntil([&] { return periodic->part(QStringLiteral("schedule-range-0")) == nullptr; }));
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-save")));
    ASSERT_EQ(shell_->onTop<SchedHomeV>(), list);
    ASSERT_TRUE(waitUntil([&] { return list->cards().size() == 2; }));
    EXPECT_EQ(upserts(fake).size(), 2);
    expectModuleStoreAndCardsAlike(scheds_, mid, list);
}


// A current module whose sensor list has no readings yet and whose schedule waits on a sensor value, in
// the app's shell on the real buttons: the editor shows the stored condition, and its name budget
// follows the module as the refresh finds it. Once the module reports older firmware, a long name is
// refused before sending; a name it keeps is saved with the condition, and the module, the store and
// the card hold the same schedule.
TEST_F(ScheduleEditorCreate, TheEditorShowsSensorConditionsBeforeReadingsAndTakesTheNameBudgetFromTheRefreshedModule) {
    const QString mid = QStringLiteral("SEC-5");
    FakeModule& fake = addModule(mid, 96, false);
    runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", mid.toStdString()}, {"_c", 1}, {"items", parseJson(R"([{"i":4,"n":"Garden"}])")}})), 10s);
    ScheduleM lawn;
    lawn.id = 1;
    lawn.name = QStringLiteral("Lawn");
    lawn.type = SchedIntervalType::Weekly;
    lawn.wd = 5;
    lawn.starts = {390};
    lawn.zones = QList<ZoneM>{{0, 600, 0, 1}};
    lawn.ifs = {IfDIO{IfType::Sensor, 4, 0, 20.0, 1, std::nullopt, std::nullopt}};
    scheds_.items = Json::array({lawn.toMap()});
    runTask(DataDao::I().set(Json::object({{"t", "scheds"}, {"mid", mid.toStdString()}, {"_c", 1}, {"items", scheds_.items}})), 10s);
    runTask(HomeModules::rebuild(), 10s);
    ASSERT_TRUE(vmOf(mid).sensors_v1 && vmOf(mid).sensors_v1->size() == 1);
    ASSERT_TRUE(vmOf(mid).sensors_value_vms().isEmpty()) << "no readings yet";

    SchedHomeV* list = openListInShell(mid);
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->card(1) != nullptr; }));
    expectModuleStoreAndCardsAlike(scheds_, mid, list);
    QTest::mouseClick(list->card(1), Qt::LeftButton);
    SchedEditV* editor = shell_->onTop<SchedEditV>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->part(QStringLiteral("schedule-conditions")));
    EXPECT_TRUE(editor->part(QStringLiteral("schedule-condition-0"))) << "the stored condition is shown";
    EXPECT_FALSE(editor->nameBudget());
    const QString longName(100, QLatin1Char('x'));
    name(editor, longName);

    // The module now reports firmware that drops reports with long names.
    runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 2}, {"v", "4.50+130"},
                                                    {"network", 1}, {"tz_off", QDateTime::fromMSecsSinceEpoch(clock_.now().millis()).offsetFromUtc()}}),
                                      ConfigTransport::local),
            10s);
    runTask(HomeModules::afterPacket(), 10s);
    ASSERT_TRUE(waitUntil([&] { return editor->nameBudget().has_value(); }));
    EXPECT_LT(*editor->nameBudget(), 100);
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-save")));
    const QStringList refused = takeInfo();
    EXPECT_TRUE(std::any_of(refused.begin(), refused.end(), [](const QString& t) { return t.startsWith("This device's firmware drops reports for longer names."); }))
        << refused.join(QLatin1Char('|')).toStdString();
    settle(50ms);
    EXPECT_EQ(shell_->onTop<SchedEditV>(), editor);
    EXPECT_TRUE(upserts(fake).isEmpty());
    expectModuleStoreAndCardsAlike(scheds_, mid, list);

    name(editor, QStringLiteral("Lawn east"));
    ASSERT_TRUE(shell_->press(QStringLiteral("schedule-save")));
    ASSERT_EQ(shell_->onTop<SchedHomeV>(), list);
    ASSERT_TRUE(waitUntil([&] { return list->card(1) && list->card(1)->titleText() == QLatin1String("Lawn east"); }));
    ASSERT_EQ(upserts(fake).size(), 1);
    ASSERT_EQ(scheds_.items.size(), 1u);
    EXPECT_EQ(ScheduleM::fromMap(scheds_.items[0]).ifs, lawn.ifs) << printJson(scheds_.items[0]).toStdString();
    expectModuleStoreAndCardsAlike(scheds_, mid, list);
}

}  // namespace detail_schedule_editor_create_test
