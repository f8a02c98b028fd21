// The controller editor on widget state: the validation messages and their order, the threshold
// dialogs, the sensor and output pickers, the duration sheets and their rounding, the fail-safe
// fields added on recent firmware, the direction cards following the width, and a stored controller
// saved unchanged going back as it was stored.

#include "acs_ui_support.h"
#include "page_host.h"
#include "run_task.h"
#include "wait_until.h"

#include "acs/ac_edit_v.h"
#include "acs/acs_list_support.h"
#include "dialogs/d_edit_duration.h"
#include "dialogs/d_edit_name2.h"
#include "dialogs/d_picker.h"
#include "fake_clock.h"
#include "wids/app_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>

namespace detail_ac_edit_ui_test {

using namespace acs_ui_support;
using namespace std::chrono_literals;

// Drives the controller editor inside a PageHost window and checks the controller it holds, its
// row texts and its messages. A test bends a ready controller (setpoint 22.0 and hysteresis 2.0,
// so thresholds 20.0 and 24.0) with a lambda and gives it to open(), which puts a new page in a
// new window. Dialogs are worked from outside: the page's task is detached, the event loop runs
// until the dialog is there, and the test fills it in and waits for the result. The helpers share
// the window in `host_`, so open() has to come before them.
AutomaticControlM controller(std::function<void(AutomaticControlM&)> shape = {}) {
    AutomaticControlM c;
    c.i = 1;
    c.name = QStringLiteral("Heat");
    c.type = AC_t::BANG_BANG();
    c.i1 = 2;
    c.i2 = 0;
    c.oid = 0;
    c.setpoint = 22.0;
    c.hysteresis = 2.0;
    c.stable_time_s = 0;
    if (shape) shape(c);
    return c;
}

class AcEditUi : public testing::Test {
protected:
    // The window of the previous call is gone after this, so a page pointer from an earlier open()
    // must not be used again. A loop over cases gets a fresh page and controller in each round.
    ACEditV* open(AutomaticControlM c, ModuleVM vm = acsModule()) {
        host_.reset();  // the old window gives the navigator back before the new one takes it
        host_ = std::make_unique<PageHost>(600, 1000);
        return host_->hold(new ACEditV(std::move(c), std::move(vm)));
    }
    // Gives null when no such dialog comes within waitUntil's default 5 seconds, so callers assert
    // on the result before they use it.
    template <typename Card>
    Card* waitDialog() {
        waitUntil([this] { return host_->dialog<Card>() != nullptr; });
        return host_->dialog<Card>();
    }
    // Reads the labels named "ac-message", so a test can compare what the page lays out with what
    // messages() reports.
    static QStringList shownMessages(ACEditV* page) {
        QStringList texts;
        for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("ac-message"))) texts.append(label->text());
        return texts;
    }
    // Opens the threshold dialog of a row, types `text` and confirms.
    void typeThreshold(ACEditV* page, bool upper, const QString& text) {
        // Detached rather than run to its end, because the task waits for the dialog that the
        // lines below fill in.
        detach(page->editThreshold(upper), "test threshold");
        TextDialog* dialog = waitDialog<TextDialog>();
        // A failed ASSERT leaves just this helper: the test is marked failed, but the caller goes
        // on with its own checks.
        ASSERT_TRUE(dialog);
        dialog->field()->setText(text);
        dialog->confirmButton()->click();
        waitUntil([this] { return host_->dialog<TextDialog>() == nullptr; });
    }
    // Opens a duration sheet through `open`, turns it to h:m:s (or presses "Zero") and confirms.
    void pickDuration(std::function<Task<>()> open, int h, int m, int s, bool zero = false) {
        detach(open(), "test duration");
        DurationSheet* sheet = waitDialog<DurationSheet>();
        ASSERT_TRUE(sheet);
        // With `zero` set, "durationZero" is the one press made, without a confirm, and h, m and s
        // are not used.
        if (zero) {
            QTest::mouseClick(sheet->findChild<AppButton*>(QStringLiteral("durationZero")), Qt::LeftButton);
        } else {
            sheet->hours()->setValue(h);
            sheet->minutes()->setValue(m);
            sheet->seconds()->setValue(s);
            QTest::mouseClick(sheet->findChild<AppButton*>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
        }
        waitUntil([this] { return host_->dialog<DurationSheet>() == nullptr; });
    }

    // Members are destroyed in reverse order: the window first, then the installed clock, then the
    // clock itself. Keep `host_` last so that the window is gone before the clock it runs under.
    FakeClock clock_;
    ScopedClock installed_{clock_};
    std::unique_ptr<PageHost> host_;
};

// The messages follow the order name, sensor, thresholds, stable time. A missing threshold asks
// for a value; the order message comes when both are there but the lower is not below the upper.
TEST_F(AcEditUi, SaveShowsTheMessagesInOrderAndSendsNothing) {
    const QString kName = QStringLiteral("Controller name cannot be empty");
    const QString kSensor = QStringLiteral("Sensor not selected");
    const QString kLower = QStringLiteral("Enter the lower threshold");
    const QString kUpper = QStringLiteral("Enter the upper threshold");
    const QString kOrder = QStringLiteral("The lower threshold must be less than the upper threshold");
    const QString kStable = QStringLiteral("Stable time cannot be negative");
    struct Case {
        const char* name;
        std::function<void(AutomaticControlM&)> shape;
        QStringList messages;
    };
    // Both thresholds are worked out from setpoint and hysteresis together, so a missing
    // hysteresis alone leaves both to be entered. A sensor needs both indexes: with `i1` at 2 but
    // no `i2` it counts as not selected. Equal thresholds are refused too, since the lower has to
    // be strictly less.
    const QList<Case> cases = {
        {"new, sensor preset", [](AutomaticControlM& c) { c.name.reset(); }, {kName}},
        {"new, no sensor", [](AutomaticControlM& c) { c.name.reset(); c.i1.reset(); }, {kName, kSensor}},
        {"empty name, no value index", [](AutomaticControlM& c) { c.name = QString(); c.i2.reset(); }, {kName, kSensor}},
        {"nothing at all", [](AutomaticControlM& c) { c = AutomaticControlM(); }, {kName, kSensor, kLower, kUpper}},
        {"no hysteresis", [](AutomaticControlM& c) { c.hysteresis.reset(); }, {kLower, kUpper}},
        {"order and stable time", [](AutomaticControlM& c) { c.setThresholds(25, 24); c.stable_time_s = -5; }, {kOrder, kStable}},
        {"equal thresholds", [](AutomaticControlM& c) { c.setThresholds(24, 24); }, {kOrder}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ACEditV* page = open(controller(c.shape));
        runTask(page->save(), 2s);  // with a message nothing reaches the handler (none is set up here)
        EXPECT_EQ(page->messages(), c.messages);
        EXPECT_EQ(shownMessages(page), c.messages);
        // The button has to come back after a refused save, or the user could not correct the
        // entries and try again.
        EXPECT_TRUE(page->saveButton()->isEnabled());
    }
}

// Entering one threshold keeps the other and works out both stored numbers again: the setpoint is
// the middle, the hysteresis half the distance. 26 as upper over a lower of 20 gives (20 + 26) / 2
// = 23 and (26 - 20) / 2 = 3.
TEST_F(AcEditUi, ThresholdDialogsSetSetpointAndHysteresis) {
    struct Case {
        const char* name;
        std::function<void(AutomaticControlM&)> shape;
        bool upper;
        const char* typed;
        std::optional<double> setpoint;
        std::optional<double> hysteresis;
    };
    // With nothing set there is no other threshold to keep, and the expected numbers place it 1.0
    // away: 30 as upper brings 29 as lower, 10 as lower brings 11 as upper.
    const auto none = [](AutomaticControlM& c) { c.setpoint.reset(); c.hysteresis.reset(); };
    // A lower threshold above the upper is taken and makes the hysteresis negative: 25 against 24
    // gives 24.5 and -0.5. With its blanks dropped, -2.5 under 24 gives 21.5 / 2 = 10.75 and 26.5
    // / 2 = 13.25. The last four texts leave 22.0 and 2.0 alone, even 1e3, which ordinary number
    // parsing would accept as 1000.
    const QList<Case> cases = {
        {"26 as upper from 22.0/2.0", {}, true, "26", 23.0, 3.0},
        {"25 as lower under 24.0", {}, false, "25", 24.5, -0.5},
        {"30 as upper with nothing set", none, true, "30", 29.5, 0.5},
        {"10 as lower with nothing set", none, false, "10", 10.5, 0.5},
        {"blanks and a sign", {}, false, " -2.5 ", 10.75, 13.25},
        {"nan changes nothing", {}, true, "nan", 22.0, 2.0},
        {"inf changes nothing", {}, false, "inf", 22.0, 2.0},
        {"an exponent changes nothing", {}, true, "1e3", 22.0, 2.0},
        {"words change nothing", {}, true, "warm", 22.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ACEditV* page = open(controller(c.shape));
        typeThreshold(page, c.upper, QString::fromLatin1(c.typed));
        // Comparing doubles exactly works here because the expected numbers are multiples of 0.25,
        // which binary fractions hold without rounding. A case with a threshold such as 20.1 may
        // need a tolerance.
        EXPECT_EQ(page->controller().setpoint, c.setpoint);
        EXPECT_EQ(page->controller().hysteresis, c.hysteresis);
    }

    // The rows and the dialog's starting text; the refused order shows at save.
    ACEditV* page = open(controller());
    EXPECT_EQ(page->rowTexts(QStringLiteral("lower")).last(), "20.0");
    EXPECT_EQ(page->rowTexts(QStringLiteral("upper")).last(), "24.0");
    detach(page->editThreshold(true), "test");
    ASSERT_TRUE(waitDialog<TextDialog>());
    EXPECT_EQ(host_->dialog<TextDialog>()->field()->text(), "24.0");
    host_->dialog<TextDialog>()->field()->setText(QStringLiteral("26"));
    host_->dialog<TextDialog>()->confirmButton()->click();
    // The row text is the last stop on the way from dialog to controller to screen, so waiting for
    // it covers the whole path.
    ASSERT_TRUE(waitUntil([&] { return page->rowTexts(QStringLiteral("upper")).last() == QLatin1String("26.0"); }));
    EXPECT_EQ(page->rowTexts(QStringLiteral("lower")).last(), "20.0");
    // Hysteresis 0.0 puts both thresholds at 22.46, and the dialog starts with both decimals.
    // Entering 25 as lower then stands above the upper 22.46, which the dialog lets through and
    // save() refuses.
    page = open(controller([](AutomaticControlM& c) { c.setpoint = 22.46; c.hysteresis = 0.0; }));
    detach(page->editThreshold(false), "test");
    ASSERT_TRUE(waitDialog<TextDialog>());
    EXPECT_EQ(host_->dialog<TextDialog>()->field()->text(), "22.46");
    host_->dialog<TextDialog>()->field()->setText(QStringLiteral("25"));
    host_->dialog<TextDialog>()->confirmButton()->click();
    waitUntil([this] { return host_->dialog<TextDialog>() == nullptr; });
    runTask(page->save(), 2s);
    EXPECT_EQ(page->messages(), QStringList{"The lower threshold must be less than the upper threshold"});
}

// Picking a sensor leaves a present setpoint and hysteresis alone. Where both are absent, the
// setpoint becomes the sensor's reading, 23.46, and the hysteresis 1.0, which makes the thresholds
// 22.46 and 24.46.
TEST_F(AcEditUi, PickersKeepAPresentSetpointAndFillAnAbsentOne) {
    struct Case {
        const char* name;
        std::function<void(AutomaticControlM&)> shape;
        double setpoint;
        double hysteresis;
    };
    const QList<Case> cases = {
        {"present ones stay", [](AutomaticControlM& c) { c.i1.reset(); c.setpoint = 10.0; c.hysteresis = 2.0; }, 10.0, 2.0},
        {"absent ones from the reading", [](AutomaticControlM& c) { c.i1.reset(); c.setpoint.reset(); c.hysteresis.reset(); }, 23.46, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ACEditV* page = open(controller(c.shape));
        EXPECT_EQ(page->rowTexts(QStringLiteral("sensor")).first(), "Select measured value");
        detach(page->pickSensor(), "test");
        PickerDialog* picker = waitDialog<PickerDialog>();
        ASSERT_TRUE(picker);
        // acsModule() has one sensor with one value, hence the single row. The pick has to write
        // that sensor's id, 2, to `i1` and the value's index, 0, to `i2`.
        ASSERT_EQ(picker->rows().size(), 1);
        picker->rows().first()->click();
        ASSERT_TRUE(waitUntil([&] { return page->controller().i1 == 2; }));
        EXPECT_EQ(page->controller().i2, 0);
        EXPECT_EQ(page->controller().setpoint, c.setpoint);
        EXPECT_EQ(page->controller().hysteresis, c.hysteresis);
        EXPECT_EQ(page->rowTexts(QStringLiteral("sensor")).mid(0, 2), (QStringList{"Measured value", "Air - Temperature"}));
    }

    // An output without a name is "Output 2" in the picker, on the row and in the section title.
    ACEditV* page = open(controller([](AutomaticControlM& c) { c.oid.reset(); }));
    EXPECT_EQ(page->rowTexts(QStringLiteral("output")).first(), "Select output");
    EXPECT_EQ(page->outputSectionTitle(), "Turn the output on and off");
    detach(page->pickOutput(), "test");
    PickerDialog* picker = waitDialog<PickerDialog>();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->rows().size(), 2);
    // The second row is the output with id 1. Its label counts from one, so id 1 reads "Output 2",
    // and the row's middle text stays empty.
    picker->rows().at(1)->click();
    ASSERT_TRUE(waitUntil([&] { return page->controller().oid == 1; }));
    EXPECT_EQ(page->rowTexts(QStringLiteral("output")), (QStringList{"Output", "", "Output 2"}));
    EXPECT_EQ(page->outputSectionTitle(), "Turn Output 2 on and off");
}

TEST_F(AcEditUi, DurationSheetsRoundToTheirUnits) {
    struct Case {
        const char* name;
        int h, m, s;
        bool zero;
        qint64 minutes;
        const char* shown;
    };
    // Neither plain rule fits these cases: cutting off the seconds would turn 30 seconds into 0,
    // which means "Disabled", and rounding up would turn 23:59:59 into 1440 rather than 1439.
    const QList<Case> cases = {
        {"30 seconds round up to a minute", 0, 0, 30, false, 1, "1 minute"},
        {"an hour and a half", 1, 30, 0, false, 90, "90 minutes"},
        {"the longest", 23, 59, 59, false, 1439, "1439 minutes"},
        {"zero", 0, 0, 0, true, 0, "Disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 5 and not from 0 makes the "zero" case prove that the sheet wrote its
        // value.
        ACEditV* page = open(controller([](AutomaticControlM& x) { x.max_on_min = 5; }));
        pickDuration([page] { return page->editMaxOn(); }, c.h, c.m, c.s, c.zero);
        EXPECT_EQ(page->controller().max_on_min, c.minutes);
        EXPECT_EQ(page->rowTexts(QStringLiteral("maxon")).last(), c.shown);
    }
    ACEditV* page = open(controller());
    EXPECT_EQ(page->rowTexts(QStringLiteral("stable")).last(), "Disabled");
    // Stable time is kept in seconds, so nothing is rounded: 1 minute and 5 seconds are 60 + 5 =
    // 65.
    pickDuration([page] { return page->editStableTime(); }, 0, 1, 5);
    EXPECT_EQ(page->controller().stable_time_s, 65);
    EXPECT_EQ(page->rowTexts(QStringLiteral("stable")).last(), "65 seconds");
}

TEST_F(AcEditUi, FailsafeFieldsComeWithRecentFirmware) {
    // controller() leaves both fail-safe fields unset; opening the editor on this firmware fills
    // them with 0. The two builds in this test, +522 and +521, stand on either side of the limit.
    ACEditV* recent = open(controller(), acsModule("4.105+522"));
    EXPECT_EQ(recent->controller().failsafe, 0);
    EXPECT_EQ(recent->controller().max_on_min, 0);
    EXPECT_EQ(recent->rowTexts(QStringLiteral("failsafe")).last(), "OFF");
    detach(recent->pickFailsafe(), "test");
    PickerDialog* picker = waitDialog<PickerDialog>();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->rows().size(), 3);
    // The row's position matches the stored code here: the third row, index 2, stores 2 and reads
    // "unchanged".
    picker->rows().at(2)->click();
    ASSERT_TRUE(waitUntil([&] { return recent->controller().failsafe == 2; }));
    EXPECT_EQ(recent->rowTexts(QStringLiteral("failsafe")).last(), "unchanged");

    // `recent` is out of use from here on, since this call replaces its window. On the older build
    // the fields stay unset, which is not the same as 0, and their rows are not built.
    ACEditV* older = open(controller(), acsModule("4.105+521"));
    EXPECT_FALSE(older->controller().failsafe);
    EXPECT_FALSE(older->controller().max_on_min);
    EXPECT_FALSE(older->row(QStringLiteral("failsafe")));
    EXPECT_FALSE(older->row(QStringLiteral("maxon")));
}

TEST_F(AcEditUi, TitleTypeAndDirectionCardsFollowTheWidth) {
    ACEditV* page = open(controller([](AutomaticControlM& c) { c.name.reset(); }));
    EXPECT_EQ(page->title(), "New controller");
    EXPECT_EQ(page->rowTexts(QStringLiteral("type")).last(), "Bang-Bang");
    // A name that is set but empty is different from no name: the title stays empty and does not
    // become "New controller".
    page = open(controller([](AutomaticControlM& c) { c.name = QString(); }));
    EXPECT_EQ(page->title(), "");
    EXPECT_EQ(page->outputSectionTitle(), "Turn Heater on and off");

    // The on-above card is active unless output inverted is 1; a tap on the other switches.
    EXPECT_EQ(page->directionCard(false)->property("direction"), "on-above");
    // The argument of directionCard() matches the inverted state: the card for true stores 1, the
    // one for false stores 0. The way back leaves an explicit 0, although the field was unset at
    // the start.
    QTest::mouseClick(page->directionCard(true), Qt::LeftButton);
    EXPECT_EQ(page->controller().output_inverted, 1);
    QTest::mouseClick(page->directionCard(false), Qt::LeftButton);
    EXPECT_EQ(page->controller().output_inverted, 0);

    // Side by side from 520 px of room, one above the other below, following the window.
    host_->resize(1280, 900);
    // The arrangement changes as resize events are handled, so the test waits for it. Going wide,
    // narrow and wide again shows that the cards can also return to one line.
    ASSERT_TRUE(waitUntil([&] { return page->directionsSideBySide(); }));
    host_->resize(400, 900);
    ASSERT_TRUE(waitUntil([&] { return !page->directionsSideBySide(); }));
    host_->resize(700, 900);
    EXPECT_TRUE(waitUntil([&] { return page->directionsSideBySide(); }));
}

}  // namespace detail_ac_edit_ui_test

namespace detail_ac_edit_ui_test {

// A stored controller opened as the list opens it (through the page's route) and saved untouched
// sends the map that was stored: a whole setpoint or hysteresis past 2^53 either way goes back as
// that whole number, not as the nearest real; a smaller whole goes back as a real (20 as 20.0), a
// fraction as it was; a type code without a constant reads as no type and goes back as it was. A
// threshold the user enters replaces the stored numbers with reals.
TEST_F(AcEditUi, AnUntouchedStoredControllerIsSavedAsItWasStored) {
    struct Case {
        const char* name;
        const char* stored;
        const char* saved;
    };
    // The texts already hold "fs" and "mx" at 0, because the editor fills in its fail-safe fields
    // on the default module's firmware and would otherwise add to the map. 9007199254740993 is the
    // first whole number a double cannot hold; read as a real it would come back ending in 992.
    // 2^64 - 1 fits no signed 64-bit number, so the unsigned range has to survive as well.
    const Case cases[] = {
        {"a type code without a constant", R"({"i":1,"n":"Heat","t":7,"i1":2,"i2":0,"s":20.5,"h":1.5,"fs":0,"mx":0})",
         R"({"i":1,"n":"Heat","t":7,"i1":2,"i2":0,"s":20.5,"h":1.5,"fs":0,"mx":0})"},
        {"2^53 + 1", R"({"i":1,"n":"Heat","t":1,"i1":2,"i2":0,"s":9007199254740993,"h":1.0,"fs":0,"mx":0})",
         R"({"i":1,"n":"Heat","t":1,"i1":2,"i2":0,"s":9007199254740993,"h":1.0,"fs":0,"mx":0})"},
        {"2^63 - 1 in both", R"({"i":1,"n":"Heat","t":1,"i1":2,"i2":0,"s":9223372036854775807,"h":9223372036854775807,"fs":0,"mx":0})",
         R"({"i":1,"n":"Heat","t":1,"i1":2,"i2":0,"s":9223372036854775807,"h":9223372036854775807,"fs":0,"mx":0})"},
        {"2^64 - 1", R"({"i":1,"n":"Heat","t":2,"i1":2,"i2":0,"s":1,"h":18446744073709551615,"fs":0,"mx":0})",
         R"({"i":1,"n":"Heat","t":2,"i1":2,"i2":0,"s":1.0,"h":18446744073709551615,"fs":0,"mx":0})"},
        {"-2^63", R"({"i":1,"n":"Heat","t":1,"i1":2,"i2":0,"s":-9223372036854775808,"h":2,"fs":0,"mx":0})",
         R"({"i":1,"n":"Heat","t":1,"i1":2,"i2":0,"s":-9223372036854775808,"h":2.0,"fs":0,"mx":0})"},
        {"fractions", R"({"i":1,"n":"Heat","t":1,"i1":2,"i2":0,"s":22.46,"h":0.05,"fs":0,"mx":0})",
         R"({"i":1,"n":"Heat","t":1,"i1":2,"i2":0,"s":22.46,"h":0.05,"fs":0,"mx":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes through the route and back before the editor sees the controller, so a number
        // rounded in either step would show up in the comparison below.
        const std::optional<AutomaticControlM> routed =
            AcsListSupport::fromRoute(AcsListSupport::toRoute(AutomaticControlM::fromMap(parseJson(c.stored))));
        ASSERT_TRUE(routed);
        ACEditV* page = open(*routed);
        // Compares printed text, not Json values: the JSON library treats 1 and 1.0 as equal, and
        // the difference between a whole number and a real is what this test is about.
        EXPECT_EQ(printJson(page->controller().toMap()).toStdString(), c.saved);
    }
    // The type row says nothing rather than naming another type.
    ACEditV* unknown = open(AutomaticControlM::fromMap(parseJson(R"({"i":1,"n":"Heat","t":7})")));
    EXPECT_EQ(unknown->rowTexts(QStringLiteral("type")).last(), QString());

    // Picks the "2^53 + 1" entry by its position, so that case has to stay second in the array.
    ACEditV* edited = open(AutomaticControlM::fromMap(parseJson(cases[1].stored)));
    typeThreshold(edited, false, QStringLiteral("0"));
    const Json saved = edited->controller().toMap();
    EXPECT_TRUE(saved["s"].is_number_float() && saved["h"].is_number_float()) << printJson(saved).toStdString();
    // Worked out in doubles: 2^53 + 1 reads as 2^53, adding the hysteresis 1.0 rounds back to
    // 2^53, and the middle between that upper threshold and 0 is 2^52 = 4503599627370496.
    EXPECT_EQ(saved["s"].get<double>(), 4503599627370496.0);
}

}  // namespace detail_ac_edit_ui_test
