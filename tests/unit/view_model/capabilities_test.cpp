// The questions asked of a module's view model: capability bits, cloud presence at the edges of its
// freshness window, reachability and cloud access, uplink, Wi-Fi, reset reason, SIM signal, dashboard
// purposes, the security system and the IR blasters.

#include "view_model_test_support.h"

#include "models/ir_blaster_ids.h"
#include "platform/clock.h"
#include "fake_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace detail_capabilities_test {

using namespace detail_view_model_test_support;
using namespace std::chrono_literals;

// One module is carried through the whole test and only the named fields change between the
// checks, so settings made in a later step still hold in the steps after it.
TEST(Capabilities, CapabilityBitsAndTheirAbsentWord) {
    ModuleVM vm;
    // Without a capability word only scenes, rules and controllers are assumed.
    EXPECT_TRUE(vm.hasScenesCapability());
    EXPECT_TRUE(vm.hasIfttCapability());
    EXPECT_TRUE(vm.hasAcsCapability());
    EXPECT_FALSE(vm.hasSchedCapability());
    EXPECT_FALSE(vm.hasIrCapability());
    EXPECT_FALSE(vm.hasSimHardware());

    // A word that is present but zero differs from an absent one: it denies the three capabilities
    // that were assumed a moment ago.
    vm.config_flags = ConfigFlags(0);
    EXPECT_FALSE(vm.hasScenesCapability());
    EXPECT_FALSE(vm.hasIfttCapability());
    EXPECT_FALSE(vm.hasAcsCapability());

    vm.config_flags = ConfigFlags(1024);  // IR without a transmitter: it receives
    EXPECT_TRUE(vm.hasIrCapability());
    EXPECT_TRUE(vm.hasIrReceiveCapability());
    // With 4096 set beside 1024 the module transmits, and receiving is no longer inferred from
    // 1024 alone.
    vm.config_flags = ConfigFlags(1024 | 4096);
    EXPECT_FALSE(vm.hasIrReceiveCapability());
    EXPECT_TRUE(vm.hasIrTransmitCapability());
    // Bit 2048 states reception outright, so it holds next to the transmitter bit and without
    // 1024.
    vm.config_flags = ConfigFlags(4096 | 2048);
    EXPECT_TRUE(vm.hasIrReceiveCapability());

    vm.config_flags = ConfigFlags(0x4000);
    EXPECT_TRUE(vm.hasRfCodeLibraryCapability());
    EXPECT_FALSE(vm.hasRfReceiveTriggerCapability());
    // 0x4000 alone gives the code library but not the receive trigger; adding the bit of value 2
    // turns the trigger on.
    vm.config_flags = ConfigFlags(0x4000 | 2);
    EXPECT_TRUE(vm.hasRfReceiveTriggerCapability());

    // The settings stand in for the bits.
    vm.config_flags = ConfigFlags(0);
    vm.sched_enabled = 1;
    vm.mqtt_enabled = 1;
    vm.modbus_slave_enabled = 1;
    vm.security_system_enabled = 1;
    EXPECT_TRUE(vm.hasSchedCapability());
    EXPECT_TRUE(vm.hasMqttCapability());
    EXPECT_TRUE(vm.hasModbusSlaveCapability());
    EXPECT_TRUE(vm.hasSecuritySystemCapability());
    // The status word can vouch for SIM hardware too, here while the capability word is still
    // zero.
    vm.status = StatusFlags(0x100000);
    EXPECT_TRUE(vm.hasSimHardware());

    // Base and node bits are set together on purpose of the check: each question looks at its own
    // bit, and neither answer rules out the other.
    vm.config_flags = ConfigFlags(512 | 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x100000);
    EXPECT_TRUE(vm.hasEthernetCapability());
    EXPECT_TRUE(vm.supportsRemoteDirectNotifications());
    EXPECT_TRUE(vm.hasLoRa());
    EXPECT_TRUE(vm.isLoRaBase());
    EXPECT_TRUE(vm.isLoRaNode());
    EXPECT_TRUE(vm.hasRfTransmitCapability());

    vm.type = ModuleType::TZ5;
    vm.schema = 1;
    EXPECT_TRUE(vm.supportsCustomerFirmwareUpdate());
    // The type stays TZ5, so the schema alone closes the customer update.
    vm.schema = 0;
    EXPECT_FALSE(vm.supportsCustomerFirmwareUpdate());
}

class CapabilitiesCloudPresence : public ::testing::Test {
protected:
    // Leaves receivedAt unset; tests that ask about the app's own socket fill it in themselves.
    ModuleVM connectedAt(Instant observed) {
        ModuleVM vm;
        vm.presence = CloudPresence::connected;
        vm.observedAt = observed;
        return vm;
    }
    FakeClock clock;
    // Declared after the clock it refers to, so it is destroyed first. Each test gets a new
    // fixture, so time advanced in one does not carry into the next.
    ScopedClock scoped{clock};
};

// The window is inclusive at both ends: an observation 180 s old or 30 s ahead still counts, while
// 180.001 s old or 31 s ahead reads as unknown. The same const object changes its answer as the
// clock moves, so presence is worked out when asked, not stored.
TEST_F(CapabilitiesCloudPresence, BelievedFrom30SecondsAheadTo180SecondsBack) {
    const ModuleVM seen = connectedAt(clock.now());
    EXPECT_EQ(seen.cloudPresence(), CloudPresence::connected);
    clock.advance(180s);
    EXPECT_EQ(seen.cloudPresence(), CloudPresence::connected);
    EXPECT_TRUE(seen.isCloudConnected());
    clock.advance(1ms);
    EXPECT_EQ(seen.cloudPresence(), CloudPresence::unknown);
    EXPECT_FALSE(seen.isCloudConnected());

    EXPECT_EQ(connectedAt(clock.now() + 30s).cloudPresence(), CloudPresence::connected);
    EXPECT_EQ(connectedAt(clock.now() + 31s).cloudPresence(), CloudPresence::unknown);

    ModuleVM disconnected = connectedAt(clock.now());
    disconnected.presence = CloudPresence::disconnected;
    EXPECT_EQ(disconnected.cloudPresence(), CloudPresence::disconnected);
    // Without an observation time even a reported disconnect cannot be dated, so it reads as
    // unknown rather than disconnected.
    disconnected.observedAt.reset();
    EXPECT_EQ(disconnected.cloudPresence(), CloudPresence::unknown);
}

TEST_F(CapabilitiesCloudPresence, WhatTheAppsOwnCloudSocketCanVouchFor) {
    const Instant socketUp = clock.now();
    // At 600 s old the status fails the 180 s test by itself, so a connected answer in the table
    // can only come from the time of receipt.
    ModuleVM vm = connectedAt(socketUp - 600s);  // stale by its observation time
    vm.receivedAt = socketUp + 1s;
    struct Case {
        bool socket;
        std::optional<Instant> since;
        std::optional<Instant> received;
        CloudPresence expected;
    };
    // The socket can vouch for a stale status only when it is up, its start is known and the
    // status was received at that moment or later. Receipt exactly at the start counts; one second
    // earlier does not, and a missing receipt time does not either.
    const Case cases[] = {
        {false, socketUp, socketUp + 1s, CloudPresence::unknown},
        {true, std::nullopt, socketUp + 1s, CloudPresence::unknown},  // falls back to the fresh test
        {true, socketUp, socketUp, CloudPresence::connected},         // received since the socket came up
        {true, socketUp, socketUp - 1s, CloudPresence::unknown},      // received before it
        {true, socketUp, std::nullopt, CloudPresence::unknown},
    };
    for (const Case& c : cases) {
        vm.receivedAt = c.received;
        EXPECT_EQ(vm.effectiveCloudPresence(c.socket, c.since), c.expected);
    }

    // A fresh status is still overruled when it was received before the socket connected.
    ModuleVM fresh = connectedAt(clock.now());
    // Observed just now but received 5 s before the socket came up: once the socket's start is
    // known, receipt decides and freshness does not help. With no known start the fresh test
    // decides again.
    fresh.receivedAt = socketUp - 5s;
    EXPECT_EQ(fresh.cloudPresence(), CloudPresence::connected);
    EXPECT_EQ(fresh.effectiveCloudPresence(true, socketUp), CloudPresence::unknown);
    EXPECT_EQ(fresh.effectiveCloudPresence(true, std::nullopt), CloudPresence::connected);

    // The third argument is the local link; the first two decide the remote side as in
    // effectiveCloudPresence. With the socket down, a fresh status adds no remote reach, so the
    // third check gives local only.
    EXPECT_EQ(fresh.resolveReachability(true, std::nullopt, true), DeviceReachability::localAndRemote);
    EXPECT_EQ(fresh.resolveReachability(true, std::nullopt, false), DeviceReachability::remote);
    EXPECT_EQ(fresh.resolveReachability(false, std::nullopt, true), DeviceReachability::local);
    EXPECT_EQ(fresh.resolveReachability(true, socketUp, false), DeviceReachability::unreachable);
}

// Enabled and configured differ when a module is seen online although its settings say no:
// presence makes access enabled, but configured still follows the flag or the network mode.
TEST_F(CapabilitiesCloudPresence, CloudAccessFollowsPresenceThenTheModulesFlagThenItsNetworkMode) {
    struct Case {
        const char* what;
        std::optional<QString> version;
        std::optional<qint64> status;
        std::optional<NetworkConnection_t> network;
        bool fresh;
        bool enabled, configured;
    };
    // Below 4.03+100 the flag 0x400000 is ignored and the network mode decides, so 4.02+99 in
    // local mode is off even with the flag set. From 4.03+100 the flag decides, and the mode is
    // asked only when there is no status word. With the mode unset, being online is enough to
    // count as configured; offline and without a version it is not.
    const Case cases[] = {
        {"old firmware, remote mode", "4.02+99", 0, NetworkConnection_t::Local_Remote, false, true, true},
        {"old firmware, local mode", "4.02+99", 0x400000, NetworkConnection_t::Local, false, false, false},
        {"flag set", "4.03+100", 0x400000, NetworkConnection_t::Local, false, true, true},
        {"flag clear", "4.03+100", 0, NetworkConnection_t::Local_Remote, false, false, false},
        {"flag clear but seen online", "4.03+100", 0, NetworkConnection_t::Local, true, true, false},
        {"no status word", "4.03+100", std::nullopt, NetworkConnection_t::Local_Remote, false, true, true},
        {"no version", std::nullopt, 0x400000, std::nullopt, false, false, false},
        {"no version, online, mode unset", std::nullopt, 0, std::nullopt, true, true, true},
        {"online, mode not set", "4.02+99", 0, NetworkConnection_t::NotSet, true, true, true},
        {"online, local mode", "4.02+99", 0, NetworkConnection_t::Local, true, true, false},
    };
    for (const Case& c : cases) {
        ModuleVM vm;
        vm.v = c.version;
        // An empty optional makes a status without a word, which is not the same as zero: zero
        // says the flag is clear, no word sends the question to the network mode.
        vm.status = StatusFlags(c.status);
        vm.network = c.network;
        vm.presence = c.fresh ? CloudPresence::connected : CloudPresence::unknown;
        // The observation is always current, so only the presence value separates the online cases
        // from the others.
        vm.observedAt = clock.now();
        EXPECT_EQ(vm.isCloudAccessEnabled(), c.enabled) << c.what;
        EXPECT_EQ(vm.isCloudAccessConfigured(), c.configured) << c.what;
    }
}

TEST(Capabilities, StatusWordQuestions) {
    ModuleVM vm;
    // This is the lowest version at which cloudLink answers at all, so an empty link below comes
    // from the bits and not from the version.
    vm.v = QStringLiteral("4.105+412");
    struct Uplink {
        qint64 word;
        std::optional<CloudLink> link;
    };
    // 0x2000 alone gives Wi-Fi, but with 128 and 2048 beside it the link is the SIM. 0x4000 with
    // 2048 gives LAN. 128 and 2048 without either of those two bits give no link.
    for (const Uplink& c : {Uplink{0x2000 | 128 | 2048, CloudLink::sim}, Uplink{0x4000 | 2048, CloudLink::lan},
                            Uplink{0x2000, CloudLink::wifi}, Uplink{128 | 2048, std::nullopt}}) {
        vm.status = StatusFlags(c.word);
        EXPECT_EQ(vm.cloudLink(), c.link) << c.word;
    }

    EXPECT_EQ(StatusFlags(0).FLAG_VIRT_WIFI_STATE(), WifiVirtualState::notConfigured);
    // Bit 512 means connected only together with 256; alone it still reads as not configured.
    EXPECT_EQ(StatusFlags(512).FLAG_VIRT_WIFI_STATE(), WifiVirtualState::notConfigured);
    EXPECT_EQ(StatusFlags(256).FLAG_VIRT_WIFI_STATE(), WifiVirtualState::configuredNotConnected);
    EXPECT_EQ(StatusFlags(256 | 512).FLAG_VIRT_WIFI_STATE(), WifiVirtualState::configuredConnected);

    // Indexed by the reset code from 0 to 7. Code 6 has no reason of its own and reads as none,
    // while 7 reads as other.
    const ResetReasonLast reasons[] = {ResetReasonLast::none,      ResetReasonLast::software,  ResetReasonLast::wdt,
                                       ResetReasonLast::brownout,  ResetReasonLast::exception, ResetReasonLast::stackOverflow,
                                       ResetReasonLast::none,      ResetReasonLast::other};
    for (qint64 code = 0; code < 8; ++code) {
        // The code sits in bits 28 to 30, so code 3 makes 0x30000FFF and must read as brownout.
        // The low twelve bits are filled to show that they do not reach the answer, and the 64-bit
        // loop variable keeps 7 << 28 from overflowing an int.
        const StatusFlags flags((code << 28) | 0xFFF);
        EXPECT_EQ(flags.FLAG_VIRT_RESET_REASON_LAST(), reasons[code]) << code;
        EXPECT_EQ(flags.FLAG_VIRT_HAD_LAST_PANIC(), reasons[code] != ResetReasonLast::none) << code;
    }
    EXPECT_EQ(StatusFlags().FLAG_VIRT_RESET_REASON_LAST(), ResetReasonLast::none);
    // Shifting a 64-bit value by 64 is undefined in C++, so an index past the word needs its own
    // handling. This value has nothing but its top bit set, so a 1 can come only from the sign.
    EXPECT_EQ(StatusFlags(std::numeric_limits<qint64>::min()).bit(64), 1);  // past the word: the sign bit

    // A configured station that is not connected, while the module's own access point is off.
    vm.v = QStringLiteral("4.46+128");
    // Starts from a conflict, then changes one condition at a time: the argument, bit 1024, and
    // the version by one build. Each change alone ends the conflict, which is why the status is
    // put back to 256 before the version moves.
    vm.status = StatusFlags(256);
    EXPECT_TRUE(vm.hasLegacyWifiStaTelemetryConflict(true));
    EXPECT_FALSE(vm.hasLegacyWifiStaTelemetryConflict(false));
    vm.status = StatusFlags(256 | 1024);
    EXPECT_FALSE(vm.hasLegacyWifiStaTelemetryConflict(true));
    vm.status = StatusFlags(256);
    vm.v = QStringLiteral("4.46+129");
    EXPECT_FALSE(vm.hasLegacyWifiStaTelemetryConflict(true));
}

TEST(Capabilities, SimSignalTexts) {
    struct Case {
        std::optional<qint64> word;
        int csq;
        const char* label;
    };
    // The quality is the low part of the word, up to 15, and counts only when bit 32 is set: 9
    // alone gives 0 and "No SIM", 32 | 9 gives 9. The percentage is the rounded share of 15, so 1
    // gives 7% and 9 gives 60%. A quality of zero reads as unknown, not as 0%.
    const Case cases[] = {
        {std::nullopt, 0, "N/A"},
        {9, 0, "No SIM"},  // quality bits without a ready SIM
        {32, 0, "0/15 (Unknown)"},
        {32 | 1, 1, "1/15 (7%)"},
        {32 | 9, 9, "9/15 (60%)"},
        {32 | 15, 15, "15/15 (100%)"},
    };
    for (const Case& c : cases) {
        const SimStatusFlags flags(c.word);
        EXPECT_EQ(flags.csq(), c.csq) << c.label;
        EXPECT_EQ(flags.csqLabel(), c.label);
    }
    // The four quality bits are left at zero, so none of these answers depends on signal strength.
    const SimStatusFlags all(16 | 32 | 64 | 128 | 256 | 512 | 2048 | 4096 | 0x4000);
    EXPECT_TRUE(all.modemOk() && all.simReady() && all.netRegistered() && all.gprsConnected() && all.smsPending() &&
                all.callRinging() && all.roaming() && all.ipAssigned() && all.gprsDataDegraded());
}

TEST(Capabilities, DashboardPurposes) {
    // Every module built here gets one item named Morning and, unless told otherwise, a state
    // holding just its id, so the differences between the cases lie in the texts passed in.
    const auto module = [](const char* configText, const char* stateText = R"({"mid":"M"})") {
        return ModuleVM::from_config_state_v0(config(configText), state(stateText), WSReconnectStatus::disconnected,
                                              std::nullopt, std::nullopt,
                                              collection<RawMap>(R"({"items":[{"i":1,"n":"Morning"}]})"));
    };
    // A module named Garden Pump with schedules and schedule capability waters; without schedules not.
    const ModuleVM pump = module(R"({"mid":"M","type":2,"nodeName":"Garden Pump","cf":4})");
    EXPECT_TRUE(pump.hasDashboardWateringPurpose());
    EXPECT_FALSE(pump.hasDashboardHomeControlPurpose());
    // The copy keeps the name and the capability and loses only its schedules, which shows that
    // name and capability are not enough for watering.
    ModuleVM noSchedules = pump;
    noSchedules.scheds = QList<ScheduleM>();
    EXPECT_FALSE(noSchedules.hasDashboardWateringPurpose());
    // Schedule names count too; the watering models always water.
    EXPECT_TRUE(module(R"({"mid":"M","type":2,"cf":4,"rc":1,"relays":[{"n":"Valve 1"}]})").hasDashboardWateringPurpose());
    EXPECT_TRUE(module(R"({"mid":"M","type":7})").hasDashboardWateringPurpose());

    // Purpose bit 8 with a security capability: home control; without bit 8 not.
    EXPECT_TRUE(module(R"({"mid":"M","type":2,"dp":8,"cf":32})").hasDashboardHomeControlPurpose());
    const ModuleVM alarm = module(R"({"mid":"M","type":2,"cf":32,"rc":1})");
    EXPECT_TRUE(alarm.hasDashboardSecurityPurpose());
    EXPECT_FALSE(alarm.hasDashboardHomeControlPurpose());
    // No capability bit is given here; the input named "PIR hall" is what marks the module as a
    // security one.
    EXPECT_TRUE(module(R"({"mid":"M","type":2,"ic":1,"inputs":[{"n":"PIR hall"}]})").hasDashboardSecurityPurpose());

    EXPECT_TRUE(module(R"({"mid":"M","type":51})").hasDashboardWaterPurpose());
    EXPECT_TRUE(module(R"({"mid":"M","type":2})", R"({"mid":"M","sensor0":2.5})").hasDashboardWaterPurpose());
    // The helper above passes no sensor collection, so this module is built in full. The
    // collection describes item 1 with a value of type t 5, and the state reports 70 for the same
    // item number.
    const ModuleVM tank = current(R"({"mid":"M","type":20})", R"({"mid":"M","sensors":[{"i":1,"values":[70]}]})",
                                  R"({"items":[]})", R"({"items":[]})", std::nullopt,
                                  collection<SensorCM1>(R"({"items":[{"i":1,"values":[{"t":5}]}]})"));
    EXPECT_TRUE(tank.hasDashboardWaterPurpose());

    const ModuleVM lights = module(R"({"mid":"M","type":2,"rc":2,"nodeName":"Living room"})");
    EXPECT_TRUE(lights.hasDashboardHomeControlPurpose());
    // A bare module of the same type has nothing to control and gets no purpose; the IR
    // capability, 1024, is enough to give it one.
    EXPECT_FALSE(module(R"({"mid":"M","type":2})").hasDashboardHomeControlPurpose());
    EXPECT_TRUE(module(R"({"mid":"M","type":2,"cf":1024})").hasDashboardHomeControlPurpose());
    EXPECT_TRUE(lights.dashboardPurposeHas(0) == false);
}

TEST(Capabilities, SecuritySystem) {
    // Three relays and siren number 2, so the siren resolves to the output with that id. The later
    // numbers, 255 and 7, match none of the three and must give no output instead of reading past
    // the list.
    ModuleVM vm = ModuleVM::from_config_state_v0(config(R"({"mid":"M","type":2,"rc":3,"ssc":{"is":2}})"),
                                                 state(R"({"mid":"M"})"), WSReconnectStatus::disconnected,
                                                 std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(vm.securitySirenOutput()->id, 2);
    vm.ssc->alarm_pin_ind = 255;
    EXPECT_FALSE(vm.securitySirenOutput());
    vm.ssc->alarm_pin_ind = 7;
    EXPECT_FALSE(vm.securitySirenOutput());

    struct Case {
        std::optional<SSState> arm;
        std::optional<SSRuntimeState> runtime;
        const char* label;
        bool active;
    };
    // A runtime of alarm or trouble takes over the label; otherwise the arm state names it, and an
    // absent or undefined one reads as Ready. An alarm is active even when disarmed, but trouble
    // is not: with the system off it stays inactive, and with away it is active because of the
    // arming.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "Ready", false},
        {SSState::undefined, SSRuntimeState::idle, "Ready", false},
        {SSState::off, std::nullopt, "Off", false},
        {SSState::away, std::nullopt, "Away", true},
        {SSState::stay, SSRuntimeState::idle, "Stay", true},
        {SSState::night, std::nullopt, "Night", true},
        {SSState::off, SSRuntimeState::alarm, "Alarm", true},
        {SSState::away, SSRuntimeState::trouble, "Trouble", true},
        {SSState::off, SSRuntimeState::trouble, "Trouble", false},
    };
    for (const Case& c : cases) {
        vm.ssState = c.arm;
        vm.ssRuntimeState = c.runtime;
        EXPECT_EQ(vm.securityStatusLabel(), c.label);
        EXPECT_EQ(vm.isSecurityActiveOrPending(), c.active) << c.label;
    }
}

TEST(Capabilities, IrBlastersAndModuleClock) {
    struct Case {
        std::optional<qint64> bits;
        QList<int> ids;
    };
    // Bits 1 to 15 each name a blaster, and id 0 joins the list as soon as one of them is set:
    // binary 1010 0000 0000 0100 has bits 2, 13 and 15 and gives 0, 2, 13, 15. Bit 0 alone gives
    // nothing, and a negative word is refused although all its bits are set.
    const Case cases[] = {
        {std::nullopt, {}},
        {0, {}},
        {1, {}},
        {2, {0, 1}},
        {0b1010'0000'0000'0100, {0, 2, 13, 15}},
        {0x10000 | 0b1000, {0, 3}},  // bit 16 is past the blasters
        {-1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(irBlasterIds(c.bits), c.ids) << c.bits.value_or(-99);

    ModuleVM vm;
    vm.ir_blasters = 0b110;
    // The mask already names blasters 1 and 2, so the empty list comes from the version, one build
    // too low.
    vm.v = QStringLiteral("4.105+494");
    EXPECT_TRUE(vm.irBlasterChoices().isEmpty());
    vm.v = QStringLiteral("4.105+495");
    EXPECT_EQ(vm.irBlasterChoices(), (QList<int>{0, 1, 2}));

    EXPECT_FALSE(vm.moduleTime());
    // A clock of zero counts as no time at all, not as the start of 1970.
    vm.time = 0;
    EXPECT_FALSE(vm.moduleTime());
    vm.time = 1700000000;
    ASSERT_TRUE(vm.moduleTime());
    EXPECT_EQ(vm.moduleTime()->toSecsSinceEpoch(), 1700000000);
    // Local time changes only how the moment is shown; the seconds since the epoch stay as
    // reported.
    EXPECT_EQ(vm.moduleTime()->timeSpec(), Qt::LocalTime);
}

}  // namespace detail_capabilities_test
