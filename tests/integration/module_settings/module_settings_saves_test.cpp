// The general settings and the output and input editors saving on FakeModule: a current module's
// "config.set" through the command router over its verified local HTTP route and what is stored of
// the reply; a legacy module's save refused without its local socket; the editors over the local
// road and, without one, through FakeCloud; SQLite in the test's folder.

#include "../packets/packet_world.h"
#include "kept_notices.h"
#include "shell_host.h"

#include "services/handlers.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/refresh_notifier.h"
#include "views/device_details/device_settings_v.h"
#include "views/device_details/module_details_v2.h"
#include "views/device_details/module_routes.h"
#include "views/home/components/device_card.h"
#include "views/device_details/module_dins_ev.h"
#include "views/device_details/module_douts_ev.h"
#include "wids/app_form.h"
#include "wids/w_custom_text_form_field.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace detail_module_settings_saves_test {

using namespace packet_world;

// Keeps the pages a save asked to close.
class ClosingNavigator : public TestNavigator {
public:
    void closePage(QObject* page) override { closed.append(page); }
    QList<QObject*> closed;
};

void typeInto(AppForm* form, const QString& name, const QString& text) {
    auto* field = qobject_cast<WCustomTextFormField*>(form->field(name));
    ASSERT_NE(field, nullptr) << name.toStdString();
    field->lineEdit()->setText(text);
    emit field->lineEdit()->textEdited(text);
}

class ModuleSettingsSaves : public PacketWorld {
protected:
    void SetUp() override {
        PacketWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        Navigator::install(&navigator_);
        refresh_ = RefreshNotifier::listen([this](PageToRefresh) { ++refreshes_; });
    }
    void TearDown() override {
        refresh_.cancel();
        HomeModules::setModules({});
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        PacketWorld::TearDown();
    }

    // A current module with its configuration (and the fields of `more`), outputs 0 and 2, input 3 and
    // a state stored; `network` 2 lets the cloud reach it.
    ModuleVM current(const QString& mid, int network = 1, const Json& more = Json::object()) {
        const std::string id = mid.toStdString();
        Json config = Json::object({{"t", "config"}, {"mid", id}, {"type", 20}, {"_c", 1}, {"nodeName", "Barn"}, {"v", "4.105+600"}, {"network", network}});
        for (auto field = more.begin(); field != more.end(); ++field) config[field.key()] = field.value();
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
        runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", id}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}}),
                                                                      Json::object({{"i", 2}, {"n", "Lamp"}, {"hd", 0}, {"ul", 1}})})}})),
                10s);
        runTask(DataDao::I().set(Json::object({{"t", "dins"}, {"mid", id}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 3}, {"n", "Door"}})})}})),
                10s);
        storeState(mid, Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        return vmOf(mid);
    }
    std::string stored(const QString& mid, const char* kind) { return printed(doc(QStringLiteral("datas"), mid + QLatin1Char('-') + QLatin1String(kind))); }
    bool noticed(const QString& text) const { return notices_.texts().contains(text); }
    void clearNotices() {
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
    }

    KeptNotices notices_;
    ClosingNavigator navigator_;
    RefreshSubscription refresh_;
    int refreshes_ = 0;
};

// A current module: "config.set" with the whole configuration as stored, the name put in, and no
// "reset"; the module's own configuration in the reply is stored, or what was sent when an "ok"
// carries none.
TEST_F(ModuleSettingsSaves, CurrentModuleGeneralSettings) {
    FakeModule& fake = module(QStringLiteral("C1"), 91);
    // The module's document holds more than the app stored: what is stored afterwards is the reply's.
    fake.config().setDocument(Json::object({{"t", "config"}, {"type", 20}, {"nodeName", "Barn"}, {"v", "4.105+600"}, {"hv", 3}}));
    // Fields the page does not edit, as the module gave them: the siren output and the value "ic" the
    // app never writes itself, a real where the app reads a whole number, and a key it does not know.
    const ModuleVM vm = current(QStringLiteral("C1"), 1,
                                parseJson(R"({"ssc":{"is":3,"ic":2,"ad":30,"ae":1,"tc":120},"tz_off":12600.0,"zz":[5]})"));
    const ConfigM config = runTask(DataDao::I().queryConfigs(QStringLiteral("C1")), 10s).value(0);
    drain();
    const auto saveAs = [&](const QString& name) {
        auto page = std::make_unique<DeviceSettingsV>(config, vm);
        typeInto(page->form(), QStringLiteral("nodeName"), name);
        refreshes_ = 0;
        navigator_.closed.clear();
        clearNotices();
        runTask(page->save(), 10s);
        const bool closed = navigator_.closed == QList<QObject*>{page.get()};
        EXPECT_FALSE(page->isBusy());
        return closed;
    };

    // Unchanged, then renamed: what the store holds (without its own kind "t"), the revision as "_c",
    // and only the name put in.
    for (const QString& name : {QStringLiteral("Barn"), QStringLiteral("Greenhouse")}) {
        SCOPED_TRACE(name.toStdString());
        Json expected = *doc(QStringLiteral("datas"), QStringLiteral("C1-config"));
        expected.erase("t");
        expected.erase("_ac");  // the router's, echoed by the fake module into its configuration
        expected["nodeName"] = name.toStdString();
        fake.rpc().forgetReceived();
        EXPECT_TRUE(saveAs(name));
        QList<Json> sent = fake.rpc().receivedParams("config.set");
        ASSERT_EQ(sent.size(), 1);
        sent[0].erase("_ac");  // the router's actor context on the local road
        EXPECT_TRUE(sameJson(sent[0], expected, NumberMatch::byValueAndKind)) << printed(sent[0]) << " expected " << printed(expected);
        EXPECT_FALSE(sent[0].contains("reset"));
    }
    const std::optional<Json> after = doc(QStringLiteral("datas"), QStringLiteral("C1-config"));
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)["nodeName"], "Greenhouse");
    EXPECT_EQ((*after)["hv"], 3);
    EXPECT_TRUE(waitUntil([this] { return refreshes_ >= 1; }));

    struct Case {
        const char* what;
        Json reply;
        bool closes;
        QString notice;
        bool storesSent;  // else the store stays as it was
    };
    const QList<Case> cases = {
        {"refused", rpcError(7, QStringLiteral("config locked")), false, QStringLiteral("config locked"), false},
        {"another module's configuration",
         Json::object({{"params", Json::object({{"t", "config"}, {"mid", "X9"}, {"type", 20}, {"nodeName", "Wrong"}})}}), true, QString(), false},
        // The module took it: the store has what was sent at once, the fields the screen does not
        // edit kept as they were.
        {"accepted without params", Json::object({{"result", "ok"}}), true, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = stored(QStringLiteral("C1"), "config");
        fake.rpc().on(QStringLiteral("config.set"), [reply = c.reply](const Json&) { return reply; });
        EXPECT_EQ(saveAs(QStringLiteral("Shed")), c.closes);
        if (c.storesSent) {
            const std::optional<Json> now = doc(QStringLiteral("datas"), QStringLiteral("C1-config"));
            ASSERT_TRUE(now);
            EXPECT_EQ((*now)["nodeName"], "Shed");
            EXPECT_EQ((*now)["hv"], 3);
            EXPECT_EQ((*now)["mid"], "C1");
        } else {
            EXPECT_EQ(stored(QStringLiteral("C1"), "config"), before);
        }
        if (!c.notice.isEmpty()) {
            EXPECT_TRUE(noticed(c.notice)) << notices_.texts().join('|').toStdString();
        }
    }
    EXPECT_FALSE(doc(QStringLiteral("datas"), QStringLiteral("X9-config")));
    EXPECT_FALSE(doc(QStringLiteral("configs"), QStringLiteral("X9")));
    bool logged = false;
    for (const LogM& entry : LogA::getLogs()) logged = logged || entry.msg.contains(QLatin1String("another module's configuration"));
    EXPECT_TRUE(logged);
}

// A legacy module saves only over its verified local socket: without one nothing is sent or stored.
TEST_F(ModuleSettingsSaves, LegacyModuleWithoutItsLocalSocket) {
    for (const bool verified : {true, false}) {
        SCOPED_TRACE(verified ? "a verified route without a socket" : "no local link");
        const QString mid = verified ? QStringLiteral("L1") : QStringLiteral("L2");
        FakeModule& fake = module(mid, verified ? 92 : 93, verified);
        runTask(ConfigDao::I().set(ConfigM::fromMap2(
                    Json::object({{"mid", mid.toStdString()}, {"type", 7}, {"nodeName", "Barn"}, {"rc", 1}, {"relays", Json::array({Json::object({{"n", "A"}})})}}))),
                10s);
        const ConfigM config = runTask(ConfigDao::I().getByMid(mid), 10s).value();
        ModuleVM vm;
        vm.mid = mid;
        vm.schema = 0;
        vm.type = ModuleType::RN3;
        vm.localStatus = verified ? WSReconnectStatus::connected : WSReconnectStatus::disconnected;
        const std::string before = printed(doc(QStringLiteral("configs"), mid));
        DeviceSettingsV page(config, vm);
        typeInto(page.form(), QStringLiteral("nodeName"), QStringLiteral("Stable"));
        clearNotices();
        navigator_.closed.clear();
        runTask(page.save(), 10s);
        EXPECT_EQ(notices_.texts(), QStringList{QStringLiteral("Failed to save settings")});
        EXPECT_TRUE(navigator_.closed.isEmpty());
        EXPECT_EQ(printed(doc(QStringLiteral("configs"), mid)), before);
        EXPECT_TRUE(fake.socket().received().isEmpty());
        EXPECT_TRUE(fake.rpc().receivedParams("config.set").isEmpty());
        EXPECT_EQ(qobject_cast<WCustomTextFormField*>(page.form()->field(QStringLiteral("nodeName")))->lineEdit()->text(), QStringLiteral("Stable"));
    }
}

enum class Road { local, cloud };

// A request's params as the module took them, without the router's actor context of the local road.
std::string paramsOf(FakeModule& fake, const char* method) {
    QList<Json> params = fake.rpc().receivedParams(method);
    if (params.size() != 1) return "requests: " + std::to_string(params.size());
    params[0].erase("_ac");
    return printed(params[0]);
}

// The editors save with the tile's callback over the module's local road, and through FakeCloud
// when it has none: the exact params, the stored list, the editor closed once; a refusal keeps the
// editor, its values and the store.
TEST_F(ModuleSettingsSaves, EditorsSaveOnTheModule) {
    for (const Road road : {Road::local, Road::cloud}) {
        SCOPED_TRACE(road == Road::local ? "local" : "cloud");
        const QString mid = road == Road::local ? QStringLiteral("E1") : QStringLiteral("E2");
        FakeModule& fake = module(mid, road == Road::local ? 94 : 95, road == Road::local);
        if (road == Road::cloud) {
            cloudConnected();
            RoutingWorld::cloud_.userSocket().relayTo(mid, fake.rpc());
        }
        Json answer = Json::object({{"result", "ok"}});
        for (const char* method : {"config.dout_upsert", "config.din_upsert"})
            fake.rpc().on(QString::fromLatin1(method), [&answer](const Json&) { return answer; });
        const ModuleVM vm = current(mid, road == Road::local ? 1 : 2);
        ASSERT_EQ(vm.localStatus == WSReconnectStatus::connected, road == Road::local);
        drain();

        // The records as the tiles build them from the module view.
        const DoutM1 lamp = vm.getSwichById(2).value().record();
        const DinM1 door = vm.getDinById(3).value().record();

        navigator_.closed.clear();
        ModuleDoutsEV output(lamp, [vm](DoutM1 edited) { return Handlers::on_dout_save(vm, edited); });
        typeInto(output.form(), QStringLiteral("nodeName"), QStringLiteral("Porch"));
        runTask(output.submit(), 20s);
        // Only the name changed: the inversion the module does not hold stays absent.
        EXPECT_EQ(paramsOf(fake, "config.dout_upsert"), R"({"i":2,"n":"Porch","hd":0,"ul":1})");
        EXPECT_NE(stored(mid, "douts").find(R"("items":[{"i":0,"n":"Pump"},{"i":2,"n":"Porch","hd":0,"ul":1}])"), std::string::npos)
            << stored(mid, "douts");
        EXPECT_EQ(navigator_.closed, QList<QObject*>{&output});

        ModuleDinsEV input(door, vm.douts.value(), [vm](DinM1 edited) { return Handlers::on_din_save(vm, edited); });
        typeInto(input.form(), QStringLiteral("n"), QStringLiteral("Gate"));
        runTask(input.submit(), 20s);
        // The input had no icon: the symbol its tile shows is not sent in its place; nor is the type the
        // module does not hold, which the editor reads as 0 and left so.
        EXPECT_EQ(paramsOf(fake, "config.din_upsert"), R"({"i":3,"n":"Gate"})");
        EXPECT_NE(stored(mid, "dins").find(R"("items":[{"i":3,"n":"Gate"}])"), std::string::npos) << stored(mid, "dins");
        EXPECT_EQ(navigator_.closed, (QList<QObject*>{&output, &input}));

        // Refused: both editors stay open with what was entered; the store is as it was.
        answer = rpcError(5, QStringLiteral("slot busy"));
        const std::string douts = stored(mid, "douts");
        const std::string dins = stored(mid, "dins");
        clearNotices();
        navigator_.infos.clear();
        typeInto(output.form(), QStringLiteral("nodeName"), QStringLiteral("Yard"));
        runTask(output.submit(), 20s);
        typeInto(input.form(), QStringLiteral("n"), QStringLiteral("Back door"));
        runTask(input.submit(), 20s);
        EXPECT_EQ(navigator_.closed.size(), 2);
        EXPECT_EQ(stored(mid, "douts"), douts);
        EXPECT_EQ(stored(mid, "dins"), dins);
        // The module's text: as a notice, or on the cloud road as the router's own dialog.
        QStringList told = notices_.texts();
        for (const InfoRequest& info : navigator_.infos) told.append(info.message);
        EXPECT_TRUE(told.join('|').contains(QLatin1String("slot busy"))) << told.join('|').toStdString();
        EXPECT_EQ(output.record().n, QStringLiteral("Yard"));
        EXPECT_EQ(input.record().n, QStringLiteral("Back door"));
        EXPECT_FALSE(output.isBusy());
        EXPECT_FALSE(input.isBusy());
    }
}

// The hand-over from a module's own page to the output editor, in the app's shell: the module's tap
// opens its page by name, the output tile's long press and its menu's "Output Settings" open the
// editor by name with the tile's record and save; the save reaches FakeModule and the editor closes
// back onto the module's page, whose tap then ends once the page closes.
TEST_F(ModuleSettingsSaves, TheOutputTilesMenuOpensTheEditorInTheShellAndItsSaveReachesTheModule) {
    FakeModule& fake = module(QStringLiteral("E3"), 96, true);
    fake.rpc().on(QStringLiteral("config.dout_upsert"), [](const Json&) { return Json::object({{"result", "ok"}}); });
    const ModuleVM vm = current(QStringLiteral("E3"));
    HomeModules::setModules({vm});
    drain();
    ShellHost shell(1000, 800);
    const int home = shell.pageCount();

    auto tapped = std::make_shared<bool>(false);
    detach([](ModuleVM m, std::shared_ptr<bool> done) -> Task<> {
        co_await Handlers::onModuleTap(std::move(m));
        *done = true;
    }(vm, tapped), "module tap");
    ModuleDetailsV2* page = shell.onTop<ModuleDetailsV2>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->objectName(), ModuleRoutes::kModuleDetailsV2);
    DeviceCard* pump = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (DeviceCard* tile : page->findChildren<DeviceCard*>(QStringLiteral("outputTile")))
            if (tile->isVisible() && tile->title() == QLatin1String("Pump")) pump = tile;
        return pump != nullptr;
    }));
    // Touched where the menu opens, then held.
    QTest::mouseClick(pump->card(), Qt::RightButton, {}, pump->card()->rect().center());
    pump->longPress();
    const QPointer<DeviceCard> pressed(pump);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* open = qobject_cast<QMenu*>(top); open && open->isVisible()) menu = open;
        return menu != nullptr;
    }));
    QAction* settings = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("Output Settings")) settings = action;
    ASSERT_TRUE(settings);
    settings->trigger();
    menu->hide();

    ModuleDoutsEV* editor = shell.onTop<ModuleDoutsEV>();
    ASSERT_TRUE(editor);
    const QPointer<ModuleDoutsEV> open(editor);
    EXPECT_EQ(editor->objectName(), ModuleDoutsEV::kName);
    EXPECT_EQ(editor->record().i, 0);
    EXPECT_EQ(editor->record().n, QStringLiteral("Pump"));
    typeInto(editor->form(), QStringLiteral("nodeName"), QStringLiteral("Porch"));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return fake.rpc().receivedParams("config.dout_upsert").size() == 1; }, 20s));
    const Json sent = fake.rpc().receivedParams("config.dout_upsert")[0];
    EXPECT_EQ(sent["i"], 0);
    EXPECT_EQ(sent["n"], "Porch");
    ASSERT_TRUE(waitUntil([&] { return shell.top() == page; }, 10s));
    EXPECT_EQ(shell.pageCount(), home + 1);
    // Once the editor is gone the tile's long press ends (the page may have built its tiles anew).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(waitUntil([&] { return open.isNull() && (!pressed || !pressed->isPending()); }));
    EXPECT_NE(stored(QStringLiteral("E3"), "douts").find(R"({"i":0,"n":"Porch")"), std::string::npos) << stored(QStringLiteral("E3"), "douts");

    EXPECT_FALSE(*tapped) << "the module's tap lasts while its page is open";
    shell.shell()->pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the popped page goes
    ASSERT_TRUE(waitUntil([&] { return *tapped; }));
    EXPECT_EQ(shell.pageCount(), home);
}

}  // namespace detail_module_settings_saves_test
