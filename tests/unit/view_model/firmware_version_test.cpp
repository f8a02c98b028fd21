// The firmware version comparison and the firmware gates of a module.

#include "view_model_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace detail_firmware_version_test {

using namespace detail_view_model_test_support;

// Runs are compared from left to right and the first difference decides, so a higher minor number
// outweighs any build number after it.
TEST(FirmwareVersion, ComparesRunsOfDigitsAsWholeNumbers) {
    struct Case {
        std::optional<QString> a, b;
        int order;
    };
    // Whatever stands between the digits is only a separator, so "4.00+32" equals "4.0.32".
    // Leading zeros do not count, and a missing run counts as zero: "4.1" equals "4.1+0" but is
    // older than "4.1+1". A text without digits ranks with an absent version.
    const Case cases[] = {
        {"4.105", "4.98", 1},  // minor 105 is newer than minor 98
        {"4.105+412", "4.98+192", 1},
        {"4.5", "4.10+107", -1},
        {"4.00+32", "4.0.32", 0},
        {"4.03+100", "4.3+100", 0},
        {"4.1", "4.1+0", 0},
        {"4.1+1", "4.1", 1},
        {"v4.20-beta.7", "4.20+7", 0},  // only the digit runs count
        {"4.20+111", "4.20+111", 0},
        {"5", "4.999+999", 1},
        // A run too long for a 64-bit number still compares by value.
        {"4.123456789012345678901234567890", "4.123456789012345678901234567891", -1},
        {"4.0000000000000000000000000000001", "4.1", 0},
        // Absent or blank is older than everything else and equal to itself.
        {std::nullopt, "0", -1},
        {"   ", "0.0+0", -1},
        {"0", "", 1},
        {std::nullopt, "  ", 0},
        {"no digits", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const int order = ModuleVM::compareFirmwareVersions(c.a, c.b);
        // Only the sign of the result is relied on, so it is reduced to -1, 0 or 1 before it is
        // compared.
        EXPECT_EQ((order > 0) - (order < 0), c.order)
            << c.a.value_or("(none)").toStdString() << " vs " << c.b.value_or("(none)").toStdString();
        // Swapping the arguments must flip the sign and keep equality, which also tries the absent
        // and blank versions on the other side.
        const int reverse = ModuleVM::compareFirmwareVersions(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.order);
    }
}

// One gate: its name, the lowest firmware that passes it, and the module (schema, words) it needs.
struct Gate {
    const char* name;
    // Holds either a pointer to a const member function, called on the module passed in, or a
    // lambda for questions that do not return a plain bool.
    std::function<bool(const ModuleVM&)> ask;
    const char* minimum;  // the first version that passes; the one just below fails
    const char* below;
    int schema = 1;
    // The capability bits the gate needs; zero means it needs none, and the check with a bit
    // removed is then skipped.
    qint64 cf = 0;
    // Filled only for a gate that depends on this setting; when empty, the check with another
    // value is skipped.
    std::optional<qint64> remoteTransport = std::nullopt;
};

TEST(FirmwareVersion, EveryGateOpensAtItsVersionAndNeedsItsOtherConditions) {
    // The failing version is usually one build lower, but "4.9+999" against "4.10+107" also shows
    // that a large build does not make up for a lower minor. Rows with three values need schema 1
    // and the version, with no capability bits.
    const Gate gates[] = {
        {"supportsIoUpsert", &ModuleVM::supportsIoUpsert, "4.00+32", "4.00+31"},
        {"supportsWifiNetworkScan", &ModuleVM::supportsWifiNetworkScan, "4.00+63", "4.00+62"},
        {"supportsLocalEnrollment", &ModuleVM::supportsLocalEnrollment, "4.03+101", "4.03+100"},
        {"supportsIfttTimeRange", &ModuleVM::supportsIfttTimeRange, "4.10+107", "4.9+999"},
        {"supportsIfttSmsCall", &ModuleVM::supportsIfttSmsCall, "4.12+109", "4.12+108"},
        {"supportsIfttAutoMessage", &ModuleVM::supportsIfttAutoMessage, "4.13+110", "4.13+109"},
        {"supportsIfttRepeatPeriod", &ModuleVM::supportsIfttRepeatPeriod, "4.34+118", "4.34+117"},
        {"supportsIfttSecurityState", &ModuleVM::supportsIfttSecurityState, "4.35+119", "4.35+118"},
        {"supportsIfttDelay", &ModuleVM::supportsIfttDelay, "4.39+123", "4.39+122"},
        {"supportsLocalAuth", &ModuleVM::supportsLocalAuth, "4.41+124", "4.41+123"},
        {"supportsGprsDataHealth", &ModuleVM::supportsGprsDataHealth, "4.67+153", "4.67+152"},
        {"supportsSchedulePowerLossRecovery", &ModuleVM::supportsSchedulePowerLossRecovery, "4.87+181", "4.87+180"},
        {"supportsIfttCloudSms", &ModuleVM::supportsIfttCloudSms, "4.98+192", "4.98+191"},
        {"canUseIfttCloudSms", &ModuleVM::canUseIfttCloudSms, "4.98+192", "4.98+191", 1, 0, 2},
        {"supportsRfCodeSend", &ModuleVM::supportsRfCodeSend, "4.105+457", "4.105+456", 1, 0x100000},
        {"supportsFlowMeter", &ModuleVM::supportsFlowMeter, "4.105+466", "4.105+465"},
        {"supportsIrSendRepeats", &ModuleVM::supportsIrSendRepeats, "4.105+483", "4.105+482", 1, 4096},
        {"supportsSceneIrSend", &ModuleVM::supportsSceneIrSend, "4.105+483", "4.105+482", 1, 4096},
        {"supportsSceneRfSend", &ModuleVM::supportsSceneRfSend, "4.105+483", "4.105+482", 1, 0x100000},
        {"supportsIrPresets", &ModuleVM::supportsIrPresets, "4.105+484", "4.105+483", 1, 4096},
        {"supportsIrRoles", &ModuleVM::supportsIrRoles, "4.105+492", "4.105+491"},
        {"supportsIrBlasters", &ModuleVM::supportsIrBlasters, "4.105+495", "4.105+494"},
        {"supportsLoRaTools", &ModuleVM::supportsLoRaTools, "4.105+504", "4.105+503", 1, 0x20000},
        {"supportsLoRaPairing", &ModuleVM::supportsLoRaPairing, "4.105+504", "4.105+503", 1, 0x20000},
        {"supportsLoRaRange", &ModuleVM::supportsLoRaRange, "4.105+504", "4.105+503", 1, 0x20000 | 0x40000},
        {"supportsAcFailsafe", &ModuleVM::supportsAcFailsafe, "4.105+522", "4.105+521"},
        {"supportsIfttMargin", &ModuleVM::supportsIfttMargin, "4.105+523", "4.105+522"},
        {"cloudLink", [](const ModuleVM& vm) { return vm.cloudLink().has_value(); }, "4.105+412", "4.105+411"},
        {"irBlasterChoices", [](const ModuleVM& vm) { return !vm.irBlasterChoices().isEmpty(); }, "4.105+495", "4.105+494"},
    };
    for (const Gate& gate : gates) {
        SCOPED_TRACE(gate.name);
        // A new module for each gate, so the bits or settings removed at the end of one round do
        // not reach the next.
        ModuleVM vm;
        vm.schema = gate.schema;
        vm.config_flags = ConfigFlags(gate.cf);
        vm.remote_transport = gate.remoteTransport;
        vm.status = StatusFlags(0x2000);  // reports its uplink kind
        // Only the blaster gate needs this mask: without it the list would be empty at every
        // version and the gate could not be seen to open.
        vm.ir_blasters = 0b110;
        // Besides its minimum, each gate must stay open for a much higher build and for a higher
        // major version whose other runs are zero or missing.
        for (const char* version : {gate.minimum, "4.105+9999", "5.0"}) {
            vm.v = QString::fromLatin1(version);
            EXPECT_TRUE(gate.ask(vm)) << version;
        }
        // A blank or absent version ranks below every minimum, so it must keep each gate shut just
        // as the version before the minimum does.
        for (const std::optional<QString>& version : {std::optional<QString>(gate.below), std::optional<QString>("  "),
                                                      std::optional<QString>()}) {
            vm.v = version;
            EXPECT_FALSE(gate.ask(vm)) << version.value_or("(none)").toStdString();
        }
        // The further condition: without the needed capability bits or setting the gate stays shut.
        vm.v = QStringLiteral("9.0");
        if (gate.cf != 0) {
            // cf & -cf picks out the lowest set bit. For 0x20000 | 0x40000 that is 0x20000, which
            // leaves 0x40000 alone, so the range gate is shown to need more than the base bit. For
            // a single bit the word becomes zero.
            vm.config_flags = ConfigFlags(gate.cf & ~(gate.cf & -gate.cf));  // the lowest needed bit cleared
            EXPECT_FALSE(gate.ask(vm));
        }
        if (gate.remoteTransport) {
            // The one gate with this setting asks for 2, so 1 must shut it even at version 9.0.
            vm.remote_transport = 1;
            EXPECT_FALSE(gate.ask(vm));
        }
    }
}

TEST(FirmwareVersion, GatesThatDependOnTheModuleKind) {
    ModuleVM vm;
    vm.config_flags = ConfigFlags(0x20000 | 0x80000);  // a LoRa node
    // Exactly the minimum of all three LoRa gates, so the two refusals come from the kind of
    // module and not from its version.
    vm.v = QStringLiteral("4.105+504");
    EXPECT_TRUE(vm.supportsLoRaTools());
    EXPECT_FALSE(vm.supportsLoRaPairing());
    EXPECT_FALSE(vm.supportsLoRaRange());

    // The version is far above both minimums, so schema 0 alone keeps these gates shut.
    vm.schema = 0;
    vm.v = QStringLiteral("4.105+600");
    EXPECT_FALSE(vm.supportsLocalEnrollment());
    EXPECT_FALSE(vm.supportsSchedulePowerLossRecovery());

    // The rule storage limit applies to current modules below 4.20+111 (also without a version).
    struct Limit {
        int schema;
        std::optional<QString> version;
        bool limits;
    };
    // "4.19+200" is still limited because minor 19 is below 20, whatever the build. An absent
    // version counts as the oldest and is limited too, but with schema 0 the limit never applies.
    for (const Limit& c : {Limit{1, "4.19+200", true}, Limit{1, "4.20+111", false}, Limit{1, std::nullopt, true},
                           Limit{0, "4.19+200", false}, Limit{0, std::nullopt, false}}) {
        vm.schema = c.schema;
        vm.v = c.version;
        EXPECT_EQ(vm.limitsIfttStorage(), c.limits) << c.schema << " " << c.version.value_or("(none)").toStdString();
    }

    // Legacy Wi-Fi telemetry: below 4.46+129, but only with a version at all.
    for (const auto& [version, legacy] : {std::pair<std::optional<QString>, bool>{"4.46+128", true},
                                          {"4.46+129", false}, {"  ", false}, {std::nullopt, false}}) {
        // Here an absent or blank version does not count as old, unlike for the storage limit just
        // above.
        vm.v = version;
        EXPECT_EQ(vm.hasLegacyWifiStaTelemetry(), legacy) << version.value_or("(none)").toStdString();
    }

    // Customer firmware updates are for current TZ5 modules; such a module without a version needs one.
    struct Update {
        ModuleType type;
        int schema;
        std::optional<QString> version;
        bool needs;
    };
    // The boundary is 3.12+00, and "3.11+99" falls short of it despite its higher build. The last
    // two cases lack a version as well, but the schema or the type already rules the update out.
    for (const Update& c : {Update{ModuleType::TZ5, 1, std::nullopt, true}, Update{ModuleType::TZ5, 1, "3.11+99", true},
                            Update{ModuleType::TZ5, 1, "3.12+00", false}, Update{ModuleType::TZ5, 0, std::nullopt, false},
                            Update{ModuleType::RN3, 1, std::nullopt, false}}) {
        vm.type = c.type;
        vm.schema = c.schema;
        vm.v = c.version;
        EXPECT_EQ(vm.needs_update(), c.needs) << c.type.code().toStdString() << " " << c.schema;
    }
}

}  // namespace detail_firmware_version_test
