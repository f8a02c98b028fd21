// A legacy module's general settings over its verified local websocket: a real local link to
// FakeModule's "/ws", "config.set" with "reset" false on it, and the new configuration in the
// configuration store (SQLite in the test's folder).

#include "../local_links/local_links_world.h"
#include "../packets/packet_store.h"
#include "kept_notices.h"

#include "models/legacy_controller_forms.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "views/device_details/device_settings_v.h"
#include "views/device_details/form_drop_down.h"
#include "wids/app_form.h"
#include "wids/w_custom_text_form_field.h"

#include <QLineEdit>

namespace detail_legacy_settings_socket_test {

using namespace local_links_world;

class ClosingNavigator : public TestNavigator {
public:
    void closePage(QObject* page) override { closed.append(page); }
    QList<QObject*> closed;
};

class LegacySettingsSocket : public LocalLinksWorld {
protected:
    void SetUp() override {
        LocalLinksWorld::SetUp();
        packet_store::putStore();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        Navigator::install(&closing_);
    }
    void TearDown() override {
        Navigator::install(&navigator_);
        HomeModules::setModules({});
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        LocalLinksWorld::TearDown();
    }
    static void typeInto(AppForm* form, const QString& name, const QString& text) {
        auto* field = qobject_cast<WCustomTextFormField*>(form->field(name));
        ASSERT_NE(field, nullptr) << name.toStdString();
        field->lineEdit()->setText(text);
        emit field->lineEdit()->textEdited(text);
    }

    // The params of the newest "config.set" the module received on its socket.
    static Json lastSocketSet(FakeModule& fake) {
        Json sent;
        for (const QString& message : fake.socket().received())
            if (message.contains(QLatin1String("config.set"))) sent = parseJson(message.toUtf8());
        return sent.value("params", Json());
    }

    KeptNotices notices_;
    ClosingNavigator closing_;
};

TEST_F(LegacySettingsSocket, SavesOverTheVerifiedSocketIntoTheConfigurationStore) {
    FakeModule& fake = module(QStringLiteral("L5"), 96);
    fake.config().setDocument(Json::object({{"type", 5}, {"nodeName", "Tank"}}));
    list(QStringLiteral("L5"), 96);
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("L5")));
    ASSERT_TRUE(waitUntil([this] { return hub().verifiedLocalWebSocketFor(QStringLiteral("L5")) != nullptr; }));
    // The identity answer is stored as the module's configuration first, so it cannot land over the save's.
    ASSERT_TRUE(waitUntil([] { return runTask(ConfigDao::I().getByMid(QStringLiteral("L5")), 5s).has_value(); }));

    const ConfigM config = ConfigM::fromMap2(parseJson(
        R"({"mid":"L5","type":5,"nodeName":"Tank","rc":1,"ic":0,"qelvo_type":2,"qelvo_min":20,"qelvo_max":180,"qelvo_vol":2000,)"
        R"("relays":[{"n":"Pump","ac":1,"thr":100,"hys":10,"d":3,"off_delay":7}]})"));
    runTask(ConfigDao::I().set(config), 10s);
    ModuleVM vm;
    vm.mid = QStringLiteral("L5");
    vm.schema = 0;
    vm.type = ModuleType::QELVO;
    vm.localStatus = WSReconnectStatus::connected;

    DeviceSettingsV page(config, vm);
    typeInto(page.form(), QStringLiteral("nodeName"), QStringLiteral("Big tank"));
    typeInto(page.form(), QStringLiteral("qelvo_vol"), QStringLiteral("۳۰۰۰"));
    typeInto(page.form(), legacyAutoThresholdField(0), QStringLiteral("120"));
    typeInto(page.form(), legacyAutoOnDelayField(0), QStringLiteral("۵"));
    runTask(page.save(), 10s);
    EXPECT_EQ(closing_.closed, QList<QObject*>{&page});
    EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();

    // On the socket: the whole configuration and "reset" false; nothing over HTTP.
    ASSERT_TRUE(waitUntil([&] { return fake.config().socketSets() == 1; }));
    Json sent;
    for (const QString& message : fake.socket().received())
        if (message.contains(QLatin1String("config.set"))) sent = parseJson(message.toUtf8());
    EXPECT_EQ(sent["method"], "config.set");
    EXPECT_EQ(sent["params"]["reset"], false);
    EXPECT_EQ(sent["params"]["nodeName"], "Big tank");
    EXPECT_EQ(sent["params"]["qelvo_vol"], 3000);
    EXPECT_TRUE(sameJson(sent["params"]["relays"], parseJson(R"([{"n":"Pump","thr":120,"hys":10,"ac":1,"d":5,"off_delay":7}])")))
        << printJson(sent["params"]["relays"]).toStdString();
    EXPECT_TRUE(fake.rpc().receivedParams("config.set").isEmpty());
    EXPECT_EQ(fake.config().document()["nodeName"], "Big tank");

    const std::optional<ConfigM> kept = runTask(ConfigDao::I().getByMid(QStringLiteral("L5")), 10s);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->nodeName, QStringLiteral("Big tank"));
    EXPECT_EQ(kept->qelvo_vol, 3000);
    EXPECT_EQ(kept->relays->at(0).d, 5);
    EXPECT_EQ(kept->relayCount, 1);
}

// A tank whose shape is a number the settings do not know keeps it: the choice names it by that
// number, a save that changed only the name sends it back as the module holds it, and the module and
// the store keep it; a shape chosen afterwards replaces it.
TEST_F(LegacySettingsSocket, AnUnknownTankShapeIsShownAsItIsAndASaveSendsItBackUnchanged) {
    const QString mid = QStringLiteral("L6");
    FakeModule& fake = module(mid, 97);
    const Json held = parseJson(R"({"mid":"L6","type":5,"nodeName":"Tank","rc":0,"ic":0,"qelvo_type":7,"qelvo_min":20,"qelvo_max":180,"qelvo_vol":2000})");
    fake.config().setDocument(held);
    list(mid, 97);
    reconcile();
    ASSERT_TRUE(waitVerified(mid));
    ASSERT_TRUE(waitUntil([&] { return hub().verifiedLocalWebSocketFor(mid) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return runTask(ConfigDao::I().getByMid(mid), 5s).has_value(); }));
    runTask(ConfigDao::I().set(ConfigM::fromMap2(held)), 10s);
    const std::optional<ConfigM> stored = runTask(ConfigDao::I().getByMid(mid), 10s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->qelvo_type, std::nullopt);
    EXPECT_EQ(stored->qelvo_type_other, 7);
    ModuleVM vm;
    vm.mid = mid;
    vm.schema = 0;
    vm.type = ModuleType::QELVO;
    vm.localStatus = WSReconnectStatus::connected;

    auto page = std::make_unique<DeviceSettingsV>(*stored, vm);
    auto* shape = qobject_cast<FormDropDown*>(page->form()->field(QStringLiteral("qelvo_type")));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->labels(), (QStringList{"Other (7)", "Cubic", "Vertical cylinder", "Horizontal cylinder"}));
    EXPECT_EQ(shape->currentLabel(), QStringLiteral("Other (7)"));
    typeInto(page->form(), QStringLiteral("nodeName"), QStringLiteral("Tank 2"));
    runTask(page->save(), 10s);
    ASSERT_TRUE(waitUntil([&] { return fake.config().socketSets() == 1; }));
    EXPECT_EQ(lastSocketSet(fake)["qelvo_type"], 7) << printJson(lastSocketSet(fake)).toStdString();
    EXPECT_EQ(lastSocketSet(fake)["nodeName"], "Tank 2");
    EXPECT_EQ(fake.config().document()["qelvo_type"], 7);
    std::optional<ConfigM> kept = runTask(ConfigDao::I().getByMid(mid), 10s);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->qelvo_type_other, 7);
    EXPECT_EQ(kept->nodeName, QStringLiteral("Tank 2"));

    // A shape chosen replaces the unknown one.
    page = std::make_unique<DeviceSettingsV>(*kept, vm);
    shape = qobject_cast<FormDropDown*>(page->form()->field(QStringLiteral("qelvo_type")));
    ASSERT_TRUE(shape);
    shape->choose(QVariant(int(QELvoType::CYL_VER)));
    runTask(page->save(), 10s);
    ASSERT_TRUE(waitUntil([&] { return fake.config().socketSets() == 2; }));
    EXPECT_EQ(lastSocketSet(fake)["qelvo_type"], 2);
    EXPECT_EQ(fake.config().document()["qelvo_type"], 2);
    kept = runTask(ConfigDao::I().getByMid(mid), 10s);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->qelvo_type, QELvoType::CYL_VER);
    EXPECT_EQ(kept->qelvo_type_other, std::nullopt);
}

// An output's automatic control edited on the page goes back over what the module holds of its
// outputs: the edited output keeps the fields this app does not read and its icon of a number the
// catalogue does not know, the other output goes back as held, and the store keeps the same.
TEST_F(LegacySettingsSocket, AnEditedAutomaticControlKeepsWhatTheModuleHoldsOfItsOutputs) {
    const QString mid = QStringLiteral("L7");
    FakeModule& fake = module(mid, 98);
    fake.config().setDocument(parseJson(R"({"type":5,"nodeName":"Tank","rc":2,"ic":0,"qelvo_type":2,"qelvo_min":20,"qelvo_max":180,"qelvo_vol":2000,)"
                                        R"("relays":[{"n":" Pump ","ac":1,"thr":100,"hys":10,"ic":999,"zz":{"k":[1,2]}},{"n":"Fan","q":3}]})"));
    list(mid, 98);
    reconcile();
    ASSERT_TRUE(waitVerified(mid));
    ASSERT_TRUE(waitUntil([&] { return hub().verifiedLocalWebSocketFor(mid) != nullptr; }));
    // The module's identity answer, stored as it came.
    std::optional<ConfigM> stored;
    ASSERT_TRUE(waitUntil([&] { return (stored = runTask(ConfigDao::I().getByMid(mid), 10s)).has_value(); }));
    ModuleVM vm;
    vm.mid = mid;
    vm.schema = 0;
    vm.type = ModuleType::QELVO;
    vm.localStatus = WSReconnectStatus::connected;

    DeviceSettingsV page(*stored, vm);
    typeInto(page.form(), legacyAutoThresholdField(0), QStringLiteral("120"));
    runTask(page.save(), 10s);
    ASSERT_TRUE(waitUntil([&] { return fake.config().socketSets() == 1; }));
    const Json expected = parseJson(R"([{"n":" Pump ","ac":1,"thr":120,"hys":10,"ic":999,"zz":{"k":[1,2]}},{"n":"Fan","q":3}])");
    EXPECT_TRUE(sameJson(lastSocketSet(fake)["relays"], expected)) << printJson(lastSocketSet(fake)["relays"]).toStdString();
    EXPECT_TRUE(sameJson(fake.config().document()["relays"], expected));
    const std::optional<Json> kept = runTask(ConfigDao::I().heldByMid(mid), 10s);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(sameJson((*kept)["relays"], expected)) << printJson((*kept)["relays"]).toStdString();
}

}  // namespace detail_legacy_settings_socket_test
