// The module settings hub over module states: which cards and rows a module gets, which rows carry
// the lock badge, the badge and the banner, and what a tap opens or refuses.

#include "kept_notices.h"
#include "page_host.h"
#include "wait_until.h"

#include "dialogs/d_confirmation.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "services/ws/ws_hub.h"
#include "utils/app_notice.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/module_settings_v.h"
#include "wids/app_button.h"
#include "wids/settings_section_card.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace detail_module_settings_ui_test {

using namespace std::chrono_literals;

// The settings hub works out a module's reachability from two sources: the WsHub in the Registry,
// with its cloud session and verified local clients, and the module's own presence and
// localStatus. The tests set both sides by hand, build ModuleSettingsV on the result and read its
// badge, banner, rows and locks, or tap rows and see what the host opened. The hub must be in the
// Registry before the page is built, and time comes from a fake clock that moves only when a test
// advances it.
const QString kLocalWifi = QStringLiteral("To change this setting, connect to the device local Wi‑Fi");
// Used for two things: the banner of an unreachable module and the notice shown when one of its
// locked rows is tapped.
const QString kUnreachable = QStringLiteral("The device is unreachable: only Sharing and Device info are available until it is back.");

class ModuleSettingsUi : public testing::Test {
protected:
    void SetUp() override {
        // The Registry owns the hub and this pointer only borrows it. A test that resets the
        // Registry must put in a new hub and assign the pointer again, or the helpers below would
        // use a deleted object.
        hub_ = &Registry::put(std::make_unique<WsHub>());
        // The guard outlives a test, so a text shown by the test before could otherwise be
        // swallowed as a repeat.
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        // The messenger key outlives the fixture while notices_ is one of its members, so the
        // pointer has to be taken out before the fixture is destroyed.
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        Registry::reset();
    }

    // A current module of model TZ5 with firmware new enough for every gate.
    ModuleVM module(const QString& mid = QStringLiteral("M-17")) const {
        ModuleVM vm;
        vm.mid = mid;
        vm.name = QStringLiteral("Garden");
        vm.type = ModuleType::TZ5;
        vm.schema = 1;
        vm.v = QStringLiteral("4.105+600");
        // The same address as direct() gives the hub's client. localStatus is left unset; a test
        // that needs the view's own link sets it.
        vm.ip = QStringLiteral("127.0.0.9");
        vm.localIp = vm.ip;
        return vm;
    }
    // The hub's cloud socket up since `since`; the module's presence as the cloud last told it.
    void cloudUp(Instant since) {
        hub_->testing_setStatus(WSReconnectStatus::connected);
        // The start time matters as much as the status: presence observed before it belongs to an
        // earlier session and is not believed.
        hub_->testing_setBackendSessionStartedAt(since);
    }
    // Both times get the same instant, so a test has a single moment to place before or after the
    // start of the session.
    static void presence(ModuleVM& vm, CloudPresence p, Instant at) {
        vm.presence = p;
        vm.observedAt = at;
        vm.receivedAt = at;
    }
    // Changes the hub only. The module's localStatus stays as it was, which lets a test make the
    // two disagree.
    void direct(const QString& mid, bool verified = true) {
        hub_->testing_putLocalClient(mid, QStringLiteral("127.0.0.9"), WSReconnectStatus::connected, verified);
    }
    // Keeps the order of the rows on the page, so the result can be compared with a plain list of
    // keys.
    static QStringList locked(const ModuleSettingsV& hub) {
        QStringList keys;
        for (const QString& key : hub.rowKeys())
            if (hub.row(key)->isLocked()) keys.append(key);
        return keys;
    }

    FakeClock clock_;
    ScopedClock installed_{clock_};
    WsHub* hub_ = nullptr;
    KeptNotices notices_;
};

TEST_F(ModuleSettingsUi, BadgeAndBannerFollowTheModulesReachability) {
    const Instant now = clock_.now();
    struct Case {
        const char* name;
        bool cloud;
        std::optional<CloudPresence> presence;  // with its time: after the socket connected
        bool presenceBeforeConnect;
        // direct is the hub's verified client and localLink the module's own localStatus. In this
        // table they agree in each case; the lock test below covers the two apart.
        bool direct;
        bool localLink;
        QString badge;
        ColorRole colour;
        QString banner;
    };
    // The second and third cases differ only in when the presence was seen. "Disconnected" at now
    // + 1 s counts and gives "Local only"; the same word from now − 10 s is older than the
    // session, so the badge stays "connected". The banner is empty wherever there is a local link.
    const QList<Case> cases = {
        {"local and remote", true, CloudPresence::connected, false, true, true, "connected", ColorRole::primary, ""},
        {"local only, seen since connect", true, CloudPresence::disconnected, false, true, true, "Local only", ColorRole::tertiary, ""},
        {"local, presence from before connect", true, CloudPresence::disconnected, true, true, true, "connected", ColorRole::primary, ""},
        {"local without cloud", false, std::nullopt, false, true, true, "connected", ColorRole::primary, ""},
        {"remote without local link", true, CloudPresence::connected, false, false, false, "Online", ColorRole::primary, kLocalWifi},
        {"unreachable", true, CloudPresence::disconnected, false, false, false, "Unreachable", ColorRole::error, kUnreachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new hub for each case, so that neither a cloud session nor a local client is left over
        // from the one before.
        Registry::reset();
        hub_ = &Registry::put(std::make_unique<WsHub>());
        ModuleVM vm = module();
        if (c.cloud) cloudUp(now);
        // Stamps are taken from the fixed `now`, not from the running clock, so they keep their
        // distance to the session start however far the clock has moved.
        if (c.presence) presence(vm, *c.presence, c.presenceBeforeConnect ? now - 10s : now + 1s);
        if (c.direct) direct(vm.mid);
        vm.localStatus = c.localLink ? WSReconnectStatus::connected : WSReconnectStatus::disconnected;
        // Moves past the presence stamp at now + 1 s. The steps add up over the loop: the first
        // case is read at now + 2 s and the sixth at now + 12 s.
        clock_.advance(2s);
        PageHost host(1000, 900);
        ModuleSettingsV* page = host.hold(new ModuleSettingsV(vm));
        EXPECT_EQ(page->_connectionBadge().label, c.badge);
        EXPECT_EQ(page->_connectionBadge().colour, c.colour);
        EXPECT_EQ(page->bannerText(), c.banner);
        auto* banner = page->findChild<QLabel*>(QStringLiteral("settingsBannerText"));
        // A missing label counts as empty text, so a page without a banner may leave the label out
        // altogether.
        EXPECT_EQ(banner ? banner->text() : QString(), c.banner);
        auto* chip = page->findChild<QWidget*>(QStringLiteral("settings-connection-chip"));
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->accessibleName(), c.badge);
    }
}

TEST_F(ModuleSettingsUi, RowsFollowCapabilitiesFirmwareAndModel) {
    struct Case {
        const char* name;
        // Changes a fresh module() in place. What a case doesn't touch keeps the default from
        // there, such as an unset flag word in the first and third cases.
        std::function<void(ModuleVM&)> shape;
        QStringList rows;
    };
    const QList<Case> cases = {
        {"bare current module, no flag word: scenes but no controllers without sensors",
         [](ModuleVM& vm) { vm.type = ModuleType::QD6M; vm.v = QStringLiteral("4.00+1"); },
         QStringList{"general", "network", "notifications", "events", "internet", "sharing", "scenes", "device-info"}},
        {"every capability",
         [](ModuleVM& vm) {
             vm.config_flags = ConfigFlags(1 | 8 | 16 | 32 | 64 | 256 | 1024 | 0x4000 | 0x20000);
             vm.dins = {ModuleDIn{}};
             ModuleDOut out;
             out.id = 0;
             vm.douts = QList<ModuleDOut>{out};
             vm.sensors_v1 = QList<SensorVM1>{SensorVM1{}};
         },
         QStringList{"general", "network", "inputs", "notifications", "events", "internet", "mqtt", "modbus", "lora", "local-password",
                     "sharing", "zones", "security", "scenes", "controllers", "ir", "rf-signals", "sim-users", "set-time", "device-info",
                     "update"}},
        {"legacy RN3: no scenes or controllers, the automation card empty",
         [](ModuleVM& vm) { vm.schema = 0; vm.type = ModuleType::RN3; vm.v = QStringLiteral("4.41+124"); },
         QStringList{"general", "network", "notifications", "events", "internet", "local-password", "sharing", "set-time",
                     "device-info"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleVM vm = module();
        // Runs before the page is built, as the page is given the module at construction.
        c.shape(vm);
        PageHost host(1000, 900);
        ModuleSettingsV* page = host.hold(new ModuleSettingsV(vm));
        // Joined into one string, the check covers the order of the rows as well as which ones
        // exist, and a failure prints both lists on a line each.
        EXPECT_EQ(page->rowKeys().join(','), c.rows.join(','));
        // The number of cards depends only on the security capability. A card whose rows are all
        // missing still counts, which is why the legacy module has four as well.
        EXPECT_EQ(page->cards().size(), vm.hasSecuritySystemCapability() ? 5 : 4);
    }
}

TEST_F(ModuleSettingsUi, LockBadgesAndTapsByState) {
    ModuleVM vm = module();
    vm.config_flags = ConfigFlags(1 | 8 | 16 | 32 | 1024 | 0x4000);
    vm.status = StatusFlags(0x400000);  // remote access on: sharing opens
    // Written in page order, as locked() returns it. The local password row is on the page too but
    // is not in this list; a test of its own below covers its lock.
    const QString localRows = "network,internet,mqtt,modbus,zones,ir,rf-signals,sim-users,set-time,update";

    {
        SCOPED_TRACE("reachable over the cloud, no local link, no verified address");
        cloudUp(clock_.now());
        presence(vm, CloudPresence::connected, clock_.now() + 1s);
        // Lets the presence stamp, one second ahead of the session start, fall into the past
        // before the page reads it.
        clock_.advance(2s);
        PageHost host(1000, 900);
        ModuleSettingsV* page = host.hold(new ModuleSettingsV(vm));
        EXPECT_EQ(locked(*page).join(','), localRows);
        // A guarded row refuses with the dialog and opens nothing; IR remotes opens all the same.
        QTest::mouseClick(page->row("mqtt"), Qt::LeftButton);
        // The dialog comes up through the event loop and not within the click, so it has to be
        // waited for.
        ASSERT_TRUE(waitUntil([&] { return host.dialog<InfoDialog>() != nullptr; }));
        EXPECT_TRUE(host.dialog<InfoDialog>()->findChild<QLabel*>() != nullptr);
        host.dialog<InfoDialog>()->confirmButton()->click();
        QTest::mouseClick(page->row("ir"), Qt::LeftButton);
        QTest::mouseClick(page->row("device-info"), Qt::LeftButton);
        QTest::mouseClick(page->row("events"), Qt::LeftButton);
        // Four rows were tapped by now. Exactly three openings means that the refused MQTT row
        // opened nothing, even later on.
        EXPECT_TRUE(waitUntil([&] { return host.opened.size() == 3; }));
        EXPECT_EQ(host.openedNames().join(','), "IRRemotesV,ModuleInfoV,EventsV");
        EXPECT_EQ(host.opened[0].args.module->mid, vm.mid);
        EXPECT_EQ(host.opened[2].args.id, vm.mid);
        // The local link of the view and the hub's verified address disagree: an unlocked local row
        // of a linked view still refuses without the address; a locked one opens with it.
        direct(vm.mid);
        QTest::mouseClick(page->row("modbus"), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return host.opened.size() == 4; }));
        EXPECT_EQ(host.opened.last().name, ModuleRoutes::kModbusSettingsV);
    }
    {
        SCOPED_TRACE("unreachable: only sharing and device info work");
        // The new hub has no cloud session and no local client, so the address added at the end of
        // the block above is gone as well.
        Registry::reset();
        hub_ = &Registry::put(std::make_unique<WsHub>());
        // Only the presence changes. Flags and status are kept, so the page has the same rows as
        // before and sharing is still allowed.
        ModuleVM gone = vm;
        gone.presence = CloudPresence::unknown;
        PageHost host(1000, 900);
        ModuleSettingsV* page = host.hold(new ModuleSettingsV(gone));
        QStringList all = page->rowKeys();
        all.removeAll("sharing");
        all.removeAll("device-info");
        // removeAll() keeps the order of the rest, so this compares the rows one by one and in
        // page order.
        EXPECT_EQ(locked(*page), all);
        // IR remotes opened over the cloud in the block above in spite of its lock, but here it is
        // refused like the others.
        for (const char* key : {"general", "network", "notifications", "ir"}) QTest::mouseClick(page->row(key), Qt::LeftButton);
        QTest::mouseClick(page->row("sharing"), Qt::LeftButton);
        QTest::mouseClick(page->row("device-info"), Qt::LeftButton);
        // Nothing more is expected to open, so there is no condition to wait for; the pause gives
        // a wrong opening time to show itself.
        settle(50ms);
        EXPECT_EQ(host.openedNames().join(','), "ShareWithV,ModuleInfoV");
        EXPECT_EQ(notices_.texts(), QStringList{kUnreachable});  // the same notice again within 2 s is not repeated
        // Unreachability is answered with a notice. The dialog belongs to a reachable module
        // without a local link.
        EXPECT_EQ(host.dialog<InfoDialog>(), nullptr);
    }
}

TEST_F(ModuleSettingsUi, LocalPasswordIsLockedOnlyByUnreachabilityOrMissingAddress) {
    ModuleVM vm = module();
    cloudUp(clock_.now());
    // Keeps the module reachable through the cloud, so the lock found at the end can only come
    // from the missing address.
    presence(vm, CloudPresence::connected, clock_.now() + 1s);
    clock_.advance(2s);
    // No local link at all, which locks rows such as network, but not this one.
    vm.localStatus = WSReconnectStatus::disconnected;
    PageHost host(1000, 900);
    ModuleSettingsV* page = host.hold(new ModuleSettingsV(vm));
    EXPECT_FALSE(page->row("local-password")->isLocked());
    // This text is not an address and must not be taken for one. The local address is cleared too,
    // since it could otherwise be used in its place.
    vm.ip = QStringLiteral("(IP unset)");
    vm.localIp.reset();
    // A second page on the changed module; the first one was built from the module as it was
    // before.
    ModuleSettingsV* unset = host.hold(new ModuleSettingsV(vm));
    EXPECT_TRUE(unset->row("local-password")->isLocked());
}

TEST_F(ModuleSettingsUi, InternetConnectionOverTheModulesHotspotNeedsSim) {
    ModuleVM vm = module();
    hub_->testing_putLocalClient(vm.mid, QStringLiteral("192.168.4.1"), WSReconnectStatus::connected, true);
    vm.localStatus = WSReconnectStatus::connected;
    PageHost host(1000, 900);
    ModuleSettingsV* page = host.hold(new ModuleSettingsV(vm));
    QTest::mouseClick(page->row("internet"), Qt::LeftButton);
    // The link is local and verified, so this dialog is about the hotspot and not about a missing
    // local connection.
    ASSERT_TRUE(waitUntil([&] { return host.dialog<InfoDialog>() != nullptr; }));
    EXPECT_TRUE(host.opened.isEmpty());
    host.dialog<InfoDialog>()->confirmButton()->click();
    // The link stays the same and only the flag changes, so the flag alone turns the refusal into
    // an opening.
    vm.config_flags = ConfigFlags(1);  // SIM hardware
    ModuleSettingsV* sim = host.hold(new ModuleSettingsV(vm));
    QTest::mouseClick(sim->row("internet"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return host.opened.size() == 1; }));
    EXPECT_EQ(host.opened[0].name, ModuleRoutes::kCloudSettingsV);
}

TEST_F(ModuleSettingsUi, TitleAndTargetLabels) {
    struct Case {
        std::optional<QString> name;
        QString label;
    };
    // The id is added in brackets unless the name already contains it, as "Pump M-17" does. A name
    // that is only spaces is treated like no name, and the id is used alone.
    for (const Case& c : QList<Case>{{QStringLiteral("Garden"), "Garden (M-17)"},
                                     {QStringLiteral("Pump M-17"), "Pump M-17"},
                                     {QStringLiteral("   "), "M-17"},
                                     {std::nullopt, "M-17"}}) {
        ModuleVM vm = module();
        vm.name = c.name;
        EXPECT_EQ(ModuleSettingsV::_localPasswordTargetLabel(vm), c.label);
    }
    ModuleVM blank = module();
    blank.name = QStringLiteral("  ");
    // Holds the module's id M-17 in lower case. The title passes over it and falls back to the
    // model name, while "Pool pump" below is used as it is.
    blank.part_number = QStringLiteral("ivra-m-17");
    PageHost host(600, 900);
    EXPECT_EQ(host.hold(new ModuleSettingsV(blank))->identityTitle(), "TZ5");
    blank.part_number = QStringLiteral("Pool pump");
    EXPECT_EQ(host.hold(new ModuleSettingsV(blank))->identityTitle(), "Pool pump");
}

TEST_F(ModuleSettingsUi, CardsStandInOneColumnOnPhonesAndTwoFrom800) {
    // The 800 in the test's name is not the width of the host: at 820 the cards still stand in one
    // column.
    for (const auto& [width, columns] : QList<std::pair<int, int>>{{700, 1}, {820, 1}, {1000, 2}}) {
        SCOPED_TRACE(width);
        PageHost host(width, 900);
        ModuleSettingsV* page = host.hold(new ModuleSettingsV(module()));
        QList<int> lefts;
        // Counts the distinct left edges, one for each column. x() is relative to the parent, so
        // this works as long as the cards share one.
        for (SettingsSectionCard* card : page->cards())
            if (!lefts.contains(card->x())) lefts.append(card->x());
        EXPECT_EQ(lefts.size(), columns);
    }
}

}  // namespace detail_module_settings_ui_test
