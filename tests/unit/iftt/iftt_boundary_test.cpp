// Rule descriptions over boundary numbers: indexes and output numbers at the ends of the 64-bit range
// and thresholds of ±1e300 give texts, never an overflow; a seeded random run puts boundary numbers
// into every numeric field of each kind of condition and action and describes what the readers take.

#include "iftt/ift_texts.h"
#include "l10n/app_localizations.h"
#include "models/http_device_command.h"
#include "services/home_modules.h"

#include "boundary_numbers.h"
#include "random_run.h"

#include <gtest/gtest.h>

namespace detail_iftt_boundary_test {

// Turns rule records holding extreme numbers into texts and checks that the result is a fixed
// sentence, an empty text or a FormatError. One test compares a table of exact sentences, the
// other feeds random numbers into valid templates. Both take the same path: JSON is parsed,
// fromMap builds a condition or an action, and IftTexts describes it against this module. The
// module has one unnamed output and no schedules or scenes, so most indexes miss and fall back to
// a numbered name.
ModuleVM plainModule() {
    ModuleVM m;
    m.mid = QStringLiteral("B1");
    m.schema = 1;
    m.douts = QList<ModuleDOut>{ModuleDOut()};
    m.scheds = QList<ScheduleM>();
    m.scenes = QList<SceneM>();
    return m;
}

class IftBoundaryTest : public testing::Test {
protected:
    void SetUp() override { installAppLanguage(QStringLiteral("en")); }
    // HomeModules is reached statically, so its list outlives a test and is emptied here.
    void TearDown() override { HomeModules::setModules({}); }
};

// Indexes are shown one higher, so 9223372036854775807 reads as 9223372036854775808, which no
// longer fits a signed 64-bit integer. The largest end time is 2562047788015215 hours with 1807
// seconds over, hence ":30". A "dw" of -1 has every bit set and lists the seven days by name.
TEST_F(IftBoundaryTest, TextsOfBoundaryIndexesAndThresholds) {
    const struct {
        const char* map;
        bool condition;
        const char* text;
    } cases[] = {
        {R"({"t":1,"i":9223372036854775807,"v":1})", true, "Input 9223372036854775808 was on "},
        {R"({"t":2,"i":-9223372036854775808,"v":0})", true, "Output -9223372036854775807 was off "},
        {R"({"t":20,"v":1e300,"c":1})", true, "Temperature is more than 1e+300"},
        {R"({"t":21,"v":-1e300})", true, "Humidity is less than -1e+300"},
        {R"({"t":70,"v":1e300})", true, "Security mode is ?"},
        {R"({"t":71,"v":-1e300})", true, "Security runtime is ?"},
        {R"({"t":70,"v":9.3e18})", true, "Security mode is ?"},
        {R"({"t":70,"v":2147483648})", true, "Security mode is 2147483648"},
        {R"({"t":50,"st":-9223372036854775808,"et":9223372036854775807,"dw":-1})", true,
         "Time is between -2562047788015215:29 and 2562047788015215:30 on Sat, Sun, Mon, Tue, Wed, Thu, Fri"},
        {R"({"t":1,"i":9223372036854775807})", false, "Turn output Output 9223372036854775808 On"},
        {R"({"t":10,"i":9223372036854775807})", false, "Run schedule Schedule 9223372036854775808"},
        {R"({"t":11,"i":9223372036854775807})", false, "Run scenario Scenario 9223372036854775808"},
        {R"({"t":11,"i":-1})", false, "Run scenario Scenario 0"},
        {R"({"t":1,"i":0,"dur":9223372036854775807,"del":-9223372036854775808})", false,
         "Turn output 1 On for 9223372036854775807 seconds after -9223372036854775808 seconds delay"},
    };
    const ModuleVM module = plainModule();
    for (const auto& c : cases) {
        const Json map = parseJson(c.map);
        // The same map keys mean different things in a condition and in an action, so the flag
        // picks the reader as well as the text function.
        const QString text = c.condition ? IftTexts::condition(IfBase::fromMap(map), module) : IftTexts::action(ThenBase::fromMap(map), module);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.map;
    }
    // Ordinary numbers read as before.
    EXPECT_EQ(IftTexts::action(ThenBase::fromMap(parseJson(R"({"t":10,"i":2})")), module), QStringLiteral("Run schedule Schedule 3"));
    EXPECT_EQ(IftTexts::condition(IfBase::fromMap(parseJson(R"({"t":70,"v":3.5})")), module), QStringLiteral("Security mode is Night"));
}

// Every numeric field of every kind of condition and action, in turn given boundary numbers.
TEST_F(IftBoundaryTest, RandomBoundaryNumbersGiveTextsOrRefusals) {
    // Each template is a complete record, so a field left alone keeps an ordinary value beside the
    // boundary ones.
    const char* conditions[] = {
        R"({"t":1,"i":0,"v":1,"to":5})", R"({"t":2,"i":0,"v":0})", R"({"t":20,"v":21.5,"c":1,"hy":0.5})", R"({"t":21,"v":40})",
        R"({"t":22,"v":3})", R"({"t":30,"i":2,"i2":0,"v":2.5,"c":1})", R"({"t":40,"v":1})", R"({"t":50,"st":60,"et":120,"dw":3,"inv":1})",
        R"({"t":60,"rid":5,"code":7})", R"({"t":61,"irh":7,"irid":2})", R"({"t":70,"v":2})", R"({"t":71,"v":7})",
    };
    // HTTP actions are not among these templates; their device call is built separately in each
    // round.
    const char* actions[] = {
        R"({"t":1,"i":3,"s":2,"dur":60,"del":5})", R"({"t":4,"ph":"1","dur":3})", R"({"t":10,"i":1})", R"({"t":11,"i":2})",
        R"({"t":12,"s":2})", R"({"t":13,"irid":4,"rep":3})", R"({"t":14,"rid":8})", R"({"t":20,"del":4})",
    };
    const RandomRun run = randomRun("iftt-texts", 7302, 3000);
    std::mt19937 random(run.seed);
    ModuleVM module = plainModule();
    // Sensor 2 with one value matches "i":2, "i2":0 in the sensor template, so that lookup can
    // succeed when those fields are left alone.
    SensorVM1 sensor;
    sensor.id = 2;
    sensor.values = {SensorValue()};
    module.sensors_v1 = QList<SensorVM1>{sensor};
    int described = 0;
    for (int round = 0; round < run.rounds; ++round) {
        // Even rounds take a condition, odd rounds an action.
        const bool condition = round % 2 == 0;
        Json map = parseJson(condition ? conditions[random() % std::size(conditions)] : actions[random() % std::size(actions)]);
        // "t" is kept so that the record stays of its kind, and "ph" because it holds text. Every
        // other field is replaced with a chance of one in two.
        for (auto it = map.begin(); it != map.end(); ++it)
            if (it.key() != "t" && it.key() != "ph" && random() % 2 == 0) it.value() = boundaryNumber(random);
        // FormatError is an accepted refusal; an exception of another type escapes and fails the
        // test.
        try {
            const QString text = condition ? IftTexts::condition(IfBase::fromMap(map), module) : IftTexts::action(ThenBase::fromMap(map), module);
            if (!text.isEmpty()) ++described;
        } catch (const FormatError&) {
        }
        // The device call inside an HTTP action, with the same numbers.
        const Json params = Json::object({{"id", boundaryNumber(random)}, {"state", boundaryNumber(random)}, {"dur", boundaryNumber(random)}});
        const Json call = Json::object({{"method", random() % 2 ? "sw.set" : "scene.run"}, {"params", params}});
        // A call that is not recognised is skipped. For the others the wording is not compared:
        // describing them only has to finish.
        if (const auto command = HttpDeviceCommand::tryParse(ThenHttp{QStringLiteral("http://ivra-b1.local/api/rpc"), QString::fromUtf8(printJson(call))}))
            HttpDeviceCommand::describe(*command, {module});
    }
    // Keeps the run from passing when nearly everything is refused: with 3000 rounds, more than
    // 300 must give a text.
    EXPECT_GT(described, run.rounds / 10);
}

}  // namespace detail_iftt_boundary_test
