// The device list's operations against FakeModules on 127.0.0.N: show and hide, adding a module by
// a typed address, moving a known module to a new address, re-reading a configuration over the
// verified link, and the user's explicit retry.

#include "hub_world.h"

namespace detail_hub_device_ops_test {

using namespace discovery_world;

using DeviceListOps = HubWorld;

// Walks one entry through the three values of its show choice: true, false and empty, where empty
// means undecided. Only the empty value makes the module pending, so the third step must bring
// back the state the first scan left it in.
TEST_F(DeviceListOps, ShowHideAndPendingAgain) {
    module(QStringLiteral("AB12"), 11);
    startScanning();
    ASSERT_TRUE(hub().isDevicePending(QStringLiteral("AB12")));
    const struct {
        std::optional<bool> show;
        bool pending;
    } steps[] = {{true, false}, {false, false}, {std::nullopt, true}, {true, false}};
    for (const auto& step : steps) {
        const Instant before = entry(QStringLiteral("AB12"))->lastUpdated;
        // The clock stands still unless the test moves it, and drive leaves it alone when a task
        // ends without waiting. Without this second the new lastUpdated could equal the old one
        // and the strict comparison below would fail.
        clock_.advance(1s);
        // The id is passed with its "ivra-" prefix while the entry is looked up as "AB12", so the
        // hub has to reduce both forms to one key.
        drive(clock_, hub().setShowAndReconcile(QStringLiteral("ivra-AB12"), step.show));
        EXPECT_EQ(entry(QStringLiteral("AB12"))->show, step.show);
        EXPECT_GT(entry(QStringLiteral("AB12"))->lastUpdated, before);
        EXPECT_EQ(hub().isDevicePending(QStringLiteral("AB12")), step.pending);
        const Json stored = StorageService::I().readOr(QStringLiteral("ws_hub"), QStringLiteral("ws_devices_v1"), Json());
        // An undecided choice is expected as a null value in storage, distinct from a stored
        // false.
        EXPECT_EQ(stored[0]["show"], step.show ? Json(*step.show) : Json()) << "stored";
    }
    // An unknown module is ignored.
    drive(clock_, hub().setShow(QStringLiteral("NOPE"), true));
    EXPECT_FALSE(entry(QStringLiteral("NOPE")));
}

TEST_F(DeviceListOps, AddingByAddressProbesTheModule) {
    module(QStringLiteral("AB12"), 21);
    // The spaces around the address are deliberate: the entry must hold the trimmed text in both
    // ip and manualIp.
    drive(clock_, hub().addManualByIp(QStringLiteral(" 127.0.0.21 ")));
    const std::optional<WsListEntry> added = entry(QStringLiteral("AB12"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ip, address(21));
    EXPECT_EQ(added->manualIp, address(21));
    EXPECT_EQ(added->detection, Detection::manualIp);
    EXPECT_EQ(added->show, true);
    ASSERT_TRUE(added->config);
    EXPECT_EQ(added->config->mid, QStringLiteral("AB12"));
    // A new entry gets equal stamps for first seen, last updated and configuration read.
    EXPECT_EQ(added->firstSeen, added->lastUpdated);
    EXPECT_EQ(added->configUpdatedAt, added->lastUpdated);
    EXPECT_TRUE(notices_.shown.isEmpty());
}

TEST_F(DeviceListOps, AddingTheAddressOfAHiddenModuleKeepsItHidden) {
    module(QStringLiteral("AB12"), 11);
    module(QStringLiteral("AB12-moved"), 22, false).rpc().on(QStringLiteral("config.get"), [](const Json&) {
        return Json::object({{"params", Json::object({{"mid", "ivra-AB12"}, {"type", 20}})}});
    });
    startScanning();
    drive(clock_, hub().setShow(QStringLiteral("AB12"), false));
    drive(clock_, hub().addManualByIp(address(22)));
    const WsListEntry hidden = *entry(QStringLiteral("AB12"));
    EXPECT_EQ(hidden.show, false);
    EXPECT_EQ(hidden.ip, address(22));
    EXPECT_EQ(hidden.manualIp, address(22));
    EXPECT_EQ(hidden.detection, Detection::manualIp);
    // The reported id, once its prefix is dropped, matches the existing entry, so the typed
    // address updates that entry instead of adding a second one.
    EXPECT_EQ(hub().devices().size(), 1);
}

TEST_F(DeviceListOps, AnAddressThatGivesNoConfigurationAddsNothing) {
    FakeModule& silent = module(QStringLiteral("AB12"), 23);
    silent.rpc().on(QStringLiteral("config.get"), [](const Json&) { return Json::object({{"params", Json::object()}}); });
    // No module there at all; one that answers without an id; a host name that never becomes a URL.
    for (const QString& typed : {address(99), address(23), QStringLiteral("module.local")}) {
        // Each pass starts with the guard reset and the list of notices empty, so the count of one
        // below belongs to this address alone.
        AppNotice::resetDuplicateGuard();
        notices_.shown.clear();
        drive(clock_, hub().addManualByIp(typed));
        EXPECT_TRUE(hub().devices().isEmpty()) << typed.toStdString();
        ASSERT_EQ(notices_.shown.size(), 1) << typed.toStdString();
        EXPECT_EQ(notices_.shown[0].text, QStringLiteral("Configuration is not available from ") + typed);
        EXPECT_EQ(notices_.shown[0].duration, 5s);
    }
}

TEST_F(DeviceListOps, ChangingTheAddressChecksThatItAnswersForTheModule) {
    module(QStringLiteral("AB12"), 11);
    module(QStringLiteral("AB12"), 24, false);  // the same module, reached at its new address
    module(QStringLiteral("CD34"), 25, false);
    startScanning();

    // Another module answers: refused with its id.
    EXPECT_FALSE(drive(clock_, hub().validateAndSetManualIp(QStringLiteral("AB12"), address(25))));
    EXPECT_EQ(notices_.texts().value(0), QStringLiteral("The new IP belongs to another device (CD34)"));
    // A refused address must leave the entry as it was, since the check comes before the change.
    EXPECT_EQ(entry(QStringLiteral("AB12"))->ip, address(11));

    // Nothing answers.
    EXPECT_FALSE(drive(clock_, hub().validateAndSetManualIp(QStringLiteral("AB12"), address(98))));
    EXPECT_EQ(notices_.texts().value(1), QStringLiteral("No configuration received from ") + address(98));

    // The module answers; the id given with its prefix names the same module.
    EXPECT_TRUE(drive(clock_, hub().validateAndSetManualIp(QStringLiteral("ivra-AB12"), address(24))));
    const WsListEntry moved = *entry(QStringLiteral("AB12"));
    EXPECT_EQ(moved.ip, address(24));
    EXPECT_EQ(moved.manualIp, address(24));
    EXPECT_EQ(moved.detection, Detection::manualIp);
    EXPECT_TRUE(moved.config);
    // Still the two notices of the refusals above: a successful move shows none.
    EXPECT_EQ(notices_.shown.size(), 2);
}

// The module does answer at this address, but no scan has run and nothing was added, so the list
// is empty. The call returns false and must not create the entry itself.
TEST_F(DeviceListOps, ChangingTheAddressOfAModuleNotInTheListIsRefusedSilently) {
    module(QStringLiteral("AB12"), 24);
    EXPECT_FALSE(drive(clock_, hub().validateAndSetManualIp(QStringLiteral("AB12"), address(24))));
    EXPECT_TRUE(hub().devices().isEmpty());
    EXPECT_TRUE(notices_.shown.isEmpty());
}

TEST_F(DeviceListOps, ReProbingReadsTheConfigurationOverTheVerifiedLink) {
    // The local variable hides the fixture's method of the same name, hence the explicit this.
    FakeModule& module = this->module(QStringLiteral("AB12"), 11);
    startScanning();
    ASSERT_TRUE(configured(QStringLiteral("AB12")));
    // The scan's own probe has already read the configuration, so later reads are counted from
    // here rather than from zero.
    const qsizetype reads = configReads(module);

    // Without a verified local link nothing is sent and nothing shown.
    drive(clock_, hub().refreshConfigFor(QStringLiteral("AB12")));
    EXPECT_EQ(configReads(module), reads);

    // The new nodeName marks the second reply, so the entry shows whether the fresh configuration
    // was really taken over.
    module.rpc().on(QStringLiteral("config.get"), [](const Json&) {
        return Json::object({{"params", Json::object({{"mid", "AB12"}, {"type", 20}, {"nodeName", "Garden"}})}});
    });
    // Puts a connected client into the hub directly, without opening a real link; this is what
    // lets the same refresh call read the configuration now.
    hub().testing_putLocalClient(QStringLiteral("AB12"), address(11), WSReconnectStatus::connected, true);
    const Instant before = *entry(QStringLiteral("AB12"))->configUpdatedAt;
    clock_.advance(1s);
    drive(clock_, hub().refreshConfigFor(QStringLiteral("AB12")));
    EXPECT_EQ(configReads(module), reads + 1);
    EXPECT_EQ(entry(QStringLiteral("AB12"))->config->nodeName, QStringLiteral("Garden"));
    EXPECT_GT(entry(QStringLiteral("AB12"))->configUpdatedAt, before);

    // Another module answers at that address: the entry stays.
    module.rpc().on(QStringLiteral("config.get"), [](const Json&) {
        return Json::object({{"params", Json::object({{"mid", "CD34"}, {"type", 20}})}});
    });
    drive(clock_, hub().refreshConfigFor(QStringLiteral("AB12")));
    // Comparing the whole list also proves that the two earlier refreshes showed nothing.
    EXPECT_EQ(notices_.texts(), QStringList{QStringLiteral("IP 127.0.0.11 belongs to another device (CD34)")});
    EXPECT_EQ(entry(QStringLiteral("AB12"))->config->nodeName, QStringLiteral("Garden"));
}

TEST_F(DeviceListOps, AnExplicitRetryScansAtOnce) {
    module(QStringLiteral("AB12"), 11);
    startScanning();
    drive(clock_, hub().setShowAndReconcile(QStringLiteral("AB12"), true));
    const Instant seen = *entry(QStringLiteral("AB12"))->lastMdnsSeen;
    const int asked = modules_[0]->mdns().queriesAnswered();
    // Puts the next sighting strictly later than the one noted above, even if the scan answers
    // before the clock moves again.
    clock_.advance(1s);
    drive(clock_, hub().retryLocalConnection(QStringLiteral("AB12")));
    // The scan it starts is not awaited; it ends before the next periodic tick would.
    ASSERT_TRUE(driveUntil(clock_, [&] { return *entry(QStringLiteral("AB12"))->lastMdnsSeen > seen; }, 8s));
    EXPECT_GT(modules_[0]->mdns().queriesAnswered(), asked);
    // An unknown module: nothing happens.
    drive(clock_, hub().retryLocalConnection(QStringLiteral("NOPE")));
    EXPECT_FALSE(entry(QStringLiteral("NOPE")));
}

TEST_F(DeviceListOps, ARetryTowardsAnAddressAnotherModuleHoldsIsSuppressed) {
    // AB12 was typed at .31, but CD34 is the module announcing itself there now.
    module(QStringLiteral("CD34"), 31);
    WsListEntry typed;
    typed.mid = QStringLiteral("AB12");
    typed.ip = address(31);
    typed.manualIp = address(31);
    typed.detection = Detection::manualIp;
    typed.show = true;
    typed.firstSeen = clock_.now();
    typed.lastUpdated = clock_.now();
    hub().testing_putDevice(typed);
    // The scan has to come before the retry: it is how the hub learns that CD34 is at 127.0.0.31.
    startScanning();
    drive(clock_, hub().retryLocalConnection(QStringLiteral("AB12")));
    // Stays null if AB12 is not among the observations, and the comparison below then fails.
    Json suppression;
    for (const Json& observed : hub().supportDeviceObservations())
        if (observed["mid"] == "AB12") suppression = observed["localConnection"]["suppression"];
    EXPECT_EQ(suppression, Json::object({{"ip", address(31).toStdString()}, {"ownerMid", "CD34"}}));
}

}  // namespace detail_hub_device_ops_test
