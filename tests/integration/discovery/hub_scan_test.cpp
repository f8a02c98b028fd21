// The hub's LAN scan on a FakeClock against FakeModules on 127.0.0.N: a scan every 10 s only while
// the app is in the foreground, sightings as pending entries with their address, devices not named
// as modules ignored, the configuration probe of a found module and its back-off, and a scan that
// is switched off while it runs, and a scan that cannot start.

#include "app_lifecycle.h"
#include "hub_world.h"
#include "logged.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

#include <tuple>

namespace detail_hub_scan_test {

using namespace discovery_world;

using HubScan = HubWorld;

TEST_F(HubScan, FindsModulesEveryTenSecondsOnlyInTheForeground) {
    module(QStringLiteral("AB12"), 11);
    module(QStringLiteral("CD34"), 12);
    module(QStringLiteral("EF56"), 13);
    startScanning();

    for (const auto& [mid, n] : {std::pair{"AB12", 11}, {"CD34", 12}, {"EF56", 13}}) {
        const std::optional<WsListEntry> found = entry(QString::fromLatin1(mid));
        ASSERT_TRUE(found) << mid;
        EXPECT_EQ(found->ip, address(n));
        EXPECT_EQ(found->detection, Detection::mdns);
        EXPECT_FALSE(found->show.has_value());  // pending until the user decides
        EXPECT_TRUE(hub().isDevicePending(QString::fromLatin1(mid)));
        ASSERT_TRUE(found->lastMdnsSeen);
    }
    const Instant firstSighting = *entry(QStringLiteral("AB12"))->lastMdnsSeen;

    // The timer starts once the first scan is over and ticks every 10 s; a scan listens 5 s for
    // answers, then resolves them.
    runFor(17s);
    const Instant tick = *entry(QStringLiteral("AB12"))->lastMdnsSeen;
    EXPECT_GT(tick, firstSighting);
    runFor(10s);
    const Instant secondSighting = *entry(QStringLiteral("AB12"))->lastMdnsSeen;
    EXPECT_NEAR(double(secondSighting.millis() - tick.millis()), 10000.0, 500.0);
    const int asked = modules_[0]->mdns().queriesAnswered();

    // In the background the ticks do nothing.
    runTask(appSuspended(LifecycleSteps{}), 5s);
    runFor(40s);
    EXPECT_EQ(*entry(QStringLiteral("AB12"))->lastMdnsSeen, secondSighting);
    EXPECT_EQ(modules_[0]->mdns().queriesAnswered(), asked);

    // Back in the foreground the ticks scan again.
    runTask(appResumed(LifecycleSteps{}), 5s);
    runFor(17s);
    EXPECT_GT(*entry(QStringLiteral("AB12"))->lastMdnsSeen, secondSighting);
    EXPECT_GT(modules_[0]->mdns().queriesAnswered(), asked);
}

TEST_F(HubScan, ADeviceNamedOtherwiseIsIgnored) {
    module(QStringLiteral("AB12"), 11);
    FakeModule& printer = module(QStringLiteral("PR01"), 12, false);
    printer.mdns().setInstanceName(QStringLiteral("printer-PR01"));
    printer.announce();
    startScanning();
    EXPECT_EQ(hub().devices().keys(), QStringList{QStringLiteral("AB12")});
    EXPECT_EQ(configReads(printer), 0);  // never probed as a module
}

TEST_F(HubScan, AFoundModuleWithoutConfigurationIsProbedOnce) {
    FakeModule& found = module(QStringLiteral("AB12"), 11);
    startScanning();
    ASSERT_TRUE(configured(QStringLiteral("AB12")));
    EXPECT_EQ(entry(QStringLiteral("AB12"))->config->mid, QStringLiteral("AB12"));
    EXPECT_TRUE(entry(QStringLiteral("AB12"))->configUpdatedAt);
    // Stored with the list.
    const Json stored = StorageService::I().readOr(QStringLiteral("ws_hub"), QStringLiteral("ws_devices_v1"), Json());
    ASSERT_TRUE(stored.is_array() && stored.size() == 1);
    EXPECT_EQ(stored[0]["config"]["mid"], "AB12");
    // A module whose configuration is known is not probed by later scans.
    runFor(30s);
    EXPECT_EQ(configReads(found), 1);
}

TEST_F(HubScan, AProbeAnsweredByAnotherModuleBacksOffPerAddress) {
    FakeModule& confused = module(QStringLiteral("AB12"), 11);
    confused.rpc().on(QStringLiteral("config.get"), [](const Json&) {
        return Json::object({{"params", Json::object({{"mid", "ZZ99"}, {"type", 20}})}});
    });
    startScanning();
    ASSERT_TRUE(waitUntil([&] { return configReads(confused) == 1; }));
    EXPECT_FALSE(entry(QStringLiteral("AB12"))->config);

    // Sightings every 10 s; the probe waits 30 s after the first failure, then 60 s after the second.
    runFor(30s);
    EXPECT_EQ(configReads(confused), 1);
    runFor(10s);
    EXPECT_EQ(configReads(confused), 2);
    runFor(50s);
    EXPECT_EQ(configReads(confused), 2);
    runFor(20s);
    EXPECT_EQ(configReads(confused), 3);
    EXPECT_FALSE(entry(QStringLiteral("AB12"))->config);
}

TEST_F(HubScan, ASightingKeepsATypedAddressAndTakesTheNewOne) {
    FakeModule& typed = module(QStringLiteral("AB12"), 21, false);
    drive(clock_, hub().addManualByIp(address(21)));
    ASSERT_TRUE(entry(QStringLiteral("AB12")));
    typed.announce();
    startScanning();
    const WsListEntry seen = *entry(QStringLiteral("AB12"));
    EXPECT_EQ(seen.ip, address(21));
    EXPECT_EQ(seen.manualIp, address(21));
    EXPECT_EQ(seen.detection, Detection::manualIp);
    EXPECT_EQ(seen.show, true);
    EXPECT_TRUE(seen.lastMdnsSeen);
}

TEST_F(HubScan, SwitchingScanningOffDuringAScanDropsItsResults) {
    module(QStringLiteral("AB12"), 11);
    Started<void> scanning(hub().ensureLocalScanning());
    runFor(2s);  // the scan is collecting answers
    drive(clock_, hub().setMdnsEnabled(false));
    ASSERT_TRUE(driveUntil(clock_, [&] { return scanning.done(); }));
    runFor(20s);
    EXPECT_TRUE(hub().devices().isEmpty());
    EXPECT_FALSE(drive(clock_, hub().isMdnsEnabled()));

    // Switched on again: one scan at once, then every 10 s.
    drive(clock_, hub().setMdnsEnabled(true));
    EXPECT_TRUE(entry(QStringLiteral("AB12")));
}

// Switching scanning off, or the hub's reset, ends the scan whose multicast lookups still listen: it
// finishes without the clock running on, so nothing of it is left waiting once the hub lets it go.
TEST_F(HubScan, ASwitchOffOrAResetEndsTheScanThatIsStillListening) {
    module(QStringLiteral("AB12"), 11);
    const QList<std::pair<const char*, std::function<Task<>()>>> ends = {
        {"switched off", [this] { return hub().setMdnsEnabled(false); }},
        {"reset", [this] { return hub().reset(); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        drive(clock_, hub().setMdnsEnabled(true));
        Started<void> scanning(hub().triggerMdnsScan());
        runFor(2s);  // the scan is collecting answers
        ASSERT_FALSE(scanning.done());
        Started<void> ending(end());
        EXPECT_TRUE(waitUntil([&] { return scanning.done() && ending.done(); }));
        EXPECT_FALSE(scanning.failed());
    }
}

TEST_F(HubScan, WithLocalLinksDisabledInTheAppStateTicksDoNothing) {
    module(QStringLiteral("AB12"), 11);
    AppState state;
    state.disable_local = true;
    runTask(PreferenceStore::I().opened(PreferenceStore::kDefault)->write(QStringLiteral("app_state"), state.toMap()), 5s);
    startScanning();
    runFor(20s);
    EXPECT_TRUE(hub().devices().isEmpty());
    EXPECT_EQ(modules_[0]->mdns().queriesAnswered(), 0);
}

TEST_F(HubScan, AScanThatCannotStartIsLoggedOnceAndShownOnce) {
    // Without the multicast route the multicast DNS socket cannot join its group, as in a namespace
    // set up without it: every scan fails the same way.
    ASSERT_EQ(QProcess::execute(QStringLiteral("ip"), {"route", "del", "224.0.0.0/4", "dev", "lo"}), 0);
    startScanning();
    runFor(35s);  // three more scans
    EXPECT_EQ(logged(QStringLiteral("Network scan error: ")), 1);
    EXPECT_EQ(logged(QStringLiteral("mDNS client start failed: ")), 1);
    EXPECT_EQ(logged(QStringLiteral("NSD scan failed on ") + WsHub::cloudPlatform() + QStringLiteral(", falling back")), 1);
    EXPECT_EQ(logged(QStringLiteral("on Windows")), WsHub::cloudPlatform() == QLatin1String("windows") ? 1 : 0);
    EXPECT_EQ(notices_.texts().filter(QStringLiteral("Network scan error: ")).size(), 1) << notices_.texts().join('|').toStdString();

    // With the route back the next scan finds the module.
    ASSERT_EQ(QProcess::execute(QStringLiteral("ip"), {"route", "add", "224.0.0.0/4", "dev", "lo"}), 0);
    module(QStringLiteral("AB12"), 11);
    runFor(17s);
    EXPECT_TRUE(entry(QStringLiteral("AB12")));
}

// The device list is saved after every scan, every 10 s: a scan that sees nothing new leaves its file
// as it was (each write makes a fresh file and renames it over the old one: another inode and time),
// and a sighting is saved at once.
TEST_F(HubScan, AScanThatSeesNothingNewLeavesTheSavedListAlone) {
    const QString file = QDir(testFolder()).filePath(QStringLiteral("ws_hub.prefs.json"));
    const auto written = [&file] {
        struct stat info {};
        if (::stat(QFile::encodeName(file).constData(), &info) != 0) return std::tuple<ino_t, time_t, long>{};
        return std::tuple<ino_t, time_t, long>{info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    };
    startScanning();
    runFor(3s);
    const auto before = written();
    ASSERT_NE(std::get<0>(before), ino_t(0)) << "the first scan saves the (empty) list";
    runFor(25s);  // two more scans, nobody answers
    EXPECT_EQ(written(), before);

    module(QStringLiteral("AB12"), 11);
    runFor(12s);
    ASSERT_TRUE(entry(QStringLiteral("AB12")));
    EXPECT_NE(written(), before);
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".bak")));
}

}  // namespace detail_hub_scan_test
