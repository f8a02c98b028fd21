// Security values: wire codes with their legacy forms, labels, and security entries read leniently
// and written with only what differs from the defaults.

#include "models/module_config.h"
#include "models/security_entry_kinds.h"
#include "models/security_sensor.h"
#include "models/security_states.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

namespace detail_security_values_test {

using namespace detail_record_test_support;

TEST(SecurityValues, CodesLabelsAndLegacyCodes) {
    QStringList labels;
    for (const SSState state : SSState::values()) {
        EXPECT_EQ(SSState::fromValue(state.code()), state);
        labels.append(state.localizedLabel());
    }
    EXPECT_EQ(labels, QStringList({"Unknown", "Off", "Away", "Stay", "Night"}));
    EXPECT_EQ(SSState::fromValue(5), std::nullopt);
    EXPECT_EQ(SSState::fromValue(std::nullopt), std::nullopt);

    EXPECT_EQ(SSRuntimeState::fromValue(7), SSRuntimeState::alarm);
    EXPECT_EQ(SSRuntimeState::fromValue(5), std::nullopt);
    EXPECT_EQ(SSRuntimeState::labelOfCode(8), "Trouble");
    EXPECT_EQ(SSRuntimeState::labelOfCode(7), "Alarm");
    for (const qint64 other : {0, 1, 5, 9, -1}) EXPECT_EQ(SSRuntimeState::labelOfCode(other), "Idle") << other;

    // Legacy codes: zone 3 was tamper, remote action 1 was arm away.
    EXPECT_EQ(SSSensorZone::fromValue(3), SSSensorZone::tamper24h);
    EXPECT_EQ(SSSensorZone::fromValue(10), SSSensorZone::tamper24h);
    EXPECT_EQ(SSSensorZone::fromValue(5), std::nullopt);
    EXPECT_EQ(SSSensorZone(SSSensorZone::water24h).toLocalized(), "Water/Flood 24h");
    EXPECT_EQ(SSRemoteAction::fromValue(1), SSRemoteAction::ArmAway);
    EXPECT_EQ(SSRemoteAction::fromValue(3), std::nullopt);
    EXPECT_EQ(SSRemoteAction(SSRemoteAction::ArmHome).toLocalized(), "Arm Stay");

    EXPECT_EQ(SSSensorType::fromValue(10), SSSensorType::RF_Remote);
    EXPECT_EQ(formatErrorOf([] { SSSensorType::fromValue(2); }), "t");
    EXPECT_EQ(SSSensorType(SSSensorType::RF).toStringFa(), "Wireless");
    EXPECT_EQ(SSSensorType(SSSensorType::Wired).accent(), SSSensorType::Accent::tertiary);
}

TEST(SecurityValues, SelectableZonesAddOnlyAnUnlistedCurrentZone) {
    const QList<SSSensorZone> seven = {SSSensorZone::off,      SSSensorZone::perimeter, SSSensorZone::interior,
                                       SSSensorZone::fire24h,  SSSensorZone::panic24h,  SSSensorZone::water24h,
                                       SSSensorZone::tamper24h};
    EXPECT_EQ(SSSensorZone::selectableValues(std::nullopt), seven);
    EXPECT_EQ(SSSensorZone::selectableValues(SSSensorZone::undefined), seven);
    EXPECT_EQ(SSSensorZone::selectableValues(SSSensorZone::interior), seven);
}

TEST(SSSensor, ReadsLenientlyAndWritesOnlyWhatDiffersFromTheDefaults) {
    const struct {
        const char* map;
        const char* written;
        qint64 siren, chime, night;
    } cases[] = {
        // A wired perimeter entry: siren on by default, so no "si".
        {R"({"t":0,"z":2,"c":3,"n":"Porch"})", R"({"c":3,"n":"Porch","z":2,"t":0})", 1, 0, 0},
        // Panic zones have the siren off by default; a siren that is on is written.
        {R"({"t":1,"z":8,"n":"Button"})", R"({"n":"Button","z":8,"t":1})", 0, 0, 0},
        {R"({"t":1,"z":8,"n":"Button","si":1})", R"({"n":"Button","z":8,"t":1,"si":1})", 1, 0, 0},
        {R"({"t":1,"z":2,"n":"Gate","si":0,"ch":1})", R"({"n":"Gate","z":2,"t":1,"si":0,"ch":1})", 0, 1, 0},
        // Legacy codes come back in their current form.
        {R"({"t":1,"z":3,"n":"Box"})", R"({"n":"Box","z":10,"t":1})", 1, 0, 0},
        {R"({"t":10,"a":1,"rid":4,"n":"Fob"})", R"({"rid":4,"n":"Fob","a":5,"t":10})", 1, 0, 0},
        // Night mode counts for interior zones only and is never written.
        {R"({"t":1,"z":4,"na":1,"n":"Hall"})", R"({"n":"Hall","z":4,"t":1})", 1, 0, 1},
        {R"({"t":1,"z":2,"na":1,"n":"Hall"})", R"({"n":"Hall","z":2,"t":1})", 1, 0, 0},
        // Numbers as texts and reals; an unreadable siren text falls back to on.
        {R"({"t":1,"c":"12","rid":"0x1F","n":"A","si":"loud","ch":"1"})",
         R"({"rid":31,"c":12,"n":"A","t":1,"ch":1})", 1, 1, 0},
        {R"({"t":1,"c":7.9,"rid":"x","n":"B","ch":2.5})", R"({"c":7,"n":"B","t":1,"ch":2})", 1, 2, 0},
        // An unlisted zone or action reads as none; a name that is not a text becomes its text.
        {R"({"t":10,"z":5,"a":3,"n":42})", R"({"n":"42","t":10})", 1, 0, 0},
        // No name: "Unnamed". No kind: an RF entry.
        {R"({"t":0,"z":null,"c":1})", R"({"c":1,"n":"Unnamed","t":0})", 1, 0, 0},
        {R"({"c":9,"n":"Old"})", R"({"c":9,"n":"Old","t":1})", 1, 0, 0},
    };
    for (const auto& c : cases) {
        const SSSensor entry = SSSensor::fromMap(json(c.map));
        EXPECT_EQ(printed(entry.toMap()), c.written) << c.map;
        EXPECT_EQ(entry.siren_enabled, c.siren) << c.map;
        EXPECT_EQ(entry.chime_enabled, c.chime) << c.map;
        EXPECT_EQ(entry.night_active, c.night) << c.map;
        // The written form reads back to the same entry, night mode aside (it is never written).
        SSSensor again = SSSensor::fromMap(entry.toMap());
        again.night_active = entry.night_active;
        EXPECT_EQ(again, entry) << c.map;
    }
}

TEST(SSSensor, RefusesAKindZoneOrActionThatIsNotAListedInteger) {
    const struct {
        const char* map;
        const char* field;
    } cases[] = {
        {R"({"t":2})", "t"},       {R"({"t":"1"})", "t"},  {R"({"t":1.0})", "t"},
        {R"({"t":1,"z":"2"})", "z"}, {R"({"t":1,"z":2.0})", "z"}, {R"({"t":10,"a":[5]})", "a"},
        {R"([])", "sss"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatErrorOf([&] { SSSensor::fromMap(json(c.map)); }), c.field) << c.map;
}

TEST(SSSensor, CopyKeepsIdentityAndDescribesItself) {
    const SSSensor entry = SSSensor::fromMap(json(R"({"rid":3,"c":77,"t":1,"z":2,"n":"Gate"})"));
    const SSSensor copy = entry.copyWith({.name = "Back gate", .zone = SSSensorZone::panic24h, .chime_enabled = 1});
    EXPECT_EQ(printed(copy.toMap()), R"({"rid":3,"c":77,"n":"Back gate","z":8,"t":1,"si":1,"ch":1})");
    EXPECT_EQ(entry.toString(), "SSSensor(name: Gate, zone: perimeter, type: RF, remote_action: null, "
                                "night_active: 0, siren_enabled: 1, chime_enabled: 0)");
}

TEST(SSSensor, AConfigurationLeavesOutAnUnreadableEntryAndKeepsTheOthers) {
    const ConfigM config = ConfigM::fromMap2(json(
        R"({"mid":"M1","type":2,"sss":[{"t":0,"c":1,"n":"A"},{"t":7,"c":2,"n":"B"},{"t":1,"z":"x"},{"c":3,"n":"C"}]})"));
    ASSERT_TRUE(config.sssensors);
    QStringList names;
    for (const SSSensor& entry : *config.sssensors) names.append(entry.name);
    EXPECT_EQ(names, QStringList({"A", "C"}));
    // A list element that is not a map still refuses the whole configuration.
    EXPECT_EQ(formatErrorOf([] { ConfigM::fromMap2(json(R"({"sss":[{"t":0},3]})")); }), "sss");
}

}  // namespace detail_security_values_test
