// The device list in the "ws_hub" container: the stored form, the rules for older and malformed
// entries, and what sign-out leaves behind.

#include "hub_world.h"

#include "utils/log_a.h"

namespace detail_hub_storage_test {

using namespace hub_world;

// Fixture for tests that seed the stored device list directly. HubWorld's set-up registers a hub
// but does not initialise it, so a test can call store() first and let initHub() load what it
// wrote.
class HubStorage : public HubWorld {
protected:
    void SetUp() override {
        // The base set-up registers the StorageService that the next statement looks up, so it has
        // to run first.
        HubWorld::SetUp();
        runTask(StorageService::I().box(QStringLiteral("ws_hub")), 2s);
    }
    void store(const Json& list) {
        runTask(StorageService::I().writeList(QStringLiteral("ws_hub"), QStringLiteral("ws_devices_v1"), list), 2s);
    }
    // Falls back to a null Json when the key is absent, which is why a caller checks is_array()
    // before trusting the size.
    Json stored() { return StorageService::I().readOr(QStringLiteral("ws_hub"), QStringLiteral("ws_devices_v1"), Json()); }
    // Builds an entry with an address and both times, then lays `extra` over it, so a key given
    // there replaces the default of the same name.
    static Json entry(const char* mid, const char* ip, Json extra = Json::object()) {
        Json map = Json::object({{"mid", mid}, {"ip", ip}, {"firstSeen", "2026-01-01T00:00:00.000Z"},
                                 {"lastUpdated", "2026-01-02T00:00:00.000Z"}});
        for (auto it = extra.begin(); it != extra.end(); ++it) map[it.key()] = it.value();
        return map;
    }
};

TEST_F(HubStorage, EntriesReadByTheirRules) {
    struct Case {
        const char* name;
        Json stored;
        std::optional<QString> manualIp;
        Detection detection;
    };
    const QList<Case> cases = {
        {"typed entry without the key keeps its address", entry("A", "127.0.0.25", {{"detection", "manualIp"}}),
         QStringLiteral("127.0.0.25"), Detection::manualIp},
        {"an empty typed address stays none", entry("A", "127.0.0.25", {{"detection", "manualIp"}, {"manualIp", ""}}),
         std::nullopt, Detection::manualIp},
        {"a typed address is trimmed", entry("A", "", {{"detection", "mdns"}, {"manualIp", " 127.0.0.29 "}}),
         QStringLiteral("127.0.0.29"), Detection::mdns},
        {"any other detection reads as typed", entry("A", "127.0.0.25", {{"detection", "usb"}, {"manualIp", Json()}}),
         std::nullopt, Detection::manualIp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WsListEntry read = WsListEntry::fromJson(c.stored);
        EXPECT_EQ(read.manualIp, c.manualIp);
        EXPECT_EQ(read.detection, c.detection);
        EXPECT_EQ(WsListEntry::fromJson(read.toJson()), read);  // the stored form reads back the same
    }
    // An id and an address are not enough: with neither "firstSeen" nor "lastUpdated" the entry is
    // rejected by an exception, not filled with defaults.
    EXPECT_THROW(WsListEntry::fromJson(Json::object({{"mid", "A"}, {"ip", "1.2.3.4"}})), FormatError);
}

TEST_F(HubStorage, AMalformedEntryIsSkippedAndTheRestLoadAndAreSavedAgain) {
    CoredumpWarning crash;
    crash.crashAt = Instant::fromSecs(1690000000);
    crash.status = QStringLiteral("new");
    crash.imageSize = 4096;
    // Of these five elements B and the bare string are unreadable, and the two A entries collapse
    // into one, which leaves A and C. Both A entries carry the crash, so only the address shows
    // which of them won.
    store(Json::array({entry("A", "127.0.0.21", {{"show", true}, {"coredumpWarning", crash.toJson()}}),
                       Json::object({{"mid", "B"}}),  // no address, no times
                       entry("C", "127.0.0.23", {{"show", Json()}}),
                       "not an entry",
                       entry("A", "127.0.0.27", {{"show", true}, {"coredumpWarning", crash.toJson()}})}));
    initHub();

    // The later of two entries of one module wins; the unreadable ones are gone from the container.
    const WsDeviceList& devices = hub().devices();
    ASSERT_EQ(devices.keys(), (QList<QString>{"A", "C"}));
    EXPECT_EQ(devices.value("A")->ip, "127.0.0.27");
    EXPECT_EQ(devices.value("A")->coredumpWarning, crash);
    // C was stored with a null "show" and counts as pending, while A has true and does not. The
    // prefixed id finds the entry stored as plain "C".
    EXPECT_TRUE(hub().isDevicePending(QStringLiteral("ivra-C")));
    EXPECT_FALSE(hub().isDevicePending(QStringLiteral("A")));
    ASSERT_TRUE(stored().is_array());
    EXPECT_EQ(stored().size(), 2u);
    int warnings = 0;
    for (const LogM& log : LogA::getLogs())
        if (log.msg.startsWith(QStringLiteral("Failed to load devices: skipped"))) ++warnings;
    // One warning for each unreadable element; the duplicate A is merged without one, otherwise
    // this would be 3.
    EXPECT_EQ(warnings, 2);
}

TEST_F(HubStorage, ResetLeavesNothingBehind) {
    store(Json::array({entry("A", "127.0.0.21", {{"show", true}})}));
    // Puts a second key beside the device list, so the empty container expected after the reset
    // covers more than the devices.
    runTask(StorageService::I().write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false)), 2s);
    runTask(IDb::I().setData(QStringLiteral("configs"), Json::object({{"mid", "A"}}), QStringLiteral("A"), false), 2s);
    cloudHub_.setAccountModules({QStringLiteral("A")});
    initHub();
    ASSERT_TRUE(waitConnected());

    runTask(hub().reset(), 10s);
    EXPECT_EQ(hub().status(), WSReconnectStatus::disconnected);
    EXPECT_FALSE(hub().initialized());
    EXPECT_TRUE(hub().devices().isEmpty());
    EXPECT_TRUE(StorageService::I().keysOf(QStringLiteral("ws_hub")).isEmpty());
    EXPECT_TRUE(runTask(IDb::I().query(QStringLiteral("configs"), Json(), {}), 2s).isEmpty());
    // The cloud's end notices the close in its own time, so the count is polled instead of read
    // once.
    EXPECT_TRUE(waitUntil([this] { return cloud_.userSocket().openSockets() == 0; }));
    // Resuming a reset hub does nothing; the next init starts over.
    runTask(hub().handleAppResumed(), 2s);
    // Gives an unwanted reconnect time to appear; checked at once, the count would be zero either
    // way.
    settle();
    EXPECT_EQ(cloud_.userSocket().openSockets(), 0);
    // The reset took the scan switch with it; the scan waits on the clock, so it is switched off again.
    runTask(StorageService::I().write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false)), 2s);
    initHub();
    // Nobody signs in again after the reset, so this connection depends on the user and token that
    // Auth still holds.
    EXPECT_TRUE(waitConnected());
}

}  // namespace detail_hub_storage_test
