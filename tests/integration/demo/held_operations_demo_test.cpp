// Every operation the app offers on a module's list (add, edit unchanged, edit one field, delete
// another item, the enable switch, reorder, rename) on a sample module after the demo sign-in, where
// the store answers in the module's place: on lists held with an item of a kind this app does not
// read, fields of its own and, in turn, each boundary number in every number of the edited item, the
// store holds afterwards the list as held with only the named change put in, and nothing reaches the
// cloud. A save the app refuses reads as refused, with what it said, and leaves the store alone; on a
// sample module no row of the table is refused as written.

#include "demo_world.h"

#include "boundary_numbers.h"
#include "daos/config_dao.h"
#include "db/idb.h"
#include "held_operation_rows.h"
#include "models/module_config.h"
#include "page_host.h"
#include "dialogs/d_confirmation.h"
#include "views/device_details/virtual_sensor_settings_v.h"
#include "views/lora/lora_range_v.h"
#include "views/qelvo/qelvo_settings_v.h"
#include "wait_until.h"
#include "wids/app_button.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <cstdio>

namespace detail_held_operations_demo_test {

using namespace demo_world;
using namespace held_operation_rows;

class HeldOperationsDemo : public DemoWorld {
protected:
    void SetUp() override {
        DemoWorld::SetUp();
        signInDemoWithHomeStores();
        // The garden as a sample module of API version 0, for the legacy lists: its current records
        // gone, a legacy configuration in their place.
        runTask(DataDao::I().delete_by_mid(kGarden), 10s);
        Json config = parseJson(R"({"type":20,"rc":1,"relays":[{"n":"Pump"}],"network":1})");
        config["mid"] = kGarden.toStdString();
        runTask(ConfigDao::I().set(ConfigM::fromMap2(config)), 10s);
    }

    // Every list × operation with the held lists carrying `number` (none: as written in the rows) in
    // every number of item 1 but its id and kinds; the rows' outcomes as a table.
    void sweep(const std::optional<Json>& number) {
        QStringList table{QStringLiteral("sample module, held item 1 with %1:")
                              .arg(number ? QString::fromUtf8(printJson(*number)) : QStringLiteral("its own numbers"))};
        for (const HeldList& list : heldLists()) {
            SCOPED_TRACE(list.list);
            const Json held = heldWith(list, number);
            for (const auto& [op, name] : opNames()) {
                SCOPED_TRACE(name);
                if (list.notOffered.count(op)) continue;
                table << QStringLiteral("  %1 × %2: %3").arg(list.list, name, run(list, held, op, !number));
            }
        }
        std::printf("%s\n", table.join(QLatin1Char('\n')).toLocal8Bit().constData());
    }

    // One operation on a fresh copy of the held list; what came of it. `asWritten`: the rows' own
    // numbers, which every operation takes.
    QString run(const HeldList& list, const Json& held, Op op, bool asWritten) {
        const QString mid = list.legacy ? kGarden : kLivingRoom;
        hold(list, mid, held);
        const ModuleVM vm = vmOf(mid);
        const qsizetype cloudBefore = cloudRequests();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();

        Pressed pressed;
        try {
            pressed = press(list, held, op, vm);
        } catch (const FormatError& e) {
            return QStringLiteral("item 1 not read by the app (%1): not offered on it").arg(QString::fromUtf8(e.what()));
        }
        EXPECT_EQ(cloudRequests(), cloudBefore) << "a sample module's operation reached the cloud";
        QStringList said = notices_.texts();
        for (const QString& done : {QStringLiteral("Saved"), QStringLiteral("Deleted"), QStringLiteral("Demo Mode - Changes cannot be saved")})
            said.removeAll(done);
        const Json stored = storedList(list, mid);
        if (!pressed.saved) {
            // Refused: the store as it was, and the user told why.
            EXPECT_FALSE(asWritten) << "refused on a sample module: " << said.join(QStringLiteral("; ")).toStdString();
            EXPECT_TRUE(sameJson(stored, held, NumberMatch::byValueAndKind)) << printJson(stored).toStdString();
            EXPECT_FALSE(said.isEmpty()) << "a refused save says why";
            return QStringLiteral("REFUSED: ") + said.join(QStringLiteral("; "));
        }
        const bool kept = sameJson(stored, pressed.expected, NumberMatch::byValueAndKind);
        EXPECT_TRUE(kept) << "stored " << printJson(stored).toStdString() << "\nheld   " << printJson(pressed.expected).toStdString();
        return kept ? QStringLiteral("stored as held with only that change") : QStringLiteral("STORED ") + QString::fromUtf8(printJson(stored));
    }

    // The store holds `held` as the sample module's list.
    void hold(const HeldList& list, const QString& mid, const Json& held) {
        if (!list.configKey) {
            runTask(DataDao::I().set(Json::object({{"t", list.kind}, {"mid", mid.toStdString()}, {"_c", 3}, {"items", held}}),
                                     mid + QLatin1Char('-') + QString::fromLatin1(list.kind)),
                    10s);
            return;
        }
        std::optional<Json> config = runTask(storedModuleConfig(mid), 10s);
        ASSERT_TRUE(config.has_value());
        (*config)[list.configKey] = held;
        (*config)["t"] = "config";
        runTask(DataDao::I().upsertConfig(*config, ConfigTransport::local), 10s);
    }
    // The list as stored now.
    Json storedList(const HeldList& list, const QString& mid) {
        if (list.configKey) {
            const std::optional<Json> config = runTask(storedModuleConfig(mid), 10s);
            return config ? config->value(list.configKey, Json()) : Json();
        }
        const std::optional<Json> stored =
            runTask(IDb::I().doc(QStringLiteral("datas"), mid + QLatin1Char('-') + QString::fromLatin1(list.kind)), 10s);
        return stored ? stored->value("items", Json()) : Json();
    }
    ModuleVM vmOf(const QString& mid) {
        for (const ModuleVM& vm : runTask(HomeModuleListService::calcModuleVms(), 10s))
            if (vm.mid == mid) return vm;
        throw std::runtime_error("no view model");
    }
};

// The sample modules are simulated ones, and the garden reads as a legacy module.
TEST_F(HeldOperationsDemo, TheSampleModulesStandInForAModuleOfEachVersion) {
    ASSERT_TRUE(DemoModeService::I().isSimulatedDevice(kLivingRoom));
    ASSERT_TRUE(DemoModeService::I().isSimulatedDevice(kGarden));
    EXPECT_EQ(vmOf(kLivingRoom).schema, 1);
    EXPECT_EQ(vmOf(kGarden).schema, 0);
}

TEST_F(HeldOperationsDemo, EveryListAndOperationAsWritten) { sweep(std::nullopt); }

// A legacy module takes a change to an output or input of its configuration only over its verified
// local socket, and a sample module has none: a rename from the garden's tiles says so, reaches no
// cloud and leaves the stored configuration as held.
TEST_F(HeldOperationsDemo, ALegacyOutputOrInputRenameOnASampleModuleIsRefusedAndStoresNothing) {
    const Json held = parseJson(R"({"type":20,"rc":1,"ic":1,"network":1,"relays":[{"n":" Pump ","ic":999,"zz":1}],"inputs":[{"n":"Door","q":2}]})");
    Json config = held;
    config["mid"] = kGarden.toStdString();
    runTask(ConfigDao::I().upsertConfig(ConfigM::fromMap2(config), ConfigTransport::local, config), 10s);
    const std::optional<Json> before = runTask(ConfigDao::I().heldByMid(kGarden), 10s);
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(sameJson((*before)["relays"], held["relays"], NumberMatch::byValueAndKind));
    Handlers::setNameIconEditor([](std::optional<CIcon> icon, std::optional<QString>) -> Task<std::optional<Handlers::NameAndIcon>> {
        co_return Handlers::NameAndIcon{QStringLiteral("Renamed"), icon};
    });
    const qsizetype cloudBefore = cloudRequests();
    runTask(Handlers::onSubmoduleOutputLongTap(vmOf(kGarden), 0), 10s);
    AppNotice::resetDuplicateGuard();
    runTask(Handlers::onSubmoduleInputLongTap(vmOf(kGarden), 0), 10s);
    Handlers::setNameIconEditor(nullptr);
    EXPECT_EQ(cloudRequests(), cloudBefore);
    EXPECT_EQ(notices_.texts().count(QStringLiteral("Unable to send data to module")), 2) << notices_.texts().join('|').toStdString();
    const std::optional<Json> after = runTask(ConfigDao::I().heldByMid(kGarden), 10s);
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(sameJson(*after, *before, NumberMatch::byValueAndKind)) << printJson(*after).toStdString();
}

// The tank settings of a sample module's level sensor: a save closes the page with the store holding
// the sensor as held with only the field the user changed; the other sensor, the tank's field of its
// own and its volume, a boundary number too, go back as held.
TEST_F(HeldOperationsDemo, ATankSaveOnASampleModuleStoresTheHeldSensorWithOnlyItsChange) {
    class ClosingHost : public PageHost {
    public:
        using PageHost::PageHost;
        void closePage(QObject* page) override { closed.append(page); }
        QList<QObject*> closed;
    };
    struct Case {
        const char* what;
        Json number;       // the tank's volume and a field of its own
        const char* full;  // typed in the full distance field (none: left)
        std::function<void(Json&)> change;
    };
    const Case cases[] = {
        {"left as it opened", Json(1200), nullptr, [](Json&) {}},
        {"full distance 0.3", Json(1200), "0.3", [](Json& sensors) { sensors[0]["qelvo"]["min"] = 0.3; }},
        {"2^53 left", Json(qint64(1) << 53), nullptr, [](Json&) {}},
        {"1e300 left", Json(1e300), nullptr, [](Json&) {}},
        {"the smallest subnormal left", Json(std::numeric_limits<double>::denorm_min()), nullptr, [](Json&) {}},
        {"2^64 - 1 beside full distance 0.3", Json(std::numeric_limits<quint64>::max()), "0.3",
         [](Json& sensors) { sensors[0]["qelvo"]["min"] = 0.3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json held = parseJson(R"([{"i":7,"n":"Tank","p":30,"values":[{"n":"Level","v":40,"t":5}],"qelvo":{"t":1,"max":2.3,"min":0.5},"q":4},
                                  {"i":8,"n":"Other","p":30,"zz":[1]}])");
        held[0]["qelvo"]["vol"] = c.number;
        held[0]["qelvo"]["zz"] = c.number;
        runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", kLivingRoom.toStdString()}, {"_c", 3}, {"items", held}}),
                                 kLivingRoom + QStringLiteral("-sensors")),
                10s);
        ClosingHost host(700, 900);
        auto* page = host.hold(new QELvoSettingsV(vmOf(kLivingRoom), 7));
        ASSERT_TRUE(waitUntil([&] { return page->isLoaded(); }));
        if (c.full) {
            page->fullField()->selectAll();
            QTest::keyClick(page->fullField(), Qt::Key_Backspace);
            QTest::keyClicks(page->fullField(), QString::fromLatin1(c.full));
        }
        page->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !host.closed.isEmpty(); })) << notices_.texts().join(QStringLiteral("; ")).toStdString();
        Json expected = held;
        c.change(expected);
        const std::optional<Json> stored = runTask(IDb::I().doc(QStringLiteral("datas"), kLivingRoom + QStringLiteral("-sensors")), 10s);
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(sameJson(stored->value("items", Json()), expected, NumberMatch::byValueAndKind))
            << "stored " << printJson(stored->value("items", Json())).toStdString() << "\nheld   " << printJson(expected).toStdString();
    }
}

// A sample module's virtual sensors, edited on their own screen: the store, standing in for the module,
// holds afterwards the list as held with only the operation's change, the sensor of a kind this app
// does not read and every field it does not read included.
TEST_F(HeldOperationsDemo, AVirtualSensorOperationOnASampleModuleStoresTheHeldListWithOnlyItsChange) {
    const Json held = parseJson(R"([{"i":1,"n":"Bench","p":50,"s":2,"cl":3,"cr":4,"pe":1,"zz":{"k":[1,2]},
        "values":[{"n":"Damp","v":40,"t":3,"m":2,"lo":20,"hi":80,"d":1,"p":30,"j":2,"q":7},{"n":"Heat","v":1,"t":999,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0}]},
        {"i":3,"n":"C","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"Value","v":0,"t":50,"m":0,"lo":0,"hi":100,"d":1,"p":60,"j":0}]},
        {"i":5,"n":"Odd","p":77,"w":[1,2]}])");
    const auto type = [](QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    struct Case {
        Op op;
        std::function<void(VirtualSensorSettingsV*, Json&)> press;  // on the screen, and the same change to the held list
    };
    const Case cases[] = {
        {Op::editUnchanged, [](VirtualSensorSettingsV*, Json&) {}},
        {Op::editField, [&](VirtualSensorSettingsV* page, Json& expected) {
             type(page->valueCards()[0].numbers[2], QStringLiteral("90"));
             expected[0]["values"][0]["hi"] = 90.0;
         }},
        {Op::rename, [&](VirtualSensorSettingsV* page, Json& expected) {
             type(page->nameField(), QStringLiteral("Renamed"));
             expected[0]["n"] = "Renamed";
         }},
        {Op::deleteOther, [](VirtualSensorSettingsV*, Json& expected) { expected.erase(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(opNames().at(c.op));
        runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", kLivingRoom.toStdString()}, {"_c", 3}, {"items", held}}),
                                 kLivingRoom + QStringLiteral("-sensors")),
                10s);
        PageHost host(900, 800);
        auto* page = host.hold(new VirtualSensorSettingsV(vmOf(kLivingRoom), c.op == Op::deleteOther ? 3 : 1));
        ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        ASSERT_TRUE(page->sensor().has_value()) << page->errorLabel().toStdString();
        Json expected = held;
        c.press(page, expected);
        if (c.op == Op::deleteOther) {
            page->deleteButton()->click();
            ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
            host.dialog<ConfirmationDialog>()->confirmButton()->click();
        } else {
            page->saveButton()->click();
        }
        const auto stored = [&] {
            const std::optional<Json> doc = runTask(IDb::I().doc(QStringLiteral("datas"), kLivingRoom + QStringLiteral("-sensors")), 10s);
            return doc ? doc->value("items", Json()) : Json();
        };
        EXPECT_TRUE(waitUntil([&] { return sameJson(stored(), expected, NumberMatch::byValueAndKind); }))
            << "stored " << printJson(stored()).toStdString() << "\nheld   " << printJson(expected).toStdString() << "\n"
            << notices_.texts().join(QStringLiteral("; ")).toStdString();
    }
}

// The settings the app writes whole or a rule at a time, and the IR codes (pressed over FakeModule in
// HeldSettingsScreens), are not kept in the store: each screen reads them from the module as it opens.
// A sample module's store holds none of them, and the range's apply ends at the sample module's
// answer: the store as it was, and nothing reaches the cloud.
TEST_F(HeldOperationsDemo, TheSettingsListsAreNotKeptInTheStore) {
    QMap<QString, QList<Json>> before;
    for (const QString& mid : {kLivingRoom, kGarden}) {
        before[mid] = storedDatas(mid);
        for (const Json& doc : before[mid]) {
            for (const char* key : {"rg", "susers", "dnotifs"}) EXPECT_FALSE(doc.contains(key)) << key << " stored for " << mid.toStdString();
            const QString kind = QString::fromStdString(doc.value("t", std::string()));
            EXPECT_FALSE(kind.startsWith(QLatin1String("ir")) || kind.contains(QLatin1String("lconfig")) || kind.contains(QLatin1String("dnotif")))
                << kind.toStdString() << " stored for " << mid.toStdString();
        }
    }
    ASSERT_FALSE(before[kLivingRoom].isEmpty());
    const qsizetype cloudBefore = cloudRequests();
    PageHost host(900, 800);
    const std::optional<LoRaRangeM> reading = LoRaRangeM::fromConfigParams(parseJson(R"({"rg":{"p":1,"c":0,"zz":3}})"));
    ASSERT_TRUE(reading.has_value());
    auto* screen = host.hold(new LoRaRangeV(vmOf(kLivingRoom), *reading, 5s));
    screen->findChild<QAbstractButton*>(QStringLiteral("lora-channel-b"))->click();
    ASSERT_TRUE(screen->canApply());
    screen->findChild<AppButton*>(QStringLiteral("lora-range-apply"))->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->isWaiting(); }));
    EXPECT_EQ(cloudRequests(), cloudBefore);
    for (const QString& mid : {kLivingRoom, kGarden}) {
        const QList<Json> after = storedDatas(mid);
        ASSERT_EQ(after.size(), before[mid].size());
        for (qsizetype i = 0; i < after.size(); ++i)
            EXPECT_TRUE(sameJson(after[i], before[mid][i], NumberMatch::byValueAndKind)) << printJson(after[i]).toStdString();
    }
}

// Each boundary number in item 1, in three suites of about equal time (the whole numbers reach every
// operation, most of the others leave item 1 unread), so CTest runs them side by side.
#define HELD_OPERATIONS_DEMO_SHARD(shard, from, to)                       \
    class HeldOperationsDemo##shard : public HeldOperationsDemo {};       \
    TEST_F(HeldOperationsDemo##shard, BoundaryNumbers) {                  \
        for (int n = from; n < to && n < boundaryNumbers().size(); ++n) { \
            SCOPED_TRACE(printJson(boundaryNumbers()[n]).toStdString());  \
            sweep(boundaryNumbers()[n]);                                  \
        }                                                                 \
    }

HELD_OPERATIONS_DEMO_SHARD(A, 0, 4)
HELD_OPERATIONS_DEMO_SHARD(B, 4, 9)
HELD_OPERATIONS_DEMO_SHARD(C, 9, 21)

#undef HELD_OPERATIONS_DEMO_SHARD

TEST(HeldOperationsDemoShards, CoverTheWholeBoundaryTable) { EXPECT_EQ(boundaryNumbers().size(), 21); }

}  // namespace detail_held_operations_demo_test
