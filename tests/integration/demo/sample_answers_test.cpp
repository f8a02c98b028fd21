// The cloud-only answers for the sample modules: event pages and their cursor, alert rules, credit.

#include "demo_world.h"

#include "models/module_config.h"
#include "services/demo_sample_data.h"
#include "views/home/home_location_labels.h"
#include "views/home/module_section_v.h"
#include "views/workspace/workspace_features.h"
#include "views/workspace/workspace_state.h"

#include <map>

namespace detail_sample_answers_test {

using namespace demo_world;

// Keeps the page's own item order, so first() and last() on the result tell which end is oldest. A
// page without "items", or an item without "eid", throws from at() and fails the test instead of
// reading as empty.
QList<QString> eids(const Json& page) {
    QList<QString> ids;
    for (const Json& item : page.at("items")) ids.append(QString::fromStdString(item.at("eid").get<std::string>()));
    return ids;
}

// Event numbers run against list positions: the history is newest first and holds 250 events, so
// position i carries number 250 - i. Position 0 is number 250, position 249 is number 1. The
// prefix is the living room module's, so this does not fit the garden's ids.
QString eid(int number) { return QStringLiteral("demo-DEMO-TZ5-001-") + QString::number(number); }

// The number in a cursor is a position in the newest-first history, where the page starts; a page
// takes up to 100 events from there and then lists them oldest first. "demo-before-100" covers
// positions 100-199, numbers 150 down to 51, so its last item is 150 and its next cursor is
// "demo-before-200".
TEST(SampleEvents, PagesRunOldestFirstWithinAPageAndTheCursorStaysInTheList) {
    // First page: events 0-99 (numbers 250 down to 151), given oldest first.
    const Json first = DemoModeService::sampleEventPage(kLivingRoom, std::nullopt, std::nullopt);
    // Stops the test here on a wrong size, because first() and last() below need a list that is
    // not empty.
    ASSERT_EQ(first.at("items").size(), 100u);
    EXPECT_EQ(eids(first).first(), eid(151));
    EXPECT_EQ(eids(first).last(), eid(250));
    EXPECT_EQ(first.at("next"), "demo-before-100");
    EXPECT_EQ(first.at("mid"), "DEMO-TZ5-001");

    // An empty `next` means the page must not have that key at all, not that its value is empty.
    // An empty `newest` goes with an empty page, which has no last item to look at.
    struct Case {
        std::optional<QString> cursor;
        size_t count;
        std::optional<std::string> next;
        std::optional<int> newest;  // the "eid" number of the page's last (newest) item
    };
    // The edges: 200 leaves 50 events and no next page; 250 is one past the last position;
    // 9999999999999999999 does not fit a signed 64-bit number, while 9223372036854775807 is the
    // largest that does, so adding a page size to it would overflow. A bare "240" is taken as a
    // position too: 10 events are left, the newest being number 10.
    const Case cases[] = {
        {QStringLiteral("demo-before-200"), 50, std::nullopt, 50},
        {QStringLiteral("demo-before-100"), 100, "demo-before-200", 150},
        {QStringLiteral("demo-before-abc"), 0, std::nullopt, std::nullopt},
        {QStringLiteral("demo-before-"), 0, std::nullopt, std::nullopt},
        {QStringLiteral("demo-before-250"), 0, std::nullopt, std::nullopt},
        {QStringLiteral("demo-before-9999999999999999999"), 0, std::nullopt, std::nullopt},
        {QStringLiteral("demo-before-9223372036854775807"), 0, std::nullopt, std::nullopt},
        // A cursor before the start reads as the start.
        {QStringLiteral("demo-before--40"), 100, "demo-before-100", 250},
        {QStringLiteral("demo-before--9223372036854775807"), 100, "demo-before-100", 250},
        {QStringLiteral("240"), 10, std::nullopt, 10},
    };
    for (const Case& c : cases) {
        const Json page = DemoModeService::sampleEventPage(kLivingRoom, c.cursor, std::nullopt);
        const std::string label = c.cursor->toStdString();
        EXPECT_EQ(page.at("items").size(), c.count) << label;
        // A missing key becomes nullopt before the comparison, since at() would throw on a last
        // page.
        EXPECT_EQ(page.contains("next") ? std::optional<std::string>(page.at("next").get<std::string>()) : std::nullopt, c.next)
            << label;
        if (c.newest) {
            EXPECT_EQ(eids(page).last(), eid(*c.newest)) << label;
        }
    }
}

// A schedule's run names that sample module's own schedule of that id, as the schedule list shows it.
TEST(SampleEvents, ScheduleRunsNameTheModulesOwnSchedules) {
    // Collects each module's schedule names by id from its "scheds" documents, then looks up every
    // SCH_RUN event's "v1" there and compares the name with its "msg2".
    for (const QString& mid : DemoSampleData::moduleIds()) {
        SCOPED_TRACE(mid.toStdString());
        std::map<qint64, std::string> names;
        for (const DemoSampleDocument& document : DemoSampleData::documents(mid, Instant::fromMillis(0)))
            if (document.kind == QLatin1String("scheds"))
                for (const Json& item : document.doc.value("items", Json::array())) names[item.at("i").get<qint64>()] = item.at("n").get<std::string>();
        // Counted so that a history without a single run fails, instead of passing with nothing
        // compared.
        int runs = 0;
        for (const Json& event : DemoSampleData::eventHistory(mid, Instant::fromMillis(0))) {
            if (event.at("type") != "SCH_RUN") continue;
            ++runs;
            const qint64 id = event.at("v1").get<qint64>();
            // Must come before names[id] below: operator[] would add an empty name for an unknown
            // id and hide that the schedule is missing.
            ASSERT_TRUE(names.count(id)) << "no sample schedule " << id;
            EXPECT_EQ(event.at("msg2").get<std::string>(), names[id]) << "schedule " << id;
        }
        EXPECT_GT(runs, 0);
    }
}

// The classic home and the workspace call a sample module by the same name.
TEST(SampleEvents, TheClassicHomeAndTheWorkspaceNameASampleModuleAlike) {
    for (const QString& mid : DemoSampleData::moduleIds()) {
        for (const DemoSampleDocument& document : DemoSampleData::documents(mid, Instant::fromMillis(0))) {
            if (document.kind != QLatin1String("config")) continue;
            const ConfigM config = ConfigM::fromMap2(document.doc);
            ModuleVM vm;
            vm.mid = mid;
            vm.name = config.nodeName;
            vm.part_number = config.part_number;
            const QList<WorkspacePickerEntry> workspace =
                workspaceLabelled({{mid, vm.name, true, workspaceTypeLabel(mid, vm.part_number, QStringLiteral("TZ5"))}});
            EXPECT_EQ(ModuleSectionV::_displayName(vm).toStdString(), workspace.at(0).label.toStdString());
            EXPECT_EQ(homeLocationModuleLabel(vm).toStdString(), workspace.at(0).label.toStdString());
            // Without this, the names would also agree if all of them merely fell back to the
            // module's id.
            EXPECT_NE(workspace.at(0).label, mid);
        }
    }
}

// Pages list oldest first, but sampleEventHistory gives the newest first, so index 0 here is event
// number 250.
TEST(SampleEvents, FilteredHistoryAndTheSameTimesForBothModules) {
    const Json armed = DemoModeService::sampleEventPage(kGarden, std::nullopt, QStringList({"SS_ARM"}));
    EXPECT_EQ(armed.at("items").size(), 41u);
    EXPECT_FALSE(armed.contains("next"));
    for (const Json& item : armed.at("items")) EXPECT_EQ(item.at("type"), "SS_ARM");
    // An empty filter list lets nothing through, unlike nullopt, which filters nothing out.
    EXPECT_EQ(DemoModeService::sampleEventPage(kGarden, std::nullopt, QStringList()).at("items").size(), 0u);

    const QList<Json> living = DemoModeService::sampleEventHistory(kLivingRoom);
    const QList<Json> garden = DemoModeService::sampleEventHistory(kGarden);
    ASSERT_EQ(living.size(), 250);
    // Both ends of the list and two neighbours inside it; the ids expected are 250, 241, 240 and
    // 1.
    for (const int index : {0, 9, 10, 249}) {
        EXPECT_EQ(living[index].at("ts_server"), garden[index].at("ts_server")) << index;
        EXPECT_EQ(garden[index].at("eid"), "demo-DEMO-TZ5-002-" + std::to_string(250 - index)) << index;
    }
    // Ages from one anchor: event 0 is 300 s old, event 10 52 h and event 249 1008 h.
    const Instant newest = *Instant::parseIso(QString::fromStdString(living[0].at("ts_server").get<std::string>()));
    // Measured back from event 0 and not from the present time, so the result does not depend on
    // when the test runs. Event 0 is itself 300 s old, hence the 300 s taken off: 52 h becomes
    // 186900 s for event 10.
    const auto ageOf = [&](int index) {
        return newest - *Instant::parseIso(QString::fromStdString(living[index].at("ts_server").get<std::string>()));
    };
    EXPECT_EQ(ageOf(10), std::chrono::hours(52) - std::chrono::seconds(300));
    EXPECT_EQ(ageOf(249), std::chrono::hours(1008) - std::chrono::seconds(300));
    // Compares the whole object, so an extra key fails as well. The time is copied from the event
    // itself, as it is checked separately.
    EXPECT_EQ(living[3], Json::object({{"type", "DO_CHG"}, {"v1", 1}, {"v2", 0}, {"act", "off"}, {"eid", "demo-DEMO-TZ5-001-247"},
                                       {"ts_server", living[3].at("ts_server")}}));
    EXPECT_TRUE(QString::fromStdString(living[3].at("ts_server").get<std::string>()).endsWith(QLatin1Char('Z')));
}

using SampleAnswers = DemoWorld;

// The same calls give nothing before the demo sign-in and answers after it.
TEST_F(SampleAnswers, RulesAndCreditOnlyForSimulatedModules) {
    EXPECT_FALSE(DemoModeService::I().sampleAlertRules(kLivingRoom));
    EXPECT_FALSE(DemoModeService::I().sampleCredit(kGarden));
    signInDemo();
    const std::optional<Json> rules = DemoModeService::I().sampleAlertRules(kLivingRoom);
    ASSERT_TRUE(rules);
    ASSERT_EQ(rules->size(), 5u);
    EXPECT_EQ(rules->at(0), Json::object({{"type", "SS_TRG"}, {"methods", Json::array({"push", "sms", "call"})}}));
    EXPECT_EQ(rules->at(4).at("type"), "IFT_RUN");
    EXPECT_EQ(DemoModeService::I().sampleCredit(kGarden)->credit, 8500);
    const std::optional<DeviceCreditM> credit = DemoModeService::I().sampleCredit(kLivingRoom);
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->credit, 42000);
    // The history must be present and empty, which is not the same as having none.
    ASSERT_TRUE(credit->history);
    EXPECT_TRUE(credit->history->isEmpty());
    ASSERT_TRUE(credit->topUpUrl);
    EXPECT_EQ(credit->topUpUrl->scheme(), "https");
    EXPECT_EQ(credit->topUpUrl->path(), "/shop/charge-sms-call-panel/");
    // Differs from the living room's id only in letter case: ids are matched case-sensitively,
    // even while signed in.
    EXPECT_FALSE(DemoModeService::I().sampleCredit(QStringLiteral("demo-tz5-001")));
}

}  // namespace detail_sample_answers_test
