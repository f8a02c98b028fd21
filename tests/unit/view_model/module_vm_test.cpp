// A module's view model built from its records: legacy and current outputs, inputs and sensors,
// groups and scenes, addresses, the resolved cloud presence, the value texts and equality.

#include "view_model_test_support.h"

#include "platform/clock.h"
#include "fake_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace detail_module_vm_test {

using namespace detail_view_model_test_support;

// Gathers the ids in list order, so one comparison checks which outputs a list holds and the order
// they come in.
QList<qint64> outputIds(const QList<ModuleDOut>& outputs) {
    QList<qint64> ids;
    for (const ModuleDOut& output : outputs) ids.append(output.id);
    return ids;
}

// Builds a legacy module with more relays and inputs than stored settings, then follows each state
// word bit by bit. Counts decide how many outputs and inputs exist; the settings lists only
// decorate the first of them.
TEST(ModuleVMLegacy, OutputsInputsAndLevelSensorFromTheConfiguration) {
    // The state text uses the raw string delimiter j because "(IP unset)" ends in a parenthesis
    // followed by a quote, which would close a plain raw string early.
    const ModuleVM vm = ModuleVM::from_config_state_v0(
        config(R"({"mid":"M1","type":5,"nodeName":"Tank","pn":"QL-1","v":"4.20+111","rc":2,"ic":3,
                   "relays":[{"n":"Pump","ic":30,"inv":1}],"inputs":[{"n":"Float","t":1,"o":0}],
                   "qelvo_min":20,"qelvo_max":180,"qelvo_vol":1000,"qelvo_type":2,"cf":4})"),
        state(R"j({"mid":"M1","douts":2,"dou":3,"dins":5,"diu":7,"sensor0":1.5,"sensor0_flag":5,"offline":true,
                  "ip":"(IP unset)","eip":"10.0.0.7","rssi":-60,"time":1700000000})j"),
        WSReconnectStatus::connected, std::nullopt, std::nullopt, std::nullopt);

    EXPECT_EQ(vm.schema, 0);
    EXPECT_EQ(vm.mid, "M1");
    EXPECT_EQ(vm.name, "Tank");
    EXPECT_EQ(vm.type, ModuleType::QELVO);
    EXPECT_EQ(vm.localStatus, WSReconnectStatus::connected);
    EXPECT_EQ(vm.offline, true);  // a legacy module keeps the state's flag
    // Presence stays unknown although the state says offline and the local link is connected:
    // neither of these feeds it.
    EXPECT_EQ(vm.presence, CloudPresence::unknown);

    ASSERT_TRUE(vm.douts);
    // "rc" is 2 but "relays" has one entry, so the second output comes from the count alone. The
    // size is asserted because at(1) below must not run on a shorter list.
    ASSERT_EQ(vm.douts->size(), 2);
    const ModuleDOut& pump = vm.douts->at(0);
    EXPECT_EQ(pump.name, "Pump");
    EXPECT_EQ(pump.icon->id, 30);
    EXPECT_EQ(pump.inverted, 1);
    // Bit n of "douts" is output n: 2 is binary 10, so output 0 is off and output 1 is on.
    EXPECT_EQ(pump.state, 0);
    EXPECT_FALSE(pump.stateUnknown);  // legacy outputs never report an unknown state
    const ModuleDOut& second = vm.douts->at(1);
    EXPECT_EQ(second.state, 1);
    EXPECT_FALSE(second.name);
    // Without a name the text is the id plus one, so output 1 shows as "2". The name itself stays
    // empty, unlike that of a legacy input.
    EXPECT_EQ(second.to_string_for_ui(), "2");
    // "dou" is 3, with the bits of both outputs set, and still neither is reported as unknown.
    EXPECT_FALSE(second.stateUnknown);

    // One stored input setting for three inputs: the other two get a numbered name and the input icon.
    ASSERT_EQ(vm.dins.size(), 3);
    EXPECT_EQ(vm.dins[0].name, "Float");
    EXPECT_EQ(vm.dins[0].type, ISwitchType::EDGE);
    // Output 0 is a real target here, so a stored zero must be kept apart from a missing value.
    EXPECT_EQ(vm.dins[0].output, 0);
    // "dins" is 5, binary 101: inputs 0 and 2 are on and input 1 is off.
    EXPECT_EQ(vm.dins[0].state, 1);
    EXPECT_EQ(vm.dins[1].name, "Input 2");
    EXPECT_EQ(vm.dins[1].icon, CIcon::input());
    EXPECT_FALSE(vm.dins[1].type);
    EXPECT_EQ(vm.dins[1].state, 0);
    EXPECT_EQ(vm.dins[2].name, "Input 3");
    EXPECT_EQ(vm.dins[2].state, 1);
    // "diu" is 7, which marks all three inputs, yet a legacy input does not report an unknown
    // state either.
    EXPECT_FALSE(vm.dins[2].stateUnknown);

    ASSERT_TRUE(vm.sensors);
    ASSERT_EQ(vm.sensors->size(), 1);
    // The single level sensor joins both records: value and flag come from the state's "sensor0"
    // and "sensor0_flag", while range, volume and shape come from the configuration's "qelvo_"
    // fields.
    const ModuleSensorV0& level = vm.sensors->at(0);
    EXPECT_EQ(level.id, 1);
    EXPECT_EQ(level.value, 1.5);
    EXPECT_EQ(level.min, 20.0);
    EXPECT_EQ(level.max, 180.0);
    EXPECT_EQ(level.volume, 1000.0);
    EXPECT_EQ(level.shape, QELvoType::CYL_VER);
    EXPECT_EQ(level.flag, QELvoDataFlag_t::OK_normal);

    // The text "(IP unset)" counts as no address, so ip is empty and localIp falls back to eip.
    EXPECT_EQ(vm.ip, std::nullopt);
    EXPECT_EQ(vm.eip, "10.0.0.7");
    EXPECT_EQ(vm.localIp, "10.0.0.7");
    EXPECT_FALSE(vm.sensors_v1);
    EXPECT_FALSE(vm.scenes);
    EXPECT_FALSE(vm.groups);
    // The level sensor is held in sensors, not sensors_v1, and does not appear among the sensor
    // values.
    EXPECT_TRUE(vm.sensors_value_vms().isEmpty());
}

// A missing count and a count of zero behave alike: the output list is absent, not empty, and the
// set bit in "douts" creates no output.
TEST(ModuleVMLegacy, NoRelayCountGivesNoOutputList) {
    for (const char* text : {R"({"mid":"M1","type":2})", R"({"mid":"M1","type":2,"rc":0})"}) {
        const ModuleVM vm = ModuleVM::from_config_state_v0(config(text), state(R"({"mid":"M1","douts":1})"),
                                                           WSReconnectStatus::disconnected, std::nullopt,
                                                           std::nullopt, std::nullopt);
        EXPECT_FALSE(vm.douts) << text;
        // The lookups have to cope with the absent list: one returns an empty list, the other no
        // output.
        EXPECT_TRUE(vm.visible_douts().isEmpty());
        EXPECT_FALSE(vm.getSwichById(0));
        EXPECT_TRUE(vm.dins.isEmpty());
        EXPECT_FALSE(vm.sensors);
    }
}

// A count the store holds is bounded by what a module's state word can report (64), for both kinds of
// module: an absurd count once built an output and an input per unit, without end.
TEST(ModuleVM, StoredCountsBuildAtMostSixtyFourOutputsAndInputs) {
    // The counts sit at the edges: a negative one, the limit itself, one above it, one past a
    // signed 32-bit integer, and the largest signed 64-bit integer. They are kept as text because
    // they are pasted into the JSON unchanged.
    const struct {
        const char* count;
        qsizetype built;
    } cases[] = {{"-3", 0}, {"64", 64}, {"65", 64}, {"2147483648", 64}, {"9223372036854775807", 64}};
    for (const auto& c : cases) {
        // The two-argument arg() replaces both markers in a single pass, so the "%1" it puts back
        // survives for the module type filled in below. Chained arg() calls would overwrite that
        // marker with the count.
        const QString text = QStringLiteral(R"({"mid":"M1","type":%1,"rc":%2,"ic":%2})").arg(QStringLiteral("%1"), QString::fromLatin1(c.count));
        const ModuleVM legacy = ModuleVM::from_config_state_v0(config(text.arg(2).toStdString().c_str()), state(R"({"mid":"M1"})"),
                                                               WSReconnectStatus::disconnected, std::nullopt, std::nullopt, std::nullopt);
        // A legacy module with no outputs has no list at all, so value_or() lets the zero cases be
        // compared by size.
        EXPECT_EQ(legacy.douts.value_or(QList<ModuleDOut>()).size(), c.built) << "legacy, " << c.count;
        EXPECT_EQ(legacy.dins.size(), c.built) << "legacy, " << c.count;
        const ModuleVM now = current(text.arg(20).toStdString().c_str(), R"({"mid":"M1"})");
        EXPECT_EQ(now.douts.value_or(QList<ModuleDOut>()).size(), c.built) << "current, " << c.count;
        EXPECT_EQ(now.dins.size(), c.built) << "current, " << c.count;
    }
}

// Both required fields are covered, one per builder: the legacy call lacks the id, the current one
// lacks the model. The state's own "mid" does not stand in for the configuration's missing one.
TEST(ModuleVMLegacy, ConfigurationWithoutIdOrModelCannotBecomeAViewModel) {
    EXPECT_THROW(ModuleVM::from_config_state_v0(config(R"({"type":2})"), state(R"({"mid":"M1"})"),
                                                WSReconnectStatus::disconnected, std::nullopt, std::nullopt, std::nullopt),
                 FormatError);
    EXPECT_THROW(current(R"({"mid":"M1"})", R"({"mid":"M1"})"), FormatError);
}

// Gives a current module stored lists shorter than its counts, with gaps in the ids, so that any
// mix-up of list position and id shows in the results.
TEST(ModuleVMCurrent, OutputsInputsSensorsGroupsAndScenesFromCollections) {
    const ModuleVM vm = current(
        R"({"mid":"M2","type":20,"rc":8,"ic":8})",
        R"({"mid":"M2","douts":5,"dou":1,"dins":8,"diu":8,
            "sensors":[{"i":5,"values":[1.234,80]},{"i":9,"values":[3]}]})",
        R"({"t":"douts","mid":"M2","items":[{"i":0,"n":"Pump","ss":3,"ul":1},{"i":1,"n":"Fan","hd":1},{"i":2}]})",
        R"({"t":"dins","mid":"M2","items":[{"i":0,"n":"Button","t":2},{"i":3,"ic":86}]})",
        collection<GroupM>(R"({"items":[{"i":1,"n":"Garden","items":[{"i":0,"t":1},{"i":5,"t":3,"i2":1}]},
                                         {"i":2,"n":"Doors","items":[{"i":2,"t":2}]}]})"),
        collection<SensorCM1>(R"({"items":[{"i":5,"n":"Tank","p":40,"values":[{"t":4,"n":"raw"},{"t":5},{"t":6}]},
                                            {"i":6,"n":"Air","values":[{"t":2}]},{"n":"no id"}]})"),
        collection<SceneM>(R"({"items":[{"i":1,"n":"Evening","e":1,"o":[{"i":0,"v":1}]}]})"));

    EXPECT_EQ(vm.schema, 1);
    EXPECT_EQ(vm.offline, true);  // no fresh cloud presence
    ASSERT_TRUE(vm.douts);
    // The configuration counts eight outputs, but three are stored and three are built: stored
    // items take precedence over the count.
    EXPECT_EQ(outputIds(*vm.douts), (QList<qint64>{0, 1, 2}));
    const ModuleDOut& pump = vm.douts->at(0);
    EXPECT_EQ(pump.name, "Pump");
    EXPECT_EQ(pump.state, 1);
    // "dou" is 1, so only output 0 is uncertain. Its state is still filled in from "douts" (5,
    // binary 101) and has to be read together with this flag.
    EXPECT_TRUE(pump.stateUnknown);
    EXPECT_EQ(pump.startupState, 3);
    EXPECT_EQ(pump.locked, 1);
    ASSERT_TRUE(pump.group);
    // A group entry with "t":1 refers to an output by its id, which ties output 0 to "Garden".
    EXPECT_EQ(pump.group->n, "Garden");
    // Output 2 shares its number with an input of "Doors": that does not make it a member.
    EXPECT_FALSE(vm.douts->at(2).group);
    EXPECT_EQ(vm.douts->at(2).state, 1);
    // Output 1 is stored with "hd":1 and drops out here, though it remains in douts.
    EXPECT_EQ(outputIds(vm.visible_douts()), (QList<qint64>{0, 2}));
    // Output 0 is in "Garden". Output 1 is in no group but hidden, and hidden outputs are left out
    // here as well.
    EXPECT_EQ(outputIds(vm.douts_ungrouped()), (QList<qint64>{2}));

    ASSERT_EQ(vm.dins.size(), 2);
    EXPECT_EQ(vm.dins[0].name, "Button");
    EXPECT_EQ(vm.dins[0].type, ISwitchType::MOMENTARY);
    EXPECT_EQ(vm.dins[0].icon, CIcon::input());
    EXPECT_FALSE(vm.dins[0].stateUnknown);
    EXPECT_EQ(vm.dins[1].id, 3);
    EXPECT_EQ(vm.dins[1].icon->id, 86);
    // Bits are picked by id, not by list position: "dins" is 8, binary 1000, which is input 3,
    // although it stands second in the list.
    EXPECT_EQ(vm.dins[1].state, 1);
    EXPECT_TRUE(vm.dins[1].stateUnknown);
    EXPECT_EQ(vm.getDinById(3)->id, 3);
    // The list has an entry at position 1, but none with id 1.
    EXPECT_FALSE(vm.getDinById(1));

    // Three configured values and two readings give two values; a sensor without readings none; the
    // stored sensor without an id is left out.
    ASSERT_TRUE(vm.sensors_v1);
    // The state also has a reading for sensor 9, which no stored sensor describes; it adds no
    // entry.
    ASSERT_EQ(vm.sensors_v1->size(), 2);
    const SensorVM1& tank = vm.sensors_v1->at(0);
    EXPECT_EQ(tank.name, "Tank");
    EXPECT_EQ(tank.p, 40);
    ASSERT_EQ(tank.values.size(), 2);
    // The reading is kept unrounded; rounding happens only in the display text.
    EXPECT_EQ(tank.values[0].v, 1.234);
    EXPECT_EQ(tank.values[0].n, "raw");
    EXPECT_EQ(tank.values[1].v, 80.0);
    EXPECT_TRUE(vm.sensors_v1->at(1).values.isEmpty());
    EXPECT_FALSE(vm.sensors_v1->at(1).state);

    const QList<SensorValueVM> values = vm.sensors_value_vms();
    // The sensors are flattened to one entry per value: two from "Tank" and none from "Air", which
    // has no readings.
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[1].index, 1);
    // The second value has no stored name of its own, so the sensor's name is shown.
    EXPECT_EQ(values[1].name, "Tank");
    // The arguments are the sensor id and the value's index within it. The value's type picks the
    // format: two decimals for metres, one for percent.
    EXPECT_EQ(vm.getSensorById(5, 0)->to_string_for_ui(), "1.23m");
    EXPECT_EQ(vm.getSensorById(5, 1)->to_string_for_ui(), "80.0%");
    EXPECT_FALSE(vm.getSensorById(6, 0));
    const QList<SensorValueVM> ungrouped = vm.sensors_ungrouped();
    // Grouping works per value, not per sensor: the "Garden" entry names sensor 5 with "i2":1, so
    // value 1 is grouped and value 0 is left over.
    ASSERT_EQ(ungrouped.size(), 1);
    EXPECT_EQ(ungrouped[0].index, 0);

    ASSERT_TRUE(vm.scenes);
    EXPECT_EQ(vm.scenes->at(0).n, "Evening");
    ASSERT_TRUE(vm.groups);
    EXPECT_EQ(vm.groups->size(), 2);
    // Lists that were not passed in stay absent rather than becoming empty.
    EXPECT_FALSE(vm.acs);
    EXPECT_FALSE(vm.scheds);
}

TEST(ModuleVMCurrent, WithoutStoredItemsOutputsAndInputsAreNumberedFromTheCounts) {
    const ModuleVM vm = current(R"({"mid":"M2","type":20,"rc":4,"ic":2})", R"({"mid":"M2"})");
    ASSERT_TRUE(vm.douts);
    EXPECT_EQ(outputIds(*vm.douts), (QList<qint64>{0, 1, 2, 3}));
    QStringList texts;
    for (const ModuleDOut& output : *vm.douts) texts.append(output.to_string_for_ui());
    EXPECT_EQ(texts, (QStringList{"1", "2", "3", "4"}));
    ASSERT_EQ(vm.dins.size(), 2);
    // A current input built from the count keeps an empty name, where a legacy one would be called
    // "Input 2".
    EXPECT_FALSE(vm.dins[1].name);
    EXPECT_EQ(vm.dins[1].icon, CIcon::input());
    // With no stored sensors a current module has an empty sensors_v1, while the legacy sensors
    // list is absent.
    EXPECT_TRUE(vm.sensors_v1->isEmpty());
    EXPECT_FALSE(vm.sensors);
}

TEST(ModuleVM, LocalAddressFromTheStateAddresses) {
    struct Case {
        const char* state;
        std::optional<QString> localIp, ip, eip;
    };
    const QString lan = QStringLiteral("10.0.0.7"), wifi = QStringLiteral("192.168.1.9");
    // localIp prefers "ip" and takes "eip" when "ip" is unset or when the 2048 bit of "s" is on.
    // With that bit but no "eip", the third row stays on "ip". If neither address is usable,
    // localIp keeps the raw "ip" text, even "(IP unset)" or an empty string, while ip and eip
    // become absent.
    const Case cases[] = {
        {R"({"mid":"M","ip":"192.168.1.9","eip":"10.0.0.7"})", wifi, wifi, lan},
        {R"({"mid":"M","ip":"192.168.1.9","eip":"10.0.0.7","s":2048})", lan, wifi, lan},  // on its wired port
        {R"({"mid":"M","ip":"192.168.1.9","s":2048})", wifi, wifi, std::nullopt},
        {R"j({"mid":"M","ip":"(IP unset)","eip":"10.0.0.7"})j", lan, std::nullopt, lan},
        {R"j({"mid":"M","ip":"(IP unset)","eip":""})j", QStringLiteral("(IP unset)"), std::nullopt, std::nullopt},
        {R"({"mid":"M","ip":""})", QString(""), std::nullopt, std::nullopt},
        {R"({"mid":"M"})", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const ModuleVM vm = current(R"({"mid":"M","type":20})", c.state);
        EXPECT_EQ(vm.localIp, c.localIp) << c.state;
        EXPECT_EQ(vm.ip, c.ip) << c.state;
        EXPECT_EQ(vm.eip, c.eip) << c.state;
        // A filled localIp is therefore no proof of an address; hasLocalIp() also rejects the
        // empty text and the placeholder.
        EXPECT_EQ(vm.hasLocalIp(), c.localIp && !c.localIp->isEmpty() && *c.localIp != "(IP unset)") << c.state;
    }
}

TEST(ModuleVM, CloudPresenceFromTheStoredStatus) {
    // Age decides whether a status is believed, so time is held by a fake clock. It is declared
    // before the ScopedClock that is given it, and so is destroyed after it.
    FakeClock clock;
    ScopedClock scoped(clock);
    const Instant now = clock.now();
    const QString at = (now - std::chrono::seconds(10)).toIsoUtc();
    const QString old = (now - std::chrono::seconds(600)).toIsoUtc();
    const auto status = [](const QString& text) { return BStatM::fromMap(parseJson(text.toUtf8())); };
    struct Case {
        QString status;
        CloudPresence presence;
        std::optional<Instant> observedAt;
        bool received;
    };
    // The same two moments as the texts above. They are compared exactly with the parsed times, so
    // the text form must not lose any of the clock's precision.
    const Instant recent = now - std::chrono::seconds(10);
    const Instant stale = now - std::chrono::seconds(600);
    // A rejected status loses its times too: the first row carries a receipt time, yet none is
    // returned. In the row with "lastOnline" ten seconds old and "uat" ten minutes old,
    // "lastOnline" supplies the observed time, which makes the status recent enough without a
    // receipt time.
    const Case cases[] = {
        {QStringLiteral(R"({"mid":"M","online":true,"stale":true,"observedAt":"%1","_backendReceivedAt":"%1"})").arg(at),
         CloudPresence::unknown, std::nullopt, false},
        // No receipt time and too old to use.
        {QStringLiteral(R"({"mid":"M","online":true,"uat":"%1"})").arg(old), CloudPresence::unknown, std::nullopt, false},
        // A receipt time: believed as stored, observed at "uat" for lack of "observedAt".
        {QStringLiteral(R"({"mid":"M","online":false,"uat":"%1","cat":"%2","_backendReceivedAt":"%2"})").arg(old, at),
         CloudPresence::disconnected, stale, true},
        {QStringLiteral(R"({"mid":"M","online":true,"lastOnline":"%1","uat":"%2"})").arg(at, old), CloudPresence::connected,
         recent, false},
        // Stale matters only with online; an offline status observed at "cat" is believed.
        {QStringLiteral(R"({"mid":"M","online":false,"stale":true,"cat":"%1"})").arg(at), CloudPresence::disconnected,
         recent, false},
        // Without "online" the status says nothing usable.
        {QStringLiteral(R"({"mid":"M","stale":true,"cat":"%1"})").arg(at), CloudPresence::unknown, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const ModuleVM::ResolvedPresence resolved = ModuleVM::resolveCloudPresence(status(c.status));
        EXPECT_EQ(resolved.presence, c.presence) << c.status.toStdString();
        EXPECT_EQ(resolved.observedAt, c.observedAt) << c.status.toStdString();
        EXPECT_EQ(resolved.receivedAt.has_value(), c.received) << c.status.toStdString();
    }
    EXPECT_EQ(ModuleVM::resolveCloudPresence(std::nullopt).presence, CloudPresence::unknown);

    // A current module is offline unless the cloud sees it, whatever its local link.
    const QString online = QStringLiteral(R"({"mid":"M","online":true,"observedAt":"%1"})").arg(at);
    // The state says offline, but a recent online status from the cloud overrides it.
    EXPECT_EQ(current(R"({"mid":"M","type":20})", R"({"mid":"M","offline":true})", R"({"items":[]})",
                      R"({"items":[]})", std::nullopt, std::nullopt, std::nullopt, status(online))
                  .offline,
              false);
    // The opposite case: the state says not offline and the local link is connected, but without a
    // cloud status the module still counts as offline.
    const ModuleVM unknown = ModuleVM::from_config_state_v1(
        config(R"({"mid":"M","type":20})"), state(R"({"mid":"M","offline":false})"), WSReconnectStatus::connected,
        std::nullopt, std::nullopt, Collection<DinM1>(), Collection<DoutM1>(), std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt);
    EXPECT_EQ(unknown.offline, true);
}

TEST(ModuleVM, ValueTexts) {
    struct Case {
        std::optional<double> value;
        std::optional<SensorType_t> type;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Missing, NaN and infinite values all become a dash. Raw water level has two decimals and the
    // rest one, so 21.46 gives "21.5°". Large values are written out without an exponent, and a
    // type without a unit, or no type, gives the bare number.
    const Case cases[] = {
        {std::nullopt, SensorType_t::Temperature, "—"},
        {nan, SensorType_t::Temperature, "—"},
        {inf, SensorType_t::WaterLevel_raw, "—"},
        {1.234, SensorType_t::WaterLevel_raw, "1.23m"},
        {3, SensorType_t::FlowRate, "3.0 L/min"},
        {21.46, SensorType_t::Temperature, "21.5°"},
        {55, SensorType_t::TemperatureHumidity, "55.0°C/%"},
        {1234567.5, SensorType_t::FlowVolume, "1234567.5 L"},
        {12, SensorType_t::FlowMeter, "12.0 L"},
        {40, SensorType_t::WaterLevel_liter, "40.0L"},
        {1, SensorType_t::Test, "1.0test"},
        {7, SensorType_t::WaterLevel_power, "7.0"},
        {7, std::nullopt, "7.0"},
    };
    for (const Case& c : cases) {
        SensorValueVM value;
        value.type = c.type;
        // format() takes the value as an argument, so only the type has to be set. The expected
        // text is decoded as UTF-8 because of the dash and the degree sign.
        EXPECT_EQ(value.format(c.value), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(ModuleVM, EqualityComparesWhatScreensShow) {
    const char* configText = R"({"mid":"M1","type":2,"pn":"A","rc":2,"ic":2,"inputs":[{"n":"Door"}]})";
    const auto build = [](const char* configText, const char* stateText) {
        return ModuleVM::from_config_state_v0(config(configText), state(stateText), WSReconnectStatus::disconnected,
                                              std::nullopt, std::nullopt, std::nullopt);
    };
    const ModuleVM a = build(configText, R"({"mid":"M1","douts":1,"rssi":-40})");
    // Built again from the same records: equal, with the same hash.
    const ModuleVM b = build(configText, R"({"mid":"M1","douts":1,"rssi":-40})");
    EXPECT_EQ(a, b);
    // Equal view models must hash alike, or hashed containers would treat them as different keys.
    // A field left out of equality must therefore stay out of the hash too.
    EXPECT_EQ(qHash(a), qHash(b));
    // The part number and the signal take no part; an output's state does.
    EXPECT_EQ(a, build(R"({"mid":"M1","type":2,"pn":"B","rc":2,"ic":2,"inputs":[{"n":"Door"}]})",
                       R"({"mid":"M1","douts":1,"rssi":-80})"));
    // "douts" going from 1 to 2 turns output 0 off and output 1 on, while the counts and names
    // stay the same.
    EXPECT_NE(a, build(configText, R"({"mid":"M1","douts":2})"));
    // The state's "s" word takes part in equality, even when the outputs are unchanged.
    EXPECT_NE(a, build(configText, R"({"mid":"M1","douts":1,"s":1})"));

    // The remote-enabled bit is the one change made in place.
    ModuleVM changed = a;
    // Called without arguments, set() turns on the remote-enabled bit. It acts on a copy, so a
    // keeps its old status for the comparison.
    changed.status.set();
    EXPECT_TRUE(changed.status.has(StatusFlags::REMOTE_ENABLED));
    EXPECT_NE(changed, a);
    changed.status.clear();
    // The state had no "s", so the word began at zero, and clearing the one bit that was set
    // brings it back there.
    EXPECT_EQ(changed.status._word, 0);
    EXPECT_EQ(ModuleDOut().toString(), "sw[0]=0)");
    EXPECT_TRUE(a.toString().startsWith("ModuleSchema(mid: M1"));
}

}  // namespace detail_module_vm_test
