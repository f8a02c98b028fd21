// What the dashboard makes of stored modules: a reference resolved per kind, the references the
// add-item sheet offers, the home-control items, the alerts in collection order and cut at six, the
// purpose cards, and the responsive grid's columns.

#include "dashboard_world.h"

#include "views/dashboard/dashboard_cards.h"
#include "wids/elided_label.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace detail_dashboard_items_test {

using namespace dashboard_world;

// Checks the dashboard's item logic in two ways: by plain calls to DashboardItems on a list of
// module views, and on the opened page through the widgets that result. A test fills StoredModule
// structs, stores them and reads them back with modules(); that list then goes to the resolving,
// listing and alert functions or to open. Legacy modules skip the store and are appended by hand,
// so they come last. References, built here by ref, are compared by key(), which has the form
// type|mid|id|id2 with an empty part for an id that is not set.
DashboardItemRef ref(const char* type, const char* mid, std::optional<qint64> id = std::nullopt, std::optional<qint64> id2 = std::nullopt) {
    return {QString::fromLatin1(type), QString::fromLatin1(mid), id, id2};
}

// Adds two sample modules to the base fixture: storeHall goes through the store, while legacyTank
// hands back a finished view that the caller puts in the list itself.
class DashboardItemsTest : public DashboardWorld {
protected:
    // "Hall": a lamp that is on, an unnamed output, a locked gate, a hidden output, a door input, a
    // sensor with a temperature and a humidity, a scene, two schedules, armed away.
    void storeHall() {
        // The tests that use this module spell out its names and ids, so a change here needs the
        // same change in their tables.
        StoredModule hall{QStringLiteral("R1"), QStringLiteral("Hall")};
        hall.config = Json::object({{"pn", "PN-9"}});
        // "ul" locks an output, which still resolves and is still offered; "hd" hides it, so it is
        // neither. The empty name of output 1 is there to bring out the fallback title.
        hall.douts = Json::array({item(0, "Lamp"), item(1, ""), item(2, "Gate", Json::object({{"ul", 1}})),
                                  item(3, "Secret", Json::object({{"hd", 1}}))});
        // Bit n is output n: 0b0001 turns on the lamp and leaves outputs 1 to 3 off.
        hall.outputBits = 0b0001;
        hall.dins = Json::array({item(0, "Door")});
        hall.inputBits = 1;
        // One sensor with two typed values. The state on the next line pairs with it by "i" and
        // then by position: type 2 with 21.5, type 3 with 40. The sensor has no name, so its items
        // take the names of their value types.
        hall.sensors = Json::array({Json::object({{"i", 2}, {"n", ""}, {"values", Json::array({Json::object({{"t", 2}}), Json::object({{"t", 3}})})}})});
        hall.state = Json::object({{"sensors", Json::array({Json::object({{"i", 2}, {"values", Json::array({21.5, 40})}})})}, {"sss", 2}});
        hall.scenes = Json::array({item(4, "Evening", Json::object({{"o", Json::array()}}))});
        // The unnamed schedule becomes "Schedule 8", its id as it stands, whereas the unnamed
        // output 1 becomes "Output 2", its id plus one.
        hall.scheds = Json::array({item(7, "Lawn", Json::object({{"e", true}})), item(8, "", Json::object({{"e", false}}))});
        store(hall);
    }
    // A legacy water-level module with its level sensor (read from a legacy state).
    static ModuleVM legacyTank(std::optional<QELvoDataFlag_t> flag = std::nullopt) {
        // When flag is left out the sensor has a value but no flag, and that raises no water
        // alert. The value is shown with one decimal, so 123.45 reads "123.5 cm".
        ModuleVM vm;
        vm.mid = QStringLiteral("L1");
        vm.name = QStringLiteral("Tank");
        vm.type = ModuleType::QELVO;
        ModuleSensorV0 sensor;
        sensor.value = 123.45;
        sensor.flag = flag;
        vm.sensors = QList<ModuleSensorV0>{sensor};
        return vm;
    }
};

// Each row pairs a reference with the item it should give, or with no title where it should give
// none. The failing ones cover a missing id, an unknown id, a hidden output, an unknown module and
// an unknown kind.
TEST_F(DashboardItemsTest, EachKindResolvesAsItsTableSays) {
    storeHall();
    QList<ModuleVM> modules = this->modules();
    modules.append(legacyTank());
    // The expected title is read from the type itself, so the test does not depend on the wording
    // of that label.
    const QString temperature = SensorType_t(SensorType_t::Temperature).toStringFa();
    struct Row {
        DashboardItemRef ref;
        std::optional<QString> title;  // none: no item
        QString subtitle, status, icon;
        bool active;
        DashboardTap tap;
    };
    // What makes an item active depends on its kind: an output or input that is on, an enabled
    // schedule, the armed security item, and here also the sensor values and the scene. The tap is
    // separate from that: a disabled schedule can still be run and an unreachable module still
    // opens, but the locked output takes no tap.
    const Row rows[] = {
        {ref("output", "R1", 0), QStringLiteral("Lamp"), QStringLiteral("Hall"), QStringLiteral("On"), QStringLiteral("power_settings_new"), true, DashboardTap::switchOutput},
        {ref("output", "R1", 1), QStringLiteral("Output 2"), QStringLiteral("Hall"), QStringLiteral("Off"), QStringLiteral("power_settings_new"), false, DashboardTap::switchOutput},
        {ref("output", "R1", 2), QStringLiteral("Gate"), QStringLiteral("Hall"), QStringLiteral("Locked"), QStringLiteral("lock"), false, DashboardTap::none},
        {ref("output", "R1", 3), std::nullopt, {}, {}, {}, false, DashboardTap::none},  // hidden
        {ref("output", "R1", 9), std::nullopt, {}, {}, {}, false, DashboardTap::none},
        {ref("output", "R1"), std::nullopt, {}, {}, {}, false, DashboardTap::none},
        {ref("input", "R1", 0), QStringLiteral("Door"), QStringLiteral("Hall"), QStringLiteral("On"), QStringLiteral("input"), true, DashboardTap::none},
        {ref("input", "R1"), std::nullopt, {}, {}, {}, false, DashboardTap::none},  // looks up -1
        {ref("sensor", "R1", 2, 0), temperature, QStringLiteral("Hall"), QStringLiteral("21.5°"), QStringLiteral("device_thermostat"), true, DashboardTap::none},
        {ref("sensor", "R1", 2, 1), SensorType_t(SensorType_t::Humidity).toStringFa(), QStringLiteral("Hall"), QStringLiteral("40.0%"), QStringLiteral("water"), true, DashboardTap::none},
        {ref("sensor", "R1", 2, 5), std::nullopt, {}, {}, {}, false, DashboardTap::none},
        {ref("sensor", "L1", 1), QStringLiteral("Water level"), QStringLiteral("Tank"), QStringLiteral("123.5 cm"), QStringLiteral("water_drop"), true, DashboardTap::none},
        {ref("sensor", "R1", 1), std::nullopt, {}, {}, {}, false, DashboardTap::none},  // no legacy sensor there
        {ref("scene", "R1", 4), QStringLiteral("Evening"), QStringLiteral("Hall"), QStringLiteral("Run"), QStringLiteral("theaters"), true, DashboardTap::runScene},
        {ref("scene", "R1", 5), std::nullopt, {}, {}, {}, false, DashboardTap::none},
        {ref("schedule", "R1", 7), QStringLiteral("Lawn"), QStringLiteral("Hall"), QStringLiteral("Enabled"), QStringLiteral("event_repeat"), true, DashboardTap::runSchedule},
        {ref("schedule", "R1", 8), QStringLiteral("Schedule 8"), QStringLiteral("Hall"), QStringLiteral("Disabled"), QStringLiteral("event_repeat"), false, DashboardTap::runSchedule},
        {ref("security", "R1"), QStringLiteral("Security"), QStringLiteral("Hall"), QStringLiteral("Away"), QStringLiteral("shield"), true, DashboardTap::openModule},
        {ref("module", "R1"), QStringLiteral("Hall"), QStringLiteral("PN-9"), QStringLiteral("Unreachable"), QStringLiteral("developer_board"), false, DashboardTap::openModule},
        {ref("module", "L1"), QStringLiteral("Tank"), QStringLiteral("QELVO"), QStringLiteral("Unreachable"), QStringLiteral("developer_board"), false, DashboardTap::openModule},
        {ref("module", "ivra-R1"), std::nullopt, {}, {}, {}, false, DashboardTap::none},  // the id must match exactly
        {ref("module", "X9"), std::nullopt, {}, {}, {}, false, DashboardTap::none},
        {ref("group", "R1", 1), std::nullopt, {}, {}, {}, false, DashboardTap::none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ref.key().toStdString());
        // The resolver gets the whole list and finds the module by mid itself; an empty optional
        // is its answer to a reference that leads nowhere.
        const std::optional<_ResolvedDashboardItem> item = DashboardItems::_resolveRef(modules, row.ref);
        ASSERT_EQ(item.has_value(), row.title.has_value());
        // A row without a title holds mere fillers in its other fields, so they must not be
        // compared.
        if (!item) continue;
        EXPECT_EQ(item->title, *row.title);
        EXPECT_EQ(item->subtitle, row.subtitle);
        EXPECT_EQ(item->status, row.status);
        EXPECT_EQ(item->icon, row.icon);
        EXPECT_EQ(item->active, row.active);
        EXPECT_EQ(item->tap, row.tap);
        EXPECT_FALSE(item->reachable) << "no link and no cloud";
    }
    // A module item follows reachability in status and highlight; any other keeps both.
    const _ResolvedDashboardItem module = *DashboardItems::_resolveRef(modules, ref("module", "R1"));
    // The copy turns "Unreachable" and inactive into "Online" and active, while the item it is
    // made from stays as it was and can be copied again.
    EXPECT_EQ(module.copyWithReachable(true).status, QStringLiteral("Online"));
    EXPECT_TRUE(module.copyWithReachable(true).active);
    // An output that is off must not light up just because its module can be reached.
    const _ResolvedDashboardItem off = *DashboardItems::_resolveRef(modules, ref("output", "R1", 1));
    EXPECT_EQ(off.copyWithReachable(true).status, QStringLiteral("Off"));
    EXPECT_FALSE(off.copyWithReachable(true).active);
}

// Within a module the order is the module itself, outputs, inputs, sensor values, scenes,
// schedules; then the next module follows. The hidden output 3 is left out and the locked one
// kept. Sensor 2 gives two references, one per value, told apart by id2.
TEST_F(DashboardItemsTest, TheAddListOffersEveryItemOnceInModuleOrder) {
    storeHall();
    QList<ModuleVM> modules = this->modules();
    modules.append(legacyTank());
    QStringList keys;
    for (const DashboardItemRef& r : DashboardItems::_availableRefs(modules)) keys.append(r.key());
    EXPECT_EQ(keys, QStringList({"module|R1||", "output|R1|0|", "output|R1|1|", "output|R1|2|", "input|R1|0|", "sensor|R1|2|0", "sensor|R1|2|1",
                                 "scene|R1|4|", "schedule|R1|7|", "schedule|R1|8|", "module|L1||", "sensor|L1|1|"}));
    // Purpose bit 1 adds the module's security item after the module.
    modules[0].dashboard_purpose = 1;
    // The tank was appended, so modules[0] is the hall. Its own item stays at index 0, and the
    // security item takes index 1 from the first output.
    EXPECT_EQ(DashboardItems::_availableRefs(modules)[1].key(), QStringLiteral("security|R1||"));
}

// Eight outputs and five scenes are more than either width allows, so both caps take effect: 4 and
// 2 when narrow, 6 and 4 when wide.
TEST_F(DashboardItemsTest, HomeControlCapsOutputsAndScenesByWidth) {
    StoredModule many{QStringLiteral("H1"), QStringLiteral("Living")};
    for (int i = 0; i < 8; ++i) many.douts.push_back(item(i, "Light"));
    for (int i = 1; i <= 5; ++i) many.scenes.push_back(item(i, "Scene", Json::object({{"o", Json::array()}})));
    store(many);
    StoredModule watering{QStringLiteral("W1"), QStringLiteral("Garden"), 7};  // a watering module: not home control
    watering.douts = Json::array({item(0, "Valve")});
    store(watering);
    const QList<ModuleVM> modules = this->modules();
    const auto count = [](const QList<DashboardItemRef>& refs, const char* type) {
        return std::count_if(refs.begin(), refs.end(), [type](const DashboardItemRef& r) { return r.type == QLatin1String(type); });
    };
    const QList<DashboardItemRef> narrow = DashboardItems::_controlRefs(modules, false);
    EXPECT_EQ(count(narrow, "output"), 4);
    EXPECT_EQ(count(narrow, "scene"), 2);
    const QList<DashboardItemRef> wide = DashboardItems::_controlRefs(modules, true);
    EXPECT_EQ(count(wide, "output"), 6);
    EXPECT_EQ(count(wide, "scene"), 4);
    // The garden's valve must not be among the controls.
    for (const DashboardItemRef& r : wide) EXPECT_EQ(r.mid, QStringLiteral("H1"));

    // On the page: 719 px is narrow, 720 wide.
    for (const int width : {719, 720}) {
        open(modules, width);
        // The page picks the caps from its own width: 720 gives 6 outputs plus 4 scenes, 719 gives
        // 4 plus 2.
        EXPECT_EQ(tilesOf(QStringLiteral("controls")).size(), width >= 720 ? 10 : 6) << width;
    }
}

// The three modules have eight alerts between them: four from the barn, two from the shed and two
// from the tank. The cut at six drops the tank's pair, so the tank must stay last for the expected
// list to hold.
TEST_F(DashboardItemsTest, AlertsComeInCollectionOrderAndStopAtSix) {
    StoredModule barn{QStringLiteral("B1"), QStringLiteral("Barn")};
    barn.douts = Json::array({item(0, "Light"), item(1, "Horn")});
    barn.outputBits = 0b10;  // the siren is on
    // "is" gives the siren's output by id: 1 is the horn, which 0b10 above has on.
    barn.config = Json::object({{"ssc", Json::object({{"is", 1}})}});
    barn.state = Json::object({{"ssr", 7}});  // an alarm too: the siren alert stands for both
    barn.sensors = Json::array({item(1, "Probe", Json::object({{"values", Json::array({Json::object({{"t", 2}})})}})),
                                item(2, "", Json::object({{"values", Json::array({Json::object({{"t", 2}})})}})),
                                item(3, "Fine", Json::object({{"values", Json::array({Json::object({{"t", 2}})})}}))});
    // The readings are alike and "s" makes the difference: 2 is reported as Error, 3 as
    // Disconnected, and 1 raises nothing. Sensor 2 has no name, so its alert is titled with the
    // module's name instead.
    barn.state["sensors"] = Json::array({Json::object({{"i", 1}, {"s", 2}, {"values", Json::array({1.0})}}),
                                         Json::object({{"i", 2}, {"s", 3}, {"values", Json::array({1.0})}}),
                                         Json::object({{"i", 3}, {"s", 1}, {"values", Json::array({1.0})}})});
    store(barn);
    StoredModule shed{QStringLiteral("S1"), QStringLiteral("Shed")};
    shed.state = Json::object({{"ssr", 7}});  // alarm without a siren output
    store(shed);
    QList<ModuleVM> modules = this->modules();
    // The expected lines rest on these two modules coming first, so the test stops here if the
    // store gives back another number.
    ASSERT_EQ(modules.size(), 2);
    modules.append(legacyTank(QELvoDataFlag_t::Init));

    const QList<_DashboardAlert> alerts = DashboardItems::_collectAlerts(modules);
    QStringList lines;
    // With title and message joined, one list comparison checks the texts, their order and their
    // count.
    for (const _DashboardAlert& a : alerts) lines.append(a.title + QStringLiteral(" / ") + a.message);
    EXPECT_EQ(lines, QStringList({"Barn is unreachable / Local and remote connections are not available.",
                                  "Barn siren is active / Alarm siren output is on.", "Probe needs attention / Error",
                                  "Barn needs attention / Disconnected", "Shed is unreachable / Local and remote connections are not available.",
                                  "Shed security Alarm / Check zones and siren state."}));
    // The indexes are those of the list just compared: 1 is the siren, 0 the lost connection.
    EXPECT_EQ(alerts[1].severity, _DashboardAlertSeverity::critical);
    EXPECT_EQ(alerts[0].severity, _DashboardAlertSeverity::warning);

    // The legacy flags: bad ones raise the water alert, the two good ones nothing.
    for (int flag = 0; flag <= 8; ++flag) {
        // A bad flag gives two alerts, the unreachable one and then the water one at index 1;
        // flags 5 and 6 leave just the first. The size is tested before index 1 is read, so a
        // short list is not read past its end.
        const QList<_DashboardAlert> legacy = DashboardItems::_collectAlerts({legacyTank(QELvoDataFlag_t::fromInt(flag))});
        const bool raised = legacy.size() == 2 && legacy[1].message == QStringLiteral("The water sensor needs attention.");
        EXPECT_EQ(raised, flag != 5 && flag != 6) << flag;
    }
    EXPECT_EQ(DashboardItems::_collectAlerts({legacyTank()}).size(), 1) << "no flag, no water alert";

    // Without a hub every module is unreachable.
    open(modules);
    auto* shown = dashboard_->sectionWidget(QStringLiteral("alerts"))->findChild<_ReactiveDashboardAlerts*>();
    ASSERT_NE(shown, nullptr);
    // The page is given the same modules as the direct call above and must show the same six.
    EXPECT_EQ(shown->findChildren<_AlertTile*>().size(), 6);
    EXPECT_EQ(dashboard_->shownSectionKeys().first(), QStringLiteral("alerts"));
}

// A card shows a limited number of parts in stored order: three water chips, three schedule chips,
// four outputs. The modules here hold more than that, so the limits can be seen.
TEST_F(DashboardItemsTest, PurposeCardsShowTheirModulesFirstItems) {
    StoredModule tank{QStringLiteral("T1"), QStringLiteral("Tank"), 51};
    // The water chips are chosen by name: "Light" is passed over, and "Drain valve" would be the
    // fourth match, one past the limit.
    tank.douts = Json::array({item(0, "Pump 1"), item(1, "Light"), item(2, "Inlet valve"), item(3, "Water tap"), item(4, "Drain valve")});
    tank.sensors = Json::array({item(1, "Level", Json::object({{"values", Json::array({Json::object({{"t", 7}})})}}))});
    tank.state = Json::object({{"sensors", Json::array({Json::object({{"i", 1}, {"values", Json::array({12.0})}})})}});
    store(tank);
    StoredModule garden{QStringLiteral("G1"), QStringLiteral("Garden"), 6};
    garden.dp = 1 | 4;  // security and watering
    garden.douts = Json::array({item(0, "A"), item(1, "B"), item(2, "C"), item(3, "D"), item(4, "E")});
    // Odd ids are enabled, so the first three chips read Enabled, Disabled, Enabled; schedules 4
    // and 5 are past the limit.
    for (int i = 1; i <= 5; ++i) garden.scheds.push_back(item(i, "Zone", Json::object({{"e", i % 2 == 1}})));
    store(garden);
    const QList<ModuleVM> modules = this->modules();
    open(modules, 1280);

    auto* water = dashboard_->sectionWidget(QStringLiteral("water"))->findChild<_WaterModuleCard*>();
    ASSERT_NE(water, nullptr);
    EXPECT_NE(water->findChild<QLabel*>(QStringLiteral("dashboardNoWaterValue")), nullptr) << "a power value alone is no level";
    EXPECT_EQ(water->findChild<QLabel*>(QStringLiteral("dashboardNoWaterValue"))->text(), QStringLiteral("No water value is available yet."));
    QStringList chips;
    for (auto* chip : water->findChildren<_MiniAction*>()) chips.append(chip->label());
    EXPECT_EQ(chips, QStringList({"Pump 1", "Inlet valve", "Water tap"}));

    auto* watering = dashboard_->sectionWidget(QStringLiteral("watering"))->findChild<_WateringModuleCard*>();
    ASSERT_NE(watering, nullptr);
    EXPECT_EQ(watering->module().mid, QStringLiteral("G1"));
    QStringList schedules;
    // The chips share the name "Zone", so the state is added to tell whether the right three came
    // in the right order.
    for (auto* chip : watering->findChildren<_MiniAction*>()) schedules.append(chip->label() + QLatin1Char(':') + chip->state());
    EXPECT_EQ(schedules, QStringList({"Zone:Enabled", "Zone:Disabled", "Zone:Enabled"}));
    // Output "E" is the fifth and gets no pill.
    EXPECT_EQ(watering->findChildren<_StatePill*>().size(), 4 + 1) << "four outputs and the header's pill";
    EXPECT_NE(dashboard_->sectionWidget(QStringLiteral("security"))->findChild<_SecurityModuleCard*>(), nullptr)
        << "a module with two purposes has a card in both";

    // Long-pressing a schedule chip toggles its favourite without a menu.
    watering->findChildren<_MiniAction*>().first()->longPress();
    // The favourite reaches the stored preferences some time after the press, hence the wait. The
    // first chip is schedule 1, which gives the key below.
    ASSERT_TRUE(waitUntil([this] { return storedPrefs().favorites.size() == 1; }, 5s));
    EXPECT_EQ(storedPrefs().favorites.first().key(), QStringLiteral("schedule|G1|1|"));
    EXPECT_EQ(sheet<_ChoiceSheet>(), nullptr);
}

// A new view of a card's module shows in the parts the card has, which keep the focus; a view that
// needs other parts (another chip, a locked output, another schedule) builds the card again.
TEST_F(DashboardItemsTest, PurposeCardsShowANewViewInPlaceAndAreBuiltAgainForOtherParts) {
    // The tank supplies the water card and the garden both the watering and the security card, so
    // one opened page serves the whole table of cases.
    StoredModule tank{QStringLiteral("T1"), QStringLiteral("Tank"), 51};
    tank.douts = Json::array({item(0, "Pump 1"), item(1, "Inlet valve")});
    store(tank);
    StoredModule garden{QStringLiteral("G1"), QStringLiteral("Garden"), 6};
    garden.dp = 1 | 4;  // security and watering
    garden.douts = Json::array({item(0, "A"), item(1, "B")});
    garden.dins = Json::array({item(0, "Door"), item(1, "Window")});
    for (int i = 1; i <= 2; ++i) garden.scheds.push_back(item(i, "Zone", Json::object({{"e", true}})));
    store(garden);
    QList<ModuleVM> modules = this->modules();
    open(modules, 1280);
    // Looks the card up afresh on each call, so a card that had been replaced would come back as a
    // different pointer.
    const auto card = [this](const char* section) {
        return dashboard_->sectionWidget(QString::fromLatin1(section))->findChild<_DashboardModuleCard*>();
    };
    // Leaves out the header's pill, so first and last mean the first and last output on the
    // watering card, or input on the security card.
    const auto pills = [](QWidget* card) {
        QList<_StatePill*> list;
        for (auto* pill : card->findChildren<_StatePill*>())
            if (pill->objectName() != QStringLiteral("dashboardReachabilityPill")) list.append(pill);
        return list;
    };
    using Change = std::function<void(ModuleVM&)>;
    using Shown = std::function<bool(QWidget*)>;
    // The cases run in order on one list of modules and their changes add up: after the first,
    // output 0 stays on, and after the third the garden stays "Orchard". Those that take something
    // away come after the ones that need it; the window input, for example, is switched on before
    // it is removed. A new case has to fit the state left by those above it.
    const struct Case {
        const char* name;
        const char* section;
        const char* mid;
        Change change;
        Shown shown;  // on the card after the change; null when the card is built again
    } cases[] = {
        {"an output switched", "watering", "G1", [](ModuleVM& m) { (*m.douts)[0].state = 1; },
         [&](QWidget* c) { return pills(c).first()->isActive() && !pills(c).last()->isActive(); }},
        {"a schedule disabled", "watering", "G1", [](ModuleVM& m) { (*m.scheds)[0].enabled = false; },
         [](QWidget* c) {
             // The first chip stands for the first schedule, the one the case disables.
             const _MiniAction* chip = c->findChildren<_MiniAction*>().first();
             return chip->state() == QStringLiteral("Disabled") && !chip->isActive();
         }},
        {"the module renamed", "watering", "G1", [](ModuleVM& m) { m.name = QStringLiteral("Orchard"); },
         [](QWidget* c) { return c->findChild<ElidedLabel*>(QStringLiteral("dashboardCardTitle"))->text() == QStringLiteral("Orchard"); }},
        {"an input on", "security", "G1", [](ModuleVM& m) { m.dins[1].state = 1; },
         [&](QWidget* c) { return pills(c).last()->isActive() && pills(c).last()->label() == QStringLiteral("Window"); }},
        {"an input renamed", "security", "G1", [](ModuleVM& m) { m.dins[0].name = QStringLiteral("Gate"); },
         [&](QWidget* c) { return pills(c).first()->label() == QStringLiteral("Gate"); }},
        {"a pump switched", "water", "T1", [](ModuleVM& m) { (*m.douts)[0].state = 1; },
         [](QWidget* c) {
             // The new output state must reach both the chip's highlight and its text.
             const _MiniAction* chip = c->findChildren<_MiniAction*>().first();
             return chip->isActive() && chip->state() == QStringLiteral("On");
         }},
        {"an output locked", "watering", "G1", [](ModuleVM& m) { (*m.douts)[1].locked = 1; }, nullptr},
        {"another schedule first", "watering", "G1", [](ModuleVM& m) { (*m.scheds)[0].id = 9; }, nullptr},
        {"an input gone", "security", "G1", [](ModuleVM& m) { m.dins.removeLast(); }, nullptr},
        {"a valve gone", "water", "T1", [](ModuleVM& m) { m.douts->removeLast(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _DashboardModuleCard* before = card(c.section);
        ASSERT_NE(before, nullptr);
        // Read anew for each case, because earlier cases on the same card may already have raised
        // the count.
        const int builds = before->builds();
        // The keyboard's focus on the card's first chip or pill.
        QWidget* focused = before->findChild<QWidget*>(QStringLiteral("dashboardMiniActionFill"));
        // A card without chips, such as the security card, offers its first pill for the focus
        // instead.
        if (!focused) focused = pills(before).first()->findChild<QWidget*>(QStringLiteral("dashboardStatePillFill"));
        ASSERT_NE(focused, nullptr);
        focused->setFocus(Qt::TabFocusReason);
        // A QPointer turns null when its widget is deleted. If the focused chip were replaced, the
        // check below would fail cleanly instead of comparing with a dangling pointer.
        const QPointer<QWidget> held(focused);
        // The change goes into the kept list, not a copy, and the page is then handed the full
        // list again although one module differs.
        for (ModuleVM& m : modules)
            if (m.mid == QString::fromLatin1(c.mid)) c.change(m);
        setModules(modules);
        // A rebuild happens inside the same card widget, so this holds for both kinds of case.
        ASSERT_EQ(card(c.section), before) << "the card stays";
        if (c.shown) {
            EXPECT_EQ(before->builds(), builds);
            EXPECT_TRUE(c.shown(before));
            EXPECT_TRUE(held && QApplication::focusWidget() == held) << "the focused chip stays and keeps the focus";
        } else {
            // Exactly one more: a new view must not make the parts several times over.
            EXPECT_EQ(before->builds(), builds + 1);
        }
    }
    // A locked output's pill takes no tap once built again.
    EXPECT_FALSE(pills(card("watering")).last()->hasTap());
}

TEST_F(DashboardItemsTest, TheGridFitsOneToFourColumns) {
    struct Case {
        double width, minimum;
        int columns;
        double tile;
    };
    // The figures fit this rule: columns are the whole minimum widths that go into the width, held
    // between 1 and 4, and the tiles share what 8 px gaps leave. 1000 / 240 gives 4, and (1000 - 3
    // * 8) / 4 = 244. 100 holds no minimum of 168 but still gets one column. 2000 / 220 would give
    // 9 and is held at 4. The gaps do not count when columns are chosen: 480 / 240 is 2, although
    // the tiles come out at (480 - 8) / 2 = 236, under the minimum.
    const Case cases[] = {{1000, 240, 4, 244}, {100, 168, 1, 100}, {2000, 220, 4, 494}, {479, 240, 1, 479}, {480, 240, 2, 236}};
    for (const Case& c : cases) {
        const _ResponsiveGrid::Layout layout = _ResponsiveGrid::layoutFor(c.width, c.minimum);
        EXPECT_EQ(layout.columns, c.columns) << c.width << "/" << c.minimum;
        EXPECT_DOUBLE_EQ(layout.tileWidth, c.tile) << c.width << "/" << c.minimum;
    }
}

}  // namespace detail_dashboard_items_test
