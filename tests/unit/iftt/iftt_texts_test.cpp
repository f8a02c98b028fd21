// The one-line texts of rule conditions and actions over the module's names, their German word
// order, the action chooser's options by firmware and capabilities, and the cloud SMS number check.

#include "iftt/ift_texts.h"
#include "iftt/thens_views/iftt_then_message_v.h"
#include "iftt/thens_views/iftt_then_select_type_v.h"
#include "l10n/app_localizations.h"
#include "services/home_modules.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace detail_iftt_texts_test {

// Checks the sentences shown for rules, the list of actions offered for a module and the phone
// number check for cloud SMS. Most cases are tables of a JSON record and its exact text, taken
// through fromMap and IftTexts with this sample module supplying the names. The language installed
// at the time decides words, order and digits, and HTTP actions also look up other modules in
// HomeModules. Both are shared state, which the fixture resets after each test.
ModuleVM garden() {
    ModuleVM m;
    m.mid = QStringLiteral("G1");
    m.name = QStringLiteral("Garden");
    m.schema = 1;
    ModuleDOut pump;
    pump.id = 0;
    pump.name = QStringLiteral("Pump");
    ModuleDOut plain;
    // Left unnamed, and with a gap in the ids before it: "i":2 finds this second output by id and
    // shows it as 3. An index with no output, such as 6, reads "Output 7" instead.
    plain.id = 2;
    m.douts = QList<ModuleDOut>{pump, plain};
    SensorVM1 sensor;
    // The only sensor in the list has id 2, so a rule's "i" has to be matched with the id and not
    // the position.
    sensor.id = 2;
    sensor.name = QStringLiteral("Greenhouse");
    SensorValue value;
    value.t = SensorType_t(SensorType_t::Temperature);
    sensor.values = {value};
    m.sensors_v1 = QList<SensorVM1>{sensor};
    // A rule can reach this code by "rid" 5 or by its raw code 111; both read "Gate".
    RFCodeM gate;
    gate.rid = 5;
    gate.c = 111;
    gate.n = QStringLiteral("Gate");
    m.rfcodes = QList<RFCodeM>{gate};
    // A raw code is also looked up among these sensors, so 222 reads "Door" although no RF code
    // has it.
    SSSensor door;
    door.c = 222;
    door.name = QStringLiteral("Door");
    m.sssensors = QList<SSSensor>{door};
    SceneM night;
    // First in the list but with index 1, so "i":1 names it and "i":4 falls back to "Scenario 5".
    night.i = 1;
    night.n = QStringLiteral("Night");
    m.scenes = QList<SceneM>{night};
    // Empty, so a schedule is named by its number: "i":2 gives "Schedule 3".
    m.scheds = QList<ScheduleM>();
    return m;
}

// Builds a new garden() for each call, so no case can affect the next. An exception from fromMap
// would go straight to the test.
QString cond(const char* map) { return IftTexts::condition(IfBase::fromMap(parseJson(map)), garden()); }
QString act(const char* map) { return IftTexts::action(ThenBase::fromMap(parseJson(map)), garden()); }

class IftTextsTest : public testing::Test {
protected:
    void SetUp() override { installAppLanguage(QStringLiteral("en")); }
    // Runs even when an ASSERT ends a test early, so German or Persian does not leak into later
    // tests.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        HomeModules::setModules({});
    }
};

TEST_F(IftTextsTest, ConditionsNameWhatTheModuleHolds) {
    // A missing "v" reads as off and a missing "c" as less than. "to" puts its prefix before
    // whatever follows, even an empty text for an unknown sensor. In "dw" bit 0 is Saturday and
    // bit 6 Friday: 3 is Sat, Sun and 64 is Fri. Exactly 127 is Everyday, while 255 lists the
    // seven days. Times are seconds from midnight, so 63000 is 17:30.
    const struct {
        const char* map;
        const char* text;
    } cases[] = {
        {R"({"t":1,"i":0,"v":1.0,"to":30})", "For more than 30 seconds Input 1 was on "},
        {R"({"t":2,"i":0})", "Output Pump was off "},
        {R"({"t":2,"i":2,"v":1})", "Output 3 was on "},
        {R"({"t":1,"v":1})", "Invalid type"},
        {R"({"t":1,"v":1,"to":5})", "For more than 5 seconds Invalid type"},
        {R"({"t":20,"v":25})", "Temperature is less than 25.0"},
        {R"({"t":21,"v":40.5,"c":1})", "Humidity is more than 40.5"},
        {R"({"t":30,"i":2,"i2":0,"v":21.5,"c":1})", "Greenhouse Temperature is at least 21.5°"},
        {R"({"t":30,"i":9,"i2":0,"v":21.5})", ""},
        {R"({"t":30,"i":9,"i2":0,"v":21.5,"to":10})", "For more than 10 seconds "},
        {R"({"t":40,"v":0})", "Internet is not connected"},
        {R"({"t":40,"v":1})", "Internet is connected"},
        {R"({"t":50,"st":28800,"et":63000,"dw":3})", "Time is between 08:00 and 17:30 on Sat, Sun"},
        {R"({"t":50,"st":28800,"et":63000,"dw":127})", "Time is between 08:00 and 17:30 on Everyday"},
        {R"({"t":50,"st":28800,"et":63000,"dw":0})", "Time is between 08:00 and 17:30 on "},
        {R"({"t":50,"st":30600,"et":63000,"dw":255})", "Time is between 08:30 and 17:30 on Sat, Sun, Mon, Tue, Wed, Thu, Fri"},
        {R"({"t":50,"st":0,"et":3600,"dw":64,"inv":1})", "Time is NOT between 00:00 and 01:00 on Fri"},
        {R"({"t":60,"rid":7})", "RF RF trigger triggered"},
        {R"({"t":60,"rid":5})", "RF Gate triggered"},
        {R"({"t":60,"code":111})", "RF Gate triggered"},
        {R"({"t":60,"code":222})", "RF Door triggered"},
        {R"({"t":60,"code":5592405})", "RF remote code 5592405 received"},
        {R"({"t":61,"irid":3,"irh":9})", "IR remote code #3 received"},
        {R"({"t":61,"irh":77})", "IR remote hash 77 received"},
        {R"({"t":70,"i":0,"v":9.0})", "Security mode is 9"},
        {R"({"t":70,"i":0,"v":3.5})", "Security mode is Night"},
        {R"({"t":70,"i":0})", "Security mode is ?"},
        {R"({"t":71,"i":0,"v":7})", "Security runtime is Alarm"},
    };
    // The comparison is exact, so the trailing space in texts such as "Input 1 was on " matters. A
    // failure prints the record it came from.
    for (const auto& c : cases) EXPECT_EQ(cond(c.map), QString::fromUtf8(c.text)) << c.map;
}

TEST_F(IftTextsTest, ActionsNameWhatTheModuleHolds) {
    // A copy of the garden, so its output 0 is also called Pump. Only the id and name differ,
    // which lets the HTTP case show which module was found.
    ModuleVM other = garden();
    other.mid = QStringLiteral("Shed7");
    other.name = QStringLiteral("Shed");
    // act() passes only the garden, so the Shed can be found through this list alone. The host
    // ivra-shed7.local matches the id "Shed7" despite the capital.
    HomeModules::setModules({other});
    // A missing "s" means on, 0 off and 2 toggle. A "dur" of 0 is still written as "for 0
    // seconds", while a missing one adds nothing. Phone numbers are trimmed, and a missing one
    // shows as "-". An HTTP action with a body reads POST and without one GET, unless the body is
    // a device call to a known module, which is described by its effect.
    const struct {
        const char* map;
        const char* text;
    } cases[] = {
        {R"({"t":1,"i":2,"s":0,"dur":0})", "Turn output 3 Off for 0 seconds"},
        {R"({"t":1,"i":0})", "Turn output Pump On"},
        {R"({"t":1,"i":0,"s":2,"del":5})", "Toggle output Pump after 5 seconds delay"},
        {R"({"t":1,"i":6,"s":1,"dur":60,"del":2})", "Turn output Output 7 On for 60 seconds after 2 seconds delay"},
        {R"({"t":1})", "Turn output Output On"},
        {R"({"t":2,"dyn":1})", "Auto message"},
        {R"({"t":2,"message":"hi"})", "Send notification"},
        {R"({"t":3,"ph":" 0912 ","dyn":1})", "Send SMS to 0912 (Auto message)"},
        {R"({"t":3,"message":"x"})", "Send SMS to -"},
        {R"({"t":5,"ph":"+49 1"})", "Cloud SMS: +49 1 (Auto message)"},
        {R"({"t":4,"ph":"0912","dur":0})", "Call 0912 (Keep connected)"},
        {R"({"t":4,"ph":"0912","dur":20})", "Call 0912 (Missed call alert)"},
        {R"({"t":10,"i":2})", "Run schedule Schedule 3"},
        {R"({"t":10})", "Run schedule Schedule ?"},
        {R"({"t":11,"i":1})", "Run scenario Night"},
        {R"({"t":11,"i":4})", "Run scenario Scenario 5"},
        {R"({"t":12,"s":4})", "Security: Night"},
        {R"({"t":12,"s":9})", "Security: ?"},
        {R"({"t":13,"irid":4,"rep":3})", "Send IR code #4 ×3"},
        {R"({"t":13,"irid":4})", "Send IR code #4"},
        {R"({"t":14,"rid":5})", "Send RF code Gate"},
        {R"({"t":14,"rid":8})", "Send RF code #8"},
        {R"({"t":14})", "Send RF code #?"},
        {R"({"t":15,"url":"x"})", "HTTP GET x"},
        {R"({"t":15,"url":"http://10.0.0.9/hook","bd":"{}"})", "HTTP POST 10.0.0.9"},
        {R"({"t":15,"url":"http://ivra-shed7.local/api/rpc","bd":"{\"method\":\"sw.set\",\"params\":{\"id\":0,\"state\":1,\"dur\":30}}"})",
         "Turn on Pump on Shed for 30 s"},
        {R"({"t":20,"del":10})", "Wait for 10 seconds"},
    };
    for (const auto& c : cases) EXPECT_EQ(act(c.map), QString::fromUtf8(c.text)) << c.map;
    // An IR code's own name is shown as stored.
    EXPECT_EQ(IftTexts::action(ThenBase(ThenIRSend(4, QStringLiteral(" TV on "), 2)), garden()), QStringLiteral("Send IR code  TV on  ×2"));
}

TEST_F(IftTextsTest, GermanPutsTheDaysBeforeTheTimes) {
    installAppLanguage(QStringLiteral("de"));
    // The same record reads "between 08:00 and 17:30 on Sat, Sun" in English, so the order below
    // comes from the German sentence and not from the data.
    const QString range = cond(R"({"t":50,"st":28800,"et":63000,"dw":3})");
    EXPECT_LT(range.indexOf(QStringLiteral("Sa, So")), range.indexOf(QStringLiteral("08:00"))) << range.toStdString();
    EXPECT_LT(range.indexOf(QStringLiteral("08:00")), range.indexOf(QStringLiteral("17:30")));
    // The German wording is left open here; the text only has to differ from the English one.
    EXPECT_NE(act(R"({"t":1,"i":2,"s":0,"dur":0})"), QStringLiteral("Turn output 3 Off for 0 seconds"));
    installAppLanguage(QStringLiteral("fa"));
    const QString persian = cond(R"({"t":50,"st":28800,"et":63000,"dw":3})");
    // The times in Persian digits, as the rest of the sentence's numbers.
    ASSERT_GE(persian.indexOf(QStringLiteral("۰۸:۰۰")), 0) << persian.toStdString();
    // The assertion above has already found the opening time, so a -1 from indexOf cannot pass for
    // an early position.
    EXPECT_LT(persian.indexOf(QStringLiteral("۰۸:۰۰")), persian.indexOf(QStringLiteral("۱۷:۳۰")));
}

// An output's number, a duration and a delay are written in the language's digits.
TEST_F(IftTextsTest, NumbersInAnActionTakeTheLanguagesDigits) {
    // The numbers are those shown, not those stored: "i":2 appears as 3, beside a duration of 30
    // and a delay of 5.
    const struct {
        const char* language;
        const char* three;
        const char* thirty;
        const char* five;
    } cases[] = {{"en", "3", "30", "5"}, {"de", "3", "30", "5"}, {"fa", "۳", "۳۰", "۵"}, {"ar", "٣", "٣٠", "٥"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        installAppLanguage(QString::fromLatin1(c.language));
        const QString text = act(R"({"t":1,"i":2,"s":0,"dur":30,"del":5})");
        for (const char* number : {c.three, c.thirty, c.five}) EXPECT_TRUE(text.contains(QString::fromUtf8(number))) << text.toStdString();
        // Where the language has its own digits, a single 0-9 left anywhere in the sentence means
        // that some number was not converted.
        if (QString::fromUtf8(c.three) != QLatin1String("3")) {
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9]")))) << text.toStdString();
        }
    }
}

// Flattens each option to one string, so that a single list comparison covers order, title and
// whether it can be chosen. A disabled option carries its subtitle, which gives the reason.
QStringList optionTitles(const ModuleVM& module) {
    QStringList titles;
    for (const auto& option : IFTT_thenSelectTypeV::options(module))
        titles.append(option.title + (option.enabled ? QString() : QStringLiteral(" (greyed: ") + option.subtitle + QLatin1Char(')')));
    return titles;
}

TEST_F(IftTextsTest, ChooserOffersWhatTheModuleCanRun) {
    struct Case {
        const char* name;
        std::function<void(ModuleVM&)> shape;
        QStringList titles;
    };
    // The cases sit on both sides of each firmware limit. The part before "+" outranks the build
    // number: 4.97+999 lacks the Cloud SMS that 4.98+192 has. Its parts compare as numbers, so
    // 4.105 is later than 4.98. Without a version, the options tied to a firmware limit are left
    // out.
    const QList<Case> cases = {
        {"no firmware, no outputs", [](ModuleVM& m) { m.douts.reset(); },
         {"Run schedule", "Run scenario", "Send notification"}},
        {"no firmware, hidden outputs only, IR transmit",
         [](ModuleVM& m) {
             // A hidden output still counts: "Change output status" is offered although no visible
             // output exists.
             ModuleDOut hidden;
             hidden.hidden = 1;
             m.douts = QList<ModuleDOut>{hidden};
             m.config_flags = ConfigFlags(4096);
         },
         {"Change output status", "Run schedule", "Run scenario", "Send IR code", "Send notification"}},
        {"4.98+192 with remote transport 1",
         [](ModuleVM& m) {
             m.v = QStringLiteral("4.98+192");
             // Transport 1 keeps Cloud SMS in the list but greyed with its reason; transport 2
             // enables it.
             m.remote_transport = 1;
             // An empty list works like the reset one in other cases: with no output, "Change
             // output status" is left out.
             m.douts = QList<ModuleDOut>();
         },
         {"Delay", "Run schedule", "Run scenario", "Send notification",
          "Cloud SMS (greyed: Requires WebSocket as the configured remote transport.)"}},
        {"4.98+192 with remote transport 2",
         [](ModuleVM& m) {
             m.v = QStringLiteral("4.98+192");
             m.remote_transport = 2;
             m.douts = QList<ModuleDOut>();
         },
         {"Delay", "Run schedule", "Run scenario", "Send notification", "Cloud SMS"}},
        {"4.97+999", [](ModuleVM& m) { m.v = QStringLiteral("4.97+999"); m.remote_transport = 2; m.douts.reset(); },
         {"Delay", "Run schedule", "Run scenario", "Send notification"}},
        {"SIM at 4.12+108", [](ModuleVM& m) { m.v = QStringLiteral("4.12+108"); m.config_flags = ConfigFlags(1); m.douts.reset(); },
         {"Run schedule", "Run scenario", "Send notification"}},
        {"SIM at 4.12+109", [](ModuleVM& m) { m.v = QStringLiteral("4.12+109"); m.config_flags = ConfigFlags(1); m.douts.reset(); },
         {"Run schedule", "Run scenario", "Send notification", "Send SMS", "Make a call"}},
        {"security below 4.35+119", [](ModuleVM& m) { m.v = QStringLiteral("4.34+200"); m.config_flags = ConfigFlags(32); m.douts.reset(); },
         {"Run schedule", "Run scenario", "Send notification"}},
        {"security at 4.35+119", [](ModuleVM& m) { m.v = QStringLiteral("4.35+119"); m.config_flags = ConfigFlags(32); m.douts.reset(); },
         {"Command to security system", "Run schedule", "Run scenario", "Send notification"}},
        {"RF send at 4.105+457", [](ModuleVM& m) { m.v = QStringLiteral("4.105+457"); m.config_flags = ConfigFlags(0x100000); m.douts.reset(); },
         {"Delay", "Run schedule", "Run scenario", "Send RF code", "Send notification", "Cloud SMS (greyed: Requires WebSocket as the configured remote transport.)"}},
    };
    for (const Case& c : cases) {
        ModuleVM m;
        m.mid = QStringLiteral("M");
        m.schema = 1;
        m.douts = QList<ModuleDOut>{ModuleDOut{}};
        // Must come after the defaults above, because shape overwrites them; each case replaces or
        // clears the default output.
        c.shape(m);
        EXPECT_EQ(optionTitles(m), c.titles) << c.name;
    }
    // No option makes an HTTP action, and the blank records are those the editors expect.
    ModuleVM all;
    // Firmware, transport and flags together switch on every option the cases above show, so the
    // list below is the longest of them.
    all.v = QStringLiteral("4.105+600");
    all.remote_transport = 2;
    all.config_flags = ConfigFlags(1 | 32 | 4096 | 0x100000);
    all.douts = QList<ModuleDOut>{ModuleDOut{}};
    QList<int> types;
    for (const auto& option : IFTT_thenSelectTypeV::options(all)) types.append(option.action.getType().code);
    // The type codes in the order shown, which is not numeric: cloud SMS (5) stands before SMS (3)
    // and call (4). Code 15, the HTTP action, is absent.
    EXPECT_EQ(types, (QList<int>{1, 12, 20, 10, 11, 13, 14, 2, 5, 3, 4}));
    // The blank call has a null number and a duration of 0, which the action text reads as "Keep
    // connected".
    EXPECT_EQ(IFTT_thenSelectTypeV::options(all).last().action.toMap(), parseJson(R"({"t":4,"ph":null,"dur":0})"));
}

TEST_F(IftTextsTest, CloudSmsNumbers) {
    // Spaces, brackets and dashes are dropped before the check, so "(0912) 345-6789" becomes
    // 09123456789. What remains must be 11 digits starting with 09, or a leading "+" and 2 to 15
    // digits of which the first is not 0. A letter, or a "+" further in, makes the number invalid.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"+1 555 123 4567", true},
        {"(0912) 345-6789", true},
        {"09123456789", true},
        {"0912345678", false},     // 10 digits
        {"091234567890", false},   // 12 digits
        {"08123456789", false},
        {"+0123456", false},
        {"+1", false},
        {"+12", true},
        {"+123456789012345", true},
        {"+1234567890123456", false},  // 16 digits
        {"1+23456", false},
        {"+49 (0) 30-1234", true},
        {"+49x301234", false},
        {"", false},
        {" + ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidIfttCloudSmsPhone(QString::fromUtf8(c.text)), c.valid) << c.text;
}

}  // namespace detail_iftt_texts_test
