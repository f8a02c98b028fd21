// The screens behind a module's verified local link, opened in the app's shell through the buttons a
// user presses: a current module on FakeModule with every kind the settings hub has a row for (MQTT,
// Modbus, LoRa, the security system, IR, RF codes, SIM, the firmware update); each hub row opens its
// real screen with what its opener hands, and the pages below the rows open theirs (LoRa's link and
// range, a security entry's editor, the IR code library's brand and model). The riskiest saves reach
// the module: MQTT and Modbus ("lconfig.set") and the security settings ("config.set" with "ssc").

#include "local_screen_openers.h"
#include "close_sheets.h"
#include "kept_notices.h"
#include "unopenable.h"

#include "utils/app_notice.h"
#include "wids/app_button.h"
#include "views/security_system/ss_settings_v.h"
#include "views/settings/network/modbus_settings_v.h"
#include "wids/w_custom_text_form_field.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <cstdio>

namespace detail_local_screen_walk_test {

using namespace local_screen_openers;

class LocalScreenWalk : public LocalWalkWorld {};

void typeInto(WCustomTextFormField* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->lineEdit()->setText(text);
    emit field->lineEdit()->textEdited(text);
}

TEST_F(LocalScreenWalk, EveryHubRowOpensItsScreenAndTheRiskiestSavesReachTheModule) {
    using namespace ModuleRoutes;
    const ModuleVM vm = localModule();
    putLibrary(RoutingWorld::cloud_.irCatalog());
    drain();
    ShellHost shell(1280, 800);
    ExpectUnopenable unopenable;
    ASSERT_TRUE(openHub(shell, vm));
    const int hubDepth = shell.pageCount();

    QStringList reached;
    for (const Walk& walk : hubWalks()) {
        SCOPED_TRACE(walk.row.toStdString());
        reached.append(walkFromHub(shell, walk, walk.further.size()));
        while (shell.pageCount() > hubDepth) shell.shell()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
    std::printf("screens reached over the local link:\n  %s\n", reached.join(QStringLiteral("\n  ")).toLocal8Bit().constData());

    // The hub's row `row` pressed again, its screen on top.
    const auto fromHub = [&](const QString& row, const QString& screen) {
        if (!onTopNamed(shell, kModuleSettingsV)) return false;
        auto* hub = qobject_cast<ModuleSettingsV*>(shell.top());
        QTest::mouseClick(hub->row(row), Qt::LeftButton, {}, QPoint(20, 10));
        return onTopNamed(shell, screen);
    };
    // MQTT: the server typed in arrives with "lconfig.set".
    {
        ASSERT_TRUE(fromHub(QStringLiteral("mqtt"), kMQTTEV));
        typeInto(shell.top()->findChild<WCustomTextFormField*>(QStringLiteral("mqtt-mqs-field")), QStringLiteral("broker.example.test"));
        const qsizetype before = fake_->rpc().receivedParams("lconfig.set").size();
        ASSERT_TRUE(tapNamed(shell, QStringLiteral("mqttSave")));
        ASSERT_TRUE(waitUntil([&] { return fake_->rpc().receivedParams("lconfig.set").size() == before + 1; }, 20s));
        EXPECT_EQ(fake_->rpc().receivedParams("lconfig.set").last().value("mqs", Json()), "broker.example.test")
            << printJson(fake_->rpc().receivedParams("lconfig.set").last()).toStdString();
        EXPECT_EQ(fake_->network().document().value("mqs", Json()), "broker.example.test");
        EXPECT_TRUE(onTopNamed(shell, kModuleSettingsV));  // the saved form closes
    }
    // Modbus: the slave ID and baud rate typed in arrive with "lconfig.set".
    {
        ASSERT_TRUE(fromHub(QStringLiteral("modbus"), kModbusSettingsV));
        auto* page = qobject_cast<ModbusSettingsV*>(shell.top());
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return page->field(QStringLiteral("msi")) != nullptr; }, 10s));
        typeInto(page->field(QStringLiteral("msi")), QStringLiteral("7"));
        typeInto(page->field(QStringLiteral("msb")), QStringLiteral("19200"));
        const qsizetype before = fake_->rpc().receivedParams("lconfig.set").size();
        ASSERT_TRUE(tapNamed(shell, QStringLiteral("modbusSave")));
        ASSERT_TRUE(waitUntil([&] { return fake_->rpc().receivedParams("lconfig.set").size() == before + 1; }, 20s));
        const Json sent = fake_->rpc().receivedParams("lconfig.set").last();
        EXPECT_EQ(sent.value("msi", Json()), 7) << printJson(sent).toStdString();
        EXPECT_EQ(sent.value("msb", Json()), 19200) << printJson(sent).toStdString();
        EXPECT_TRUE(onTopNamed(shell, kModuleSettingsV));
    }
    // The security settings: the alarm duration typed in arrives with "config.set" as "ssc"."ad".
    {
        ASSERT_TRUE(fromHub(QStringLiteral("security"), kSSSettingsV));
        typeInto(qobject_cast<SSSettingsV*>(shell.top())->durationField(), QStringLiteral("45"));
        const qsizetype before = fake_->rpc().receivedParams("config.set").size();
        ASSERT_TRUE(tapNamed(shell, QStringLiteral("settingsSave")));
        ASSERT_TRUE(waitUntil([&] { return fake_->rpc().receivedParams("config.set").size() == before + 1; }, 20s));
        const Json sent = fake_->rpc().receivedParams("config.set").last();
        EXPECT_EQ(sent["ssc"].value("ad", Json()), 45) << printJson(sent).toStdString();
        EXPECT_TRUE(onTopNamed(shell, kModuleSettingsV));
    }
    while (shell.pageCount() > 1) shell.shell()->pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drain();
}

// The sheets and dialogs behind the local link, each opened from the hub through the buttons a user
// presses, each card on top of the shell; each closes again without a word.
TEST_F(LocalScreenWalk, EverySheetAndDialogBehindTheLocalLinkOpensFromItsButton) {
    localModule();
    const ModuleVM vm = withCodes();
    HomeModules::setModules({vm});
    drain();
    ExpectUnopenable unopenable;
    QStringList reached;
    for (const LocalOpener& opener : localDialogOpeners()) {
        SCOPED_TRACE(opener.screen.toStdString());
        ShellHost shell(1280, 800);
        EXPECT_TRUE(opener.open(shell, vm)) << "on top: " << ScreenRoutes::screenName(shell.topScreen()).toStdString();
        if (ScreenRoutes::screenName(shell.topScreen()) == opener.screen) reached.append(opener.takenFrom + QStringLiteral(" -> ") + opener.screen);
        drain();
        closeSheets(shell.window(), [this] { drain(); });
        while (shell.pageCount() > 1) shell.shell()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(reached.size(), localDialogOpeners().size());
    EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
    std::printf("sheets and dialogs reached over the local link:\n  %s\n", reached.join(QStringLiteral("\n  ")).toLocal8Bit().constData());
    drain();
}

// The hub's Security settings row, tapped once the module's stored configuration is gone (the hub was
// drawn before), says that the settings are not loaded yet instead of opening nothing without a word.
TEST_F(LocalScreenWalk, SecuritySettingsWithoutAStoredConfigurationSaySo) {
    const ModuleVM vm = localModule();
    drain();
    ShellHost shell(1000, 800);
    // Kept here rather than shown by the shell, which installs its own messenger.
    KeptNotices notices;
    AppNotice::resetDuplicateGuard();
    AppNotice::messengerKey().install(&notices);
    Navigator::pushNamed(ModuleRoutes::kModuleSettingsV, RouteArgs{vm, QString(), Json()});
    ASSERT_TRUE(onTopNamed(shell, ModuleRoutes::kModuleSettingsV));
    auto* hub = qobject_cast<ModuleSettingsV*>(shell.top());
    runTask(IDb::I().deleteDocs(QStringLiteral("datas"), Json::object({{"mid", kMid.toStdString()}, {"t", "config"}})), 10s);
    const int depth = shell.pageCount();
    QTest::mouseClick(hub->row(QStringLiteral("security")), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(waitUntil([&] { return !notices.texts().isEmpty(); }, 5s));
    EXPECT_EQ(notices.texts().value(0), QStringLiteral("The device's settings have not been loaded yet. Try again in a moment."));
    EXPECT_EQ(shell.pageCount(), depth);
    while (shell.pageCount() > 1) shell.shell()->pop();
    AppNotice::messengerKey().install(nullptr);
    AppNotice::resetDuplicateGuard();
}

// A legacy module's own page (the older firmware's settings): its Notifications row opens the older
// notification settings, its Modbus and Security settings rows their screens, each with the module.
TEST_F(LocalScreenWalk, ALegacyModulesPageOpensTheOlderScreens) {
    ModuleVM vm = legacyModule();
    ASSERT_EQ(vm.schema, 0);
    ASSERT_TRUE(vm.hasSecuritySystemCapability());
    HomeModules::setModules({vm});
    drain();
    ShellHost shell(1280, 800);
    ExpectUnopenable unopenable;
    detach(Handlers::onModuleTap(vm), "legacy module tap");
    ASSERT_TRUE(onTopNamed(shell, ModuleRoutes::kModuleDetailsV));
    const int pageDepth = shell.pageCount();
    QStringList reached;
    for (const auto& [row, screen] : {std::pair{QStringLiteral("notifications"), ModuleRoutes::kNotificationSettingsV},
                                      std::pair{QStringLiteral("modbus"), ModuleRoutes::kModbusSettingsV},
                                      std::pair{QStringLiteral("security"), ModuleRoutes::kSSSettingsV}}) {
        SCOPED_TRACE(row.toStdString());
        ASSERT_TRUE(tapNamed(shell, QStringLiteral("settings-row-") + row));
        EXPECT_TRUE(onTopNamed(shell, screen)) << "on top: " << shell.top()->objectName().toStdString();
        reached.append(QStringLiteral("legacy module page, ") + row + QStringLiteral(" -> ") + shell.top()->objectName());
        drain();  // what the screen asked the module for comes back before it closes
        while (shell.pageCount() > pageDepth) shell.shell()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
    std::printf("screens reached from a legacy module's page:\n  %s\n", reached.join(QStringLiteral("\n  ")).toLocal8Bit().constData());
    while (shell.pageCount() > 1) shell.shell()->pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drain();
}

void typeOver(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A module page's sensor cards open their settings with the sensor each shows, and the saves reach
// the module as "sensors.upsert": the virtual sensor's new name, the flow meter's correction.
TEST_F(LocalScreenWalk, AModulePagesSensorCardsOpenTheirSettingsAndTheSavesReachTheModule) {
    localModule();
    const ModuleVM vm = withSensors();
    HomeModules::setModules({vm});
    drain();
    ShellHost shell(1280, 800);
    ExpectUnopenable unopenable;
    // The module page, as the device list's card opens it.
    detach(Handlers::onModuleTap(vm), "module tap");
    ASSERT_TRUE(onTopNamed(shell, ModuleRoutes::kModuleDetailsV2));
    const int pageDepth = shell.pageCount();
    const auto lastUpsert = [&] {
        Json sent = fake_->sensors().upserts.isEmpty() ? Json() : fake_->sensors().upserts.last();
        if (sent.is_object()) sent.erase("_ac");
        return sent;
    };

    // The virtual sensor: renamed and saved.
    {
        ASSERT_TRUE(pressSensorSettings(shell.top(), QStringLiteral("Bench")));
        auto* page = shell.onTop<VirtualSensorSettingsV>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }, 10s));
        ASSERT_TRUE(page->sensor());
        EXPECT_EQ(page->sensor()->i, 12);
        typeOver(page->nameField(), QStringLiteral("Bench 2"));
        const qsizetype before = fake_->sensors().upserts.size();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return fake_->sensors().upserts.size() == before + 1; }, 20s));
        EXPECT_EQ(lastUpsert().value("i", Json()), 12) << printJson(lastUpsert()).toStdString();
        EXPECT_EQ(lastUpsert().value("n", Json()), "Bench 2") << printJson(lastUpsert()).toStdString();
        EXPECT_EQ(fake_->sensors().sensor(12).value("n", Json()), "Bench 2");
        drain();
        while (shell.pageCount() > pageDepth) shell.shell()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The flow meter: its correction saved.
    {
        ASSERT_TRUE(onTopNamed(shell, ModuleRoutes::kModuleDetailsV2));
        ASSERT_TRUE(pressSensorSettings(shell.top(), QStringLiteral("Garden meter")));
        auto* page = shell.onTop<FlowSensorSettingsV>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return page->isLoaded(); }, 10s));
        EXPECT_EQ(page->live().mid, kMid);
        ASSERT_TRUE(page->sensor());
        EXPECT_EQ(page->sensor()->i, 3);
        typeOver(page->correctionField(), QStringLiteral("7"));
        const qsizetype before = fake_->sensors().upserts.size();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return fake_->sensors().upserts.size() == before + 1; }, 20s));
        EXPECT_EQ(printJson(lastUpsert()).toStdString(), R"({"i":3,"cal":7.0})");
        drain();
    }
    EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
    while (shell.pageCount() > 1) shell.shell()->pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drain();
}

}  // namespace detail_local_screen_walk_test
