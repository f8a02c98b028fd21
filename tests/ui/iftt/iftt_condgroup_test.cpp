// The condition-group editor: what Save makes of every kind of condition (its problems in order, the
// conditions the editor has no row for kept), the time-range summary, and the sections on widget
// state: which cards a module gets, labels, pills, switches, the sensor comparison and margin, the
// time buttons, the security badge and the keyboard.

#include "dialogs/d_hour_minute.h"
#include "iftt/ift_cond_group.h"
#include "iftt/ift_if_parts.h"
#include "iftt/ift_if_v.h"
#include "iftt/ift_page_link.h"
#include "iftt/ift_routes.h"
#include "kept_notices.h"
#include "l10n/app_localizations.h"
#include "page_host.h"
#include "print_qstring.h"
#include "utils/app_notice.h"
#include "wait_until.h"
#include "wids/app_button.h"
#include "theme/app_theme.h"
#include "wids/w_toggle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <nlohmann/json.hpp>

namespace detail_iftt_condgroup_test {

using namespace std::chrono_literals;
using Section = IFT_ifV::Section;

// Checks the condition-group editor at two levels. The first tests drive IftCondGroup alone: JSON
// becomes a group, the group and a module make the editor state, an optional edit changes it, and
// save() gives either a problem text or a new group that is compared as printed JSON. The screen
// tests open the page through its link and route, find the widgets by object name, click or fill
// them, and read back labels, badges and page->state(). Both levels share the keys of keyOf(),
// such as DI_Trigger:5:, which name an entry in the state and, after a prefix, its widgets.
QList<IfBase> groupOf(const char* json) {
    QList<IfBase> group;
    for (const Json& map : parseJson(json)) group.append(IfBase::fromMap(map));
    return group;
}

// Prints the toMap() of each condition in list order, so a comparison sees the order of the
// conditions, the order of their keys, and the difference between 1 and 1.0.
std::string printed(const QList<IfBase>& group) {
    Json list = Json::array();
    for (const IfBase& condition : group) list.push_back(condition.toMap());
    return printJson(list).toStdString();
}

// The values keep the order given here, and a condition's i2 is the index into it: for sensor 4
// below, i2 0 is the temperature and i2 1 the humidity.
SensorVM1 sensor(qint64 id, std::optional<QString> name, QList<std::pair<SensorType_t, double>> values) {
    SensorVM1 s;
    s.id = id;
    s.name = std::move(name);
    for (const auto& [type, reading] : values) {
        SensorValue value;
        value.t = type;
        value.v = reading;
        s.values.append(value);
    }
    return s;
}

// Inputs 5 "Door", 6 (blank name) and 9 (none); outputs 0 "Pump" and 1 (hidden, no name); sensor 4
// "Tank" with a temperature and a humidity, sensor 7 without a name; schedules on.
ModuleVM moduleAt(const char* firmware, qint64 flags = 0) {
    ModuleVM m;
    m.mid = QStringLiteral("C1");
    m.schema = 1;
    m.v = QString::fromLatin1(firmware);
    m.sched_enabled = 1;
    m.config_flags = ConfigFlags(flags);
    ModuleDIn door;
    door.id = 5;
    door.name = QStringLiteral("Door");
    ModuleDIn blank;
    blank.id = 6;
    blank.name = QStringLiteral(" ");
    ModuleDIn plain;
    plain.id = 9;
    m.dins = {door, blank, plain};
    ModuleDOut pump;
    pump.id = 0;
    pump.name = QStringLiteral("Pump");
    ModuleDOut hidden;
    hidden.id = 1;
    hidden.hidden = 1;
    m.douts = QList<ModuleDOut>{pump, hidden};
    m.sensors_v1 = QList<SensorVM1>{sensor(4, QStringLiteral("Tank"), {{SensorType_t::Temperature, 21.5}, {SensorType_t::Humidity, 40}}),
                                    sensor(7, std::nullopt, {{SensorType_t::WaterLevel_percent, 55}})};
    return m;
}

// Save over every kind of condition: the group as given, an edit, and what comes back (or the problem).
TEST(IftCondGroupSave, EveryKindOfCondition) {
    using Edit = std::function<void(IftCondGroup&)>;
    const QString in5 = IftCondGroup::keyOf(IfType::DI_Trigger, 5);
    // One row runs group, edit, save. Either handed or problem is filled; for a refused row the
    // returned group isn't looked at.
    struct Case {
        const char* what;
        const char* firmware;
        const char* given;
        Edit edit;
        const char* handed;   // empty when refused
        const char* problem;  // empty when saved
    };
    // Some rules behind the expected texts. The edited conditions come first, then the ones the
    // editor set aside, in their given order. An edited condition is written anew, so c 0 or 5
    // comes back as -1, an input value of 5 as 1.0 and second 30630 as 30600 (minute 510), while
    // one set aside keeps its values. Of two conditions with the same key the last is edited.
    // Problems follow the order of the checks, not of the group: with a time range without days
    // given first, the sensor threshold is still the one reported.
    const QList<Case> cases = {
        {"nothing on gives an empty group", "4.105+523", "[]", {}, "[]", ""},
        {"the first problem only: a missing threshold before a time range without days", "4.105+523",
         R"([{"t":50,"st":0,"et":60,"dw":0},{"t":30,"i":4,"i2":0,"c":1}])", {}, "", "Enter a number for each sensor threshold."},
        {"a time range without days", "4.105+523", R"([{"t":50,"dw":0}])", {}, "", "Time range needs at least one day selected."},
        {"only the high bit left names no day", "4.105+523", R"([{"t":50,"dw":128}])", {}, "", "Time range needs at least one day selected."},
        {"rows that no longer exist are handed back", "4.105+523",
         R"([{"t":1,"i":99,"v":5},{"t":2,"i":3,"v":0,"to":30},{"t":30,"i":8,"i2":2,"v":25,"c":1,"hy":0.5},{"t":30,"i":8,"i2":3,"v":-2.5,"c":0},{"t":30,"i":8,"i2":4,"v":1,"c":5}])",
         {},
         R"([{"t":1,"i":99,"i2":null,"v":1.0},{"t":2,"i":3,"i2":null,"v":0.0,"to":30},{"t":30,"i":8,"i2":2,"v":25.0,"c":1,"hy":0.5},)"
         R"({"t":30,"i":8,"i2":3,"v":-2.5,"c":-1},{"t":30,"i":8,"i2":4,"v":1.0,"c":-1}])",
         ""},
        {"i2 dropped from inputs and outputs, a time-out of 0 dropped", "4.105+523", R"([{"t":1,"i":2,"i2":7,"v":1,"to":0},{"t":2,"i":0,"i2":1,"v":1}])", {},
         R"([{"t":1,"i":2,"i2":null,"v":1.0},{"t":2,"i":0,"i2":null,"v":1.0}])", ""},
        {"conditions without i dropped, the internet's id 0", "4.105+523", R"([{"t":1,"v":1},{"t":2,"v":1},{"t":30,"v":3,"c":1},{"t":40,"v":1,"to":5}])", {},
         R"([{"t":40,"i":0,"i2":null,"v":1.0,"to":5}])", ""},
        {"a start 30 s past a minute comes back on the minute", "4.105+523", R"([{"t":50,"st":30630,"et":64800,"dw":3,"inv":1}])", {},
         R"([{"t":50,"st":30600,"et":64800,"dw":3,"inv":1}])", ""},
        {"times that are no time of day come back as they came", "4.105+523",
         R"([{"t":50,"st":9223372036854775807,"et":-9223372036854775808,"dw":3}])", {},
         R"([{"t":50,"st":9223372036854775807,"et":-9223372036854775808,"dw":3}])", ""},
        {"a minute past 24:00 and -1 s come back as they came", "4.105+523", R"([{"t":50,"st":-1,"et":86460,"dw":3}])", {},
         R"([{"t":50,"st":-1,"et":86460,"dw":3}])", ""},
        {"a picked start replaces an absurd one, the end stays", "4.105+523", R"([{"t":50,"st":9223372036854775807,"et":-5,"dw":3}])",
         [](IftCondGroup& g) {
             // The absurd start reads as minute 0, yet save() would write the given seconds back
             // until a start is picked.
             EXPECT_EQ(g.rangeMinute(true), 0);
             // Minute 1185, written as 1185 * 60 = 71100 s. The end was not picked, so -5 goes
             // back as given.
             g.setRangeMinute(true, 19 * 60 + 45);
         },
         R"([{"t":50,"st":71100,"et":-5,"dw":3}])", ""},
        {"mask 255 comes back as 255", "4.105+523", R"([{"t":50,"st":0,"et":0,"dw":255}])", {}, R"([{"t":50,"st":0,"et":0,"dw":255}])", ""},
        {"hy not written before 4.105+523", "4.105+522", R"([{"t":30,"i":4,"i2":1,"v":10,"c":1,"hy":2}])", {}, R"([{"t":30,"i":4,"i2":1,"v":10.0,"c":1}])", ""},
        {"a margin typed on 4.105+523", "4.105+523", "[]",
         [](IftCondGroup& g) {
             g.setSensorOn(IftCondGroup::keyOf(IfType::Sensor, 4, 1), true);
             // Blanks around the number and an exponent are accepted: 1e1 is saved as 10.0.
             g.entry(IftCondGroup::keyOf(IfType::Sensor, 4, 1)).value = QStringLiteral(" 1e1 ");
             // A typed 0 is a margin of its own and is written as hy 0.0; an empty margin leaves
             // hy out.
             g.entry(IftCondGroup::keyOf(IfType::Sensor, 4, 1)).margin = QStringLiteral("0");
         },
         R"([{"t":30,"i":4,"i2":1,"v":10.0,"c":1,"hy":0.0}])", ""},
        {"a given RF condition keeps its to", "4.105+523", R"([{"t":60,"rid":7,"to":500}])", {}, R"([{"t":60,"rid":7,"to":500}])", ""},
        {"a new RF condition gets to 1100", "4.105+523", "[]",
         [](IftCondGroup& g) {
             g.rf.enabled = true;
             // A raw code is enough without a stored rid and is written as code. With enabled
             // alone, the later RF case is refused.
             g.rf.raw = 4242;
         },
         R"([{"t":60,"code":4242}])", ""},
        {"legacy kinds and an earlier time range kept after the edited ones", "4.105+523",
         R"([{"t":20,"v":30,"c":1},{"t":50,"st":3600,"et":7200,"dw":1},{"t":1,"i":5,"v":1},{"t":50,"st":0,"et":60,"dw":127},{"t":22,"i":1,"v":2}])", {},
         R"([{"t":1,"i":5,"i2":null,"v":1.0},{"t":50,"st":0,"et":60,"dw":127},{"t":20,"i":null,"i2":null,"v":30.0,"c":1},)"
         R"({"t":50,"st":3600,"et":7200,"dw":1},{"t":22,"i":1,"i2":null,"v":2.0}])",
         ""},
        {"earlier RF and IR conditions kept too", "4.105+523", R"([{"t":60,"rid":1},{"t":61,"irh":16},{"t":60,"code":99,"to":5},{"t":61,"irh":17,"irid":3}])", {},
         R"([{"t":60,"code":99,"to":5},{"t":61,"irh":17,"irid":3},{"t":60,"rid":1},{"t":61,"irh":16}])", ""},
        // Four given, four back: the later of two conditions on one input (or two security modes,
        // or two alarm statuses) is the one edited, the earlier comes back as it came.
        {"two conditions of one key and two security modes all kept", "4.105+523",
         R"([{"t":1,"i":5,"v":1},{"t":70,"v":1},{"t":1,"i":5,"v":0},{"t":70,"v":2},{"t":71,"v":3},{"t":71,"v":4,"to":9}])", {},
         R"([{"t":1,"i":5,"i2":null,"v":0.0},{"t":70,"i":0,"i2":0,"v":2.0},{"t":71,"i":0,"i2":0,"v":4.0,"to":9},)"
         R"({"t":1,"i":5,"i2":null,"v":1.0},{"t":70,"i":null,"i2":null,"v":1.0},{"t":71,"i":null,"i2":null,"v":3.0}])",
         ""},
        {"two conditions on one sensor value and on the internet all kept", "4.105+523",
         R"([{"t":30,"i":4,"i2":0,"v":20,"c":1},{"t":40,"v":1},{"t":30,"i":4,"i2":0,"v":30,"c":0},{"t":40,"v":0}])", {},
         R"([{"t":30,"i":4,"i2":0,"v":30.0,"c":-1},{"t":40,"i":0,"i2":null,"v":0.0},)"
         R"({"t":30,"i":4,"i2":0,"v":20.0,"c":1},{"t":40,"i":null,"i2":null,"v":1.0}])",
         ""},
        {"security mode rounded, alarm status", "4.105+523", R"([{"t":70,"v":2.5,"to":10},{"t":71,"v":7}])", {},
         R"([{"t":70,"i":0,"i2":0,"v":3.0,"to":10},{"t":71,"i":0,"i2":0,"v":7.0}])", ""},
        {"an IR hash alone", "4.105+523", R"([{"t":61,"irh":255}])", {}, R"([{"t":61,"irh":255}])", ""},
        {"a time-out beyond 32 bits", "4.105+523", R"([{"t":1,"i":5,"v":1}])", [in5](IftCondGroup& g) { g.entry(in5).timeout = QStringLiteral("2147483648"); },
         "", "Enter a number"},
        {"the largest time-out", "4.105+523", R"([{"t":1,"i":5,"v":1}])", [in5](IftCondGroup& g) { g.entry(in5).timeout = QStringLiteral("2147483647"); },
         R"([{"t":1,"i":5,"i2":null,"v":1.0,"to":2147483647}])", ""},
        {"a security time-out beyond 32 bits", "4.105+523", R"([{"t":70,"v":1}])",
         [](IftCondGroup& g) { g.securityMode.timeout = QStringLiteral("99999999999"); }, "", "Enter a number"},
        {"nan is no threshold", "4.105+523", R"([{"t":30,"i":4,"i2":0,"c":1}])",
         [](IftCondGroup& g) { g.entry(IftCondGroup::keyOf(IfType::Sensor, 4, 0)).value = QStringLiteral("nan"); }, "",
         "Enter a number for each sensor threshold."},
        {"inf is no threshold", "4.105+523", R"([{"t":30,"i":4,"i2":0,"c":1}])",
         [](IftCondGroup& g) { g.entry(IftCondGroup::keyOf(IfType::Sensor, 4, 0)).value = QStringLiteral("-inf"); }, "",
         "Enter a number for each sensor threshold."},
        {"inf is no margin", "4.105+523", R"([{"t":30,"i":4,"i2":0,"v":3,"c":1}])",
         [](IftCondGroup& g) { g.entry(IftCondGroup::keyOf(IfType::Sensor, 4, 0)).margin = QStringLiteral("inf"); }, "", "Enter a margin of 0 or more"},
        {"two points are no margin", "4.105+523", R"([{"t":30,"i":4,"i2":0,"v":3,"c":1}])",
         [](IftCondGroup& g) { g.entry(IftCondGroup::keyOf(IfType::Sensor, 4, 0)).margin = QStringLiteral("1..2"); }, "", "Enter a margin of 0 or more"},
        {"a negative margin", "4.105+523", R"([{"t":30,"i":4,"i2":0,"v":3,"c":1,"hy":-1}])", {}, "", "Enter a margin of 0 or more"},
        {"an enabled entry without a state", "4.105+523", "[]", [in5](IftCondGroup& g) { g.entry(in5).enabled = true; }, "",
         "Pick a state for each enabled condition."},
        {"security mode without a mode", "4.105+523", "[]", [](IftCondGroup& g) { g.securityMode.enabled = true; }, "", "Pick a security mode."},
        {"alarm status without a status", "4.105+523", R"([{"t":71}])", {}, "", "Pick an alarm status."},
        {"RF without a code", "4.105+523", "[]", [](IftCondGroup& g) { g.rf.enabled = true; }, "", "Pick an RF sensor or remote."},
        {"IR without a hash", "4.105+523", R"([{"t":61,"irid":4}])", {}, "", "Select IR code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The module's firmware decides along with the group: 4.105+522 drops the hy that
        // 4.105+523 writes.
        IftCondGroup group(groupOf(c.given), moduleAt(c.firmware));
        // Rows with {} hold an empty std::function, which would throw when called.
        if (c.edit) c.edit(group);
        const IftCondGroup::Saved saved = group.save();
        EXPECT_EQ(saved.problem.value_or(QString()), QString::fromUtf8(c.problem));
        if (!*c.problem) {
            EXPECT_EQ(printed(saved.group), c.handed);
        }
    }
    // A given sensor condition fills its texts: 25 shows as 25.0, the margin likewise.
    IftCondGroup filled(groupOf(R"([{"t":30,"i":4,"i2":1,"v":25,"c":1,"hy":0.5,"to":12}])"), moduleAt("4.105+523"));
    const IftCondEntry* entry = filled.find(IftCondGroup::keyOf(IfType::Sensor, 4, 1));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value, "25.0");
    EXPECT_EQ(entry->margin, "0.5");
    // Unlike the value and the margin, the time-out is a whole number and gets no decimal point.
    EXPECT_EQ(entry->timeout, "12");
    EXPECT_EQ(entry->state, 1);
}

TEST(IftCondGroupSave, TimeRangeSummaryAndDefaultMargins) {
    IftCondGroup group({}, moduleAt("4.105+523"));
    group.timeRange.enabled = true;
    EXPECT_EQ(group.timeRangeSummary(), "08:00 – 18:00 · daily");
    struct Case {
        qint64 days;
        bool inverted;
        const char* summary;
    };
    // Bits 0 to 6 are the days and bit 7 is left out of the count: 3 is two days, 255 counts as
    // seven and reads "daily", 128 + 64 is one day. With 0 the summary still has a text; refusing
    // such a range is left to save().
    for (const Case& c : {Case{3, false, "08:00 – 18:00 · 2 days"}, Case{1, false, "08:00 – 18:00 · 1 day"}, Case{0, false, "08:00 – 18:00 · 0 days"},
                          Case{0, true, "08:00 – 18:00 · 0 days Inverted"}, Case{255, false, "08:00 – 18:00 · daily"}, Case{128 + 64, false, "08:00 – 18:00 · 1 day"}}) {
        group.timeRange.days = c.days;
        group.timeRange.inverted = c.inverted;
        EXPECT_EQ(group.timeRangeSummary(), c.summary) << c.days;
    }
    // The text tells what an empty margin means; the sensor screen test finds the 3% in its help
    // line. Percent and liter levels share a text in cm of water, and FlowMeter or no type at all
    // gives 0.
    const std::pair<std::optional<SensorType_t>, const char*> margins[] = {
        {SensorType_t::Temperature, "0.5°"},          {SensorType_t::Humidity, "3%"},          {SensorType_t::WaterLevel_raw, "0.02 m"},
        {SensorType_t::WaterLevel_percent, "2 cm of water"}, {SensorType_t::WaterLevel_liter, "2 cm of water"}, {SensorType_t::FlowRate, "0.5 L/min"},
        {SensorType_t::FlowMeter, "0"},               {std::nullopt, "0"}};
    for (const auto& [type, text] : margins) EXPECT_EQ(IftCondGroup::defaultMarginText(type), text);
}

// ---- the screen ----

class Host : public PageHost {
public:
    Host() : PageHost(480, 1200) {}
    // Records the page and leaves it alive, so a test can still use its pointer after a successful
    // save.
    void closePage(QObject* page) override { closed.append(page); }
    QList<QObject*> closed;
};

// Gives the screen tests an English interface, a receiver for notices and the open() helper. The
// fixture is built anew for each test, so handed_ and notices_ start out empty.
class IftCondScreen : public testing::Test {
protected:
    void SetUp() override {
        installAppLanguage(QStringLiteral("en"));
        // The guard is static and outlives a test, so it is reset on both sides; otherwise a
        // notice with the text of an earlier one might be taken for a repeat.
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        // TearDown() runs before the members are destroyed, so the key lets go of notices_ while
        // it still exists.
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }
    // Goes the whole way in: the link leaves a request on the host, the route builds the page from
    // the request's name and arguments, and the host takes hold of it. With two hosts alive the
    // newer one receives the request, as with "older" in the sensor test. The callback fills
    // handed_ once the page hands over a result.
    IFT_ifV* open(Host& host, ModuleVM module, QList<IfBase> group = {}) {
        IftPageLink::open(IftRoutes::kIFT_ifV, module, std::any(std::move(group)), &opener_, [this](std::any result) { handed_ = std::move(result); });
        const PageHost::Opened opened = host.opened.takeLast();
        auto* page = qobject_cast<IFT_ifV*>(IftRoutes::build(opened.name, opened.args));
        EXPECT_NE(page, nullptr);
        return host.hold(page);
    }
    // Gives nullptr when the page has no such widget, which the tests use to show that a field
    // isn't drawn. A widget of another type than W isn't found either.
    template <typename W = QWidget>
    static W* child(IFT_ifV* page, const QString& name) {
        return page->findChild<W*>(name);
    }
    // The marker keeps an absent label apart from an empty one and lets the comparison fail with a
    // readable text.
    static QString text(IFT_ifV* page, const QString& name) {
        auto* label = child<QLabel>(page, name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    QObject opener_;
    // Has no value until the page hands over a group, which is how the tests tell a refused save
    // from a completed one.
    std::any handed_;
    KeptNotices notices_;
};

TEST_F(IftCondScreen, SectionsByCapabilityAndFirmware) {
    const QStringList all = {"Input Status", "Output Status", "Sensor", "Internet Status", "Time Range", "Security", "RF Remote", "IR Remote"};
    // No inputs, outputs, sensors, schedules or flags are set, so the internet card has to appear
    // without them.
    ModuleVM bare;
    bare.mid = QStringLiteral("B1");
    bare.schema = 1;
    bare.v = QStringLiteral("4.105+600");
    ModuleVM noSchedules = moduleAt("4.105+600", 32);
    noSchedules.sched_enabled = 0;
    // The other way to the security card: no flag 32, but the module's own setting, on the lowest
    // firmware that shows the card.
    ModuleVM securityByValue = moduleAt("4.35+119");
    securityByValue.security_system_enabled = 1;
    struct Case {
        const char* what;
        ModuleVM module;
        QStringList titles;
    };
    // The part after the point counts as a whole number: 4.105 is later than 4.35, though as a
    // decimal it would be smaller. The time range is tried on both sides of its limit: 4.10+106
    // has none and 4.10+107 has one. For RF the flags 0x4000 and 2 appear once together and once
    // each without the other; 4096 cancels the IR card that 1024 would bring.
    const QList<Case> cases = {
        {"no lists, no capabilities", bare, {"Internet Status"}},
        {"everything", moduleAt("4.105+600", 32 | 0x4000 | 2 | 2048), all},
        {"time range before 4.10+107, security before 4.35+119", moduleAt("4.10+106", 32), {"Input Status", "Output Status", "Sensor", "Internet Status"}},
        {"time range from 4.10+107", moduleAt("4.10+107"), {"Input Status", "Output Status", "Sensor", "Internet Status", "Time Range"}},
        {"schedules off", noSchedules, {"Input Status", "Output Status", "Sensor", "Internet Status", "Security"}},
        {"security by its setting", securityByValue, {"Input Status", "Output Status", "Sensor", "Internet Status", "Time Range", "Security"}},
        {"RF needs both flags; IR by 1024 without 4096", moduleAt("4.105+600", 0x4000 | 1024),
         {"Input Status", "Output Status", "Sensor", "Internet Status", "Time Range", "IR Remote"}},
        {"IR 1024 with 4096 is a transmitter", moduleAt("4.105+600", 2 | 1024 | 4096), {"Input Status", "Output Status", "Sensor", "Internet Status", "Time Range"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        IFT_ifV* page = open(host, c.module);
        EXPECT_EQ(page->sectionTitles(), c.titles);
        EXPECT_EQ(text(page, QStringLiteral("ifIntro")), "Enable any conditions below. They will all be combined with AND.");
    }
    // Outputs absent: no output card.
    ModuleVM noOutputs = moduleAt("4.105+600");
    noOutputs.douts.reset();
    Host host;
    EXPECT_EQ(open(host, noOutputs)->section(Section::output), nullptr);
}

TEST_F(IftCondScreen, InputAndOutputRowsAndInternetPills) {
    Host host;
    // The module has inputs 5, 6 and 9, so this condition gets an entry in the state but no row.
    IFT_ifV* page = open(host, moduleAt("4.105+600"), groupOf(R"([{"t":1,"i":42,"v":1}])"));
    const QString door = IftCondGroup::keyOf(IfType::DI_Trigger, 5);
    EXPECT_EQ(text(page, QStringLiteral("ifLabel-") + door), "Door");
    // A name of one blank counts as none. The number is the position in the list, not the id: id 6
    // is the second input and id 9 the third.
    EXPECT_EQ(text(page, QStringLiteral("ifLabel-DI_Trigger:6:")), "Input 2");
    EXPECT_EQ(text(page, QStringLiteral("ifLabel-DI_Trigger:9:")), "Input 3");
    EXPECT_EQ(text(page, QStringLiteral("ifLabel-DO_Trigger:0:")), "Pump");
    EXPECT_EQ(text(page, QStringLiteral("ifLabel-DO_Trigger:1:")), "Output 2");  // hidden outputs are listed too
    // The given input 42 has no row: it counts nowhere but stays on.
    EXPECT_EQ(page->section(Section::input)->badgeText(), "");
    EXPECT_TRUE(page->state().find(QStringLiteral("DI_Trigger:42:"))->enabled);

    // Looks the pill up by name at each use, so no pointer is held over a click that adds or
    // removes fields. State 1 is "On" or "connected", 0 is "Off" or "disconnected".
    const auto pill = [&](const QString& key, int state) { return child<IftPill>(page, QStringLiteral("ifPill-%1-%2").arg(key).arg(state)); };
    pill(door, 1)->click();
    EXPECT_TRUE(pill(door, 1)->selected());
    EXPECT_EQ(page->section(Section::input)->badgeText(), "1");
    ASSERT_NE(child<QLineEdit>(page, QStringLiteral("ifTimeout-") + door), nullptr);
    // The field drops what isn't a digit even when the text is set by code: 3x0 becomes 30, and
    // the state follows at once.
    child<QLineEdit>(page, QStringLiteral("ifTimeout-") + door)->setText(QStringLiteral("3x0"));
    EXPECT_EQ(page->state().find(door)->timeout, "30");
    // "On" again: off, the time-out field goes and its text stays.
    pill(door, 1)->click();
    EXPECT_FALSE(pill(door, 1)->selected());
    EXPECT_EQ(child<QLineEdit>(page, QStringLiteral("ifTimeout-") + door), nullptr);
    EXPECT_EQ(page->section(Section::input)->badgeText(), "");
    // "Off", then "On" while "Off" is selected: the row stays on.
    pill(door, 0)->click();
    EXPECT_TRUE(pill(door, 0)->selected());
    pill(door, 1)->click();
    EXPECT_TRUE(page->state().find(door)->enabled);
    EXPECT_EQ(page->state().find(door)->state, 1);
    // The 30 outlived the row being switched off and the change from "Off" to "On": the text
    // belongs to the entry and not to the field, which was gone in between.
    EXPECT_EQ(child<QLineEdit>(page, QStringLiteral("ifTimeout-") + door)->text(), "30");

    // Internet: "When internet is ..." until chosen; "connected" twice switches it off again.
    const QString net = IftCondGroup::keyOf(IfType::IntertnetConnection_Trigger, 0);
    EXPECT_EQ(text(page, QStringLiteral("ifLabel-") + net), "When internet is ...");
    pill(net, 1)->click();
    EXPECT_EQ(text(page, QStringLiteral("ifLabel-") + net), "When internet is connected");
    EXPECT_EQ(page->section(Section::internet)->badgeText(), "1");
    child<QLineEdit>(page, QStringLiteral("ifTimeout-") + net)->setText(QStringLiteral("7"));
    // "connected" is already selected, so this click switches the row off. The 7 stays with the
    // entry and shows again under "disconnected".
    pill(net, 1)->click();
    EXPECT_EQ(page->section(Section::internet)->badgeText(), "");
    pill(net, 0)->click();
    EXPECT_EQ(text(page, QStringLiteral("ifLabel-") + net), "When internet is disconnected");
    EXPECT_EQ(child<QLineEdit>(page, QStringLiteral("ifTimeout-") + net)->text(), "7");

    // Save hands back the rows in order: the given input first, then the rows as first drawn.
    ASSERT_TRUE(page->_onSave());
    ASSERT_TRUE(handed_.has_value());
    EXPECT_EQ(printed(std::any_cast<QList<IfBase>>(handed_)),
              R"([{"t":1,"i":42,"i2":null,"v":1.0},{"t":1,"i":5,"i2":null,"v":1.0,"to":30},{"t":40,"i":0,"i2":null,"v":0.0,"to":7}])");
    EXPECT_EQ(host.closed, QList<QObject*>{page});
}

TEST_F(IftCondScreen, SensorRowsComparisonAndMargin) {
    Host host;
    IFT_ifV* page = open(host, moduleAt("4.105+523"), groupOf(R"([{"t":30,"i":4,"i2":1,"v":40,"c":-1,"hy":3}])"));
    const QString temp = IftCondGroup::keyOf(IfType::Sensor, 4, 0);
    const QString hum = IftCondGroup::keyOf(IfType::Sensor, 4, 1);
    EXPECT_EQ(text(page, QStringLiteral("ifLabel-") + temp), "Tank");
    EXPECT_EQ(text(page, QStringLiteral("ifSubtitle-") + temp), "Temperature · 21.5°");
    // A sensor without a name is labelled by its id, unlike inputs, which use the position: 7 is
    // the second sensor in the list.
    EXPECT_EQ(text(page, QStringLiteral("ifLabel-Sensor:7:0")), "Sensor 7");
    EXPECT_EQ(page->section(Section::sensor)->badgeText(), "1");
    // The given condition: "less than", its margin area open with its margin.
    EXPECT_EQ(child<IftPill>(page, QStringLiteral("ifCompare-") + hum)->text(), "less than");
    ASSERT_NE(child<QLineEdit>(page, QStringLiteral("ifMargin-") + hum), nullptr);
    EXPECT_EQ(child<QLineEdit>(page, QStringLiteral("ifMargin-") + hum)->text(), "3.0");
    EXPECT_EQ(text(page, QStringLiteral("ifMarginHelp-") + hum),
              "Runs again only after the value moves back past the threshold by this much. Empty: 3%.");

    // A row switched on: "at least", its margin area closed; the margin field takes digits and points.
    child<WSwitch>(page, QStringLiteral("ifSwitch-") + temp)->click();
    EXPECT_EQ(page->section(Section::sensor)->badgeText(), "2");
    EXPECT_EQ(child<IftPill>(page, QStringLiteral("ifCompare-") + temp)->text(), "at least");
    EXPECT_EQ(child<QLineEdit>(page, QStringLiteral("ifMargin-") + temp), nullptr);
    child<QPushButton>(page, QStringLiteral("ifMarginToggle-") + temp)->click();
    // The minus and the letter are dropped but both points pass, so the margin is left with two
    // points, which save() then refuses.
    child<QLineEdit>(page, QStringLiteral("ifMargin-") + temp)->setText(QStringLiteral("-0.5a."));
    EXPECT_EQ(page->state().find(temp)->margin, "0.5.");
    child<IftPill>(page, QStringLiteral("ifCompare-") + temp)->click();
    EXPECT_EQ(child<IftPill>(page, QStringLiteral("ifCompare-") + temp)->text(), "less than");
    child<QLineEdit>(page, QStringLiteral("ifValue-") + temp)->setText(QStringLiteral("21.5"));
    child<QLineEdit>(page, QStringLiteral("ifTimeout-") + temp)->setText(QStringLiteral("60"));
    // The threshold and the time-out are valid by now, so the margin is what stops the save. No
    // group is handed over, and the page can still be edited and saved again.
    EXPECT_FALSE(page->_onSave());
    EXPECT_EQ(notices_.texts(), QStringList{"Enter a margin of 0 or more"});
    EXPECT_FALSE(handed_.has_value());
    child<QLineEdit>(page, QStringLiteral("ifMargin-") + temp)->setText(QStringLiteral("0.5"));

    // Off and on again: back to "at least" with its texts kept.
    child<WSwitch>(page, QStringLiteral("ifSwitch-") + temp)->click();
    EXPECT_EQ(child<QLineEdit>(page, QStringLiteral("ifValue-") + temp), nullptr);
    child<WSwitch>(page, QStringLiteral("ifSwitch-") + temp)->click();
    // The comparison was "less than" before; switching on sets it back to 1, whereas value,
    // time-out and margin return as they were.
    EXPECT_EQ(child<IftPill>(page, QStringLiteral("ifCompare-") + temp)->text(), "at least");
    EXPECT_EQ(child<QLineEdit>(page, QStringLiteral("ifValue-") + temp)->text(), "21.5");
    EXPECT_EQ(child<QLineEdit>(page, QStringLiteral("ifTimeout-") + temp)->text(), "60");
    EXPECT_EQ(child<QLineEdit>(page, QStringLiteral("ifMargin-") + temp)->text(), "0.5");
    ASSERT_TRUE(page->_onSave());
    // The humidity condition came with the group and stays first, though the temperature is value
    // 0 of the same sensor.
    EXPECT_EQ(printed(std::any_cast<QList<IfBase>>(handed_)),
              R"([{"t":30,"i":4,"i2":1,"v":40.0,"c":-1,"hy":3.0},{"t":30,"i":4,"i2":0,"v":21.5,"c":1,"to":60,"hy":0.5}])");

    // Before 4.105+523 there is no margin area at all.
    Host older;
    // The given hy 3 doesn't bring the margin field up: the firmware decides, not the condition.
    IFT_ifV* old = open(older, moduleAt("4.105+522"), groupOf(R"([{"t":30,"i":4,"i2":1,"v":40,"c":1,"hy":3}])"));
    EXPECT_EQ(child<QPushButton>(old, QStringLiteral("ifMarginToggle-") + hum), nullptr);
    EXPECT_EQ(child<QLineEdit>(old, QStringLiteral("ifMargin-") + hum), nullptr);
}

// The weekday chips show their whole names under the app's style sheet (whose button padding once left
// a 40-wide chip six pixels for its text), in every language.
TEST_F(IftCondScreen, TheWeekdayChipsShowTheirWholeNamesInEveryLanguage) {
    // The button padding comes from the theme's style sheet, so it has to be in place before the
    // chips are measured.
    AppTheme::apply(ThemeMode::light);
    Host host;
    IFT_ifV* page = open(host, moduleAt("4.105+600", 32));
    child<WSwitch>(page, QStringLiteral("ifTimeSwitch"))->click();
    for (const char* language : {"en", "fa", "de", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        // Draws the chips in the new language right away instead of waiting for the page to react
        // to the change; they are looked up afresh below.
        page->redraw(Section::timeRange);
        QCoreApplication::processEvents();
        for (int day = 0; day < 7; ++day) {
            auto* chip = child<QPushButton>(page, QStringLiteral("ifDay-%1").arg(day));
            ASSERT_TRUE(chip) << language << day;
            // The style sheet takes hold of a widget when it is polished, which may not have
            // happened yet for a chip just made; measured earlier, padding and font could be the
            // wrong ones.
            chip->ensurePolished();
            QStyleOptionButton option;
            option.initFrom(chip);
            // initFrom() fills what widgets have in common, such as the rectangle and the font
            // metrics, but not a button's text.
            option.text = chip->text();
            // Asks the style for the rectangle left inside border and padding; the chip is passed
            // along so that its style sheet rules apply.
            const QRect contents = chip->style()->subElementRect(QStyle::SE_PushButtonContents, &option, chip);
            EXPECT_GE(contents.width(), chip->fontMetrics().horizontalAdvance(chip->text()))
                << language << " " << chip->text().toStdString() << " in " << contents.width();
        }
    }
    installAppLanguage(QStringLiteral("en"));
}

TEST_F(IftCondScreen, TimeRangeSecurityAndKeyboard) {
    Host host;
    IFT_ifV* page = open(host, moduleAt("4.105+600", 32));
    IftSectionCard* range = page->section(Section::timeRange);
    EXPECT_EQ(range->subtitle(), "Restrict by clock and days");
    child<WSwitch>(page, QStringLiteral("ifTimeSwitch"))->click();
    EXPECT_EQ(range->subtitle(), "08:00 – 18:00 · daily");
    EXPECT_EQ(range->badgeText(), "1");
    // All seven days start out on, so clicking days 2 to 6 takes five away: mask 127 becomes 3.
    for (int day = 2; day < 7; ++day) child<QPushButton>(page, QStringLiteral("ifDay-%1").arg(day))->click();
    EXPECT_EQ(range->subtitle(), "08:00 – 18:00 · 2 days");
    child<WSwitch>(page, QStringLiteral("ifInvert"))->click();
    EXPECT_EQ(range->subtitle(), "08:00 – 18:00 · 2 days Inverted");

    // The start time from the hour-and-minute dialog; a cancelled one changes nothing.
    child<QPushButton>(page, QStringLiteral("ifStart"))->click();
    HourMinuteDialog* dialog = nullptr;
    // The dialog may not be there yet when click() returns, so the wait looks for it and keeps the
    // pointer once found.
    ASSERT_TRUE(waitUntil([&] { return (dialog = host.dialog<HourMinuteDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->minuteOfDay(), 8 * 60);
    dialog->setMinuteOfDay(19 * 60 + 45);
    dialog->confirmButton()->click();
    // The chosen time may reach the state after the click has returned, hence another wait; the
    // minute and the subtitle are read after it.
    ASSERT_TRUE(waitUntil([&] { return page->state().timeRange.startHour == 19; }));
    EXPECT_EQ(page->state().timeRange.startMinute, 45);
    EXPECT_EQ(range->subtitle(), "19:45 – 18:00 · 2 days Inverted");
    EXPECT_TRUE(child<QPushButton>(page, QStringLiteral("ifStart"))->text().startsWith(QStringLiteral("Start Time\n")));
    // Right to left, the two times keep their order; a new language redraws every card in it.
    page->setLayoutDirection(Qt::RightToLeft);
    page->redraw(Section::timeRange);
    // U+2066 and U+2069 isolate the two times as left-to-right text, so the start stays before the
    // end inside a right-to-left line. Left to right, the subtitle above carries no such marks.
    EXPECT_EQ(range->subtitle(), QStringLiteral("\u2066" "19:45 – 18:00" "\u2069 · 2 days Inverted"));
    page->setLayoutDirection(Qt::LeftToRight);
    installAppLanguage(QStringLiteral("de"));
    // No redraw is called here: the page has to notice the new language itself. The wait watches
    // another card, and the range subtitle is read straight after it.
    EXPECT_TRUE(waitUntil([&] { return page->section(Section::internet)->title() == QLatin1String("Internetstatus"); }));
    EXPECT_EQ(range->subtitle(), "19:45 – 18:00 · 2 Tage Umgekehrt");
    installAppLanguage(QStringLiteral("en"));
    EXPECT_TRUE(waitUntil([&] { return page->section(Section::internet)->title() == QLatin1String("Internet Status"); }));

    // Security: both blocks on give a badge of 2; a mode is needed to save.
    IftSectionCard* security = page->section(Section::security);
    EXPECT_EQ(security->subtitle(), "Trigger when arm or alarm state matches");
    child<WSwitch>(page, QStringLiteral("ifModeSwitch"))->click();
    child<WSwitch>(page, QStringLiteral("ifAlarmSwitch"))->click();
    EXPECT_EQ(security->badgeText(), "2");
    auto* modes = child<QComboBox>(page, QStringLiteral("ifMode"));
    ASSERT_NE(modes, nullptr);
    QStringList labels;
    for (int i = 0; i < modes->count(); ++i) labels.append(modes->itemText(i));
    EXPECT_EQ(labels, (QStringList{"Off", "Away", "Stay", "Night"}));
    // No mode is preselected, so the save below has to be refused. The alarm status isn't picked
    // either, but a single problem is reported, and the mode comes first.
    EXPECT_EQ(modes->currentIndex(), -1);
    EXPECT_FALSE(page->_onSave());
    EXPECT_EQ(notices_.texts(), QStringList{"Pick a security mode."});

    // Keyboard: Tab reaches the pills and Space toggles them; the focus stays on the pill.
    QApplication::setActiveWindow(&host);
    // focusWidget() answers for the active window; without one it would be null and the key clicks
    // would have no target.
    host.activateWindow();
    // The end is state 1, the "On" pill, and not a minus one: the key DI_Trigger:5: is followed by
    // a hyphen and the state.
    const QString door = QStringLiteral("ifPill-DI_Trigger:5:-1");
    child<QWidget>(page, door)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(page->state().find(QStringLiteral("DI_Trigger:5:"))->enabled);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Compared by name and not by pointer, so the check also holds if a redraw has put a new pill
    // in place.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), door);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // This field is there because the Space above switched the row on, and it already comes next
    // in the tab order.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "ifTimeout-DI_Trigger:5:");
    // A switch too.
    child<QWidget>(page, QStringLiteral("ifSwitch-Sensor:4:0"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(page->state().find(QStringLiteral("Sensor:4:0"))->enabled);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "ifSwitch-Sensor:4:0");

    // Leaving without saving hands back nothing.
    delete page;
    // The refused save earlier handed over nothing either, so this one check covers both.
    EXPECT_FALSE(handed_.has_value());
}

}  // namespace detail_iftt_condgroup_test
