// The installation check's own rules that need no module: the typed distances of the tank editor, and
// the tank diagram's scale, marks, clicks, text cache and still frame, the install guide's finish and
// the alignment help's timeline.

#include "platform/animation_setting.h"
#include "page_host.h"

#include "dialogs/modal_frame.h"
#include "views/home/components/device_link_status.h"
#include "wids/c_app_bar2.h"
#include "wids/guide_points.h"
#include "wids/sheet_drag_handle.h"
#include "views/qelvo/qelvo_align_v.h"
#include "views/qelvo/qelvo_install_diagrams.h"
#include "views/qelvo/qelvo_install_guide_v.h"
#include "wids/guide_walkthrough.h"
#include "views/qelvo/qelvo_install_v.h"

#include "print_qstring.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace detail_qelvo_check_page_test {

// Feeds hand-made text, numbers and modules to the installation check, its tank drawing, the
// install guide and the alignment help, and compares what they answer. Rules that need no widget
// are called as static functions over tables of rows. Page tests build a module, give the page its
// tank settings and read its answers; where child widgets matter, they also emit the feed's
// changed signal and let events run before looking the widgets up by name. The animation setting
// is shared by the whole process, so the tests that switch it off switch it on again before they
// end.
TEST(QelvoCheckPage, TypedDistancesAreReadAsPlainDecimalsInAnyDigitsAndJudgedAgainstTheOtherLimit) {
    // A row without a number must be refused. Spaces around the number are dropped and a comma
    // counts as a decimal mark, but a sign, an exponent or a hex prefix is refused, although
    // general number parsers often take them: 1e2 is not 100 here. Zero is refused too, as no
    // limit may lie at the sensor itself.
    const struct {
        const char16_t* typed;
        std::optional<double> read;
    } parsed[] = {
        {u"0.25", 0.25},
        {u" 2.5 ", 2.5},
        {u"\u0660\u066B\u0662\u0665", 0.25},  // Arabic-Indic digits with the Arabic decimal mark
        {u"\u06F1\u06F5", 15.0},              // Persian digits
        {u"2,5", 2.5},
        {u".5", 0.5},
        {u"3.", 3.0},
        {u"0", std::nullopt},
        {u"0.00", std::nullopt},
        {u"-1", std::nullopt},
        {u"abc", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"inf", std::nullopt},
        {u"nan", std::nullopt},
        {u"1e400", std::nullopt},
        {u"1e2", std::nullopt},
        {u"0x10", std::nullopt},
        {u"+2", std::nullopt},
        {u"", std::nullopt},
        {u"2 m", std::nullopt},
    };
    // The comparison is exact, so the Arabic-Indic 0.25 must give the very same double as the
    // Latin one.
    for (const auto& row : parsed)
        EXPECT_EQ(QELvoInstallV::_parseMeters(QString::fromUtf16(row.typed)), row.read) << QString::fromUtf16(row.typed).toStdString();

    // Both messages are compared word for word, so new wording in the page has to be repeated
    // here.
    const QString refused = QStringLiteral("Enter a distance in meters.");
    const QString order = QStringLiteral("The distance when full must be smaller than the distance when empty.");
    // isFull says which limit is being typed, and other is the opposite limit as stored, with 0
    // for none. The order is strict: typing 0.3 for empty against a full distance of 0.3 is
    // refused, while 0.31 passes. Unreadable text is judged first, so 0 typed for full gets the
    // meters message even though 0 is smaller than 2.0.
    const struct {
        const char16_t* typed;
        bool isFull;
        double other;
        std::optional<QString> error;
    } judged[] = {
        {u"\u0660\u066B\u0662\u0665", true, 2.0, std::nullopt},
        {u"2,5", true, 2.0, order},
        {u"2", true, 2.0, order},
        {u"5", true, 0, std::nullopt},  // no empty distance stored: any full distance
        {u"0.3", false, 0.3, order},
        {u"0.31", false, 0.3, std::nullopt},
        {u"0", true, 2.0, refused},
        {u"-1", false, 0.3, refused},
        {u"x", true, 0, refused},
        {u"inf", false, 0, refused},
    };
    for (const auto& row : judged)
        EXPECT_EQ(QELvoInstallV::_limitError(QString::fromUtf16(row.typed), row.isFull, row.other), row.error)
            << QString::fromUtf16(row.typed).toStdString();
}

}  // namespace detail_qelvo_check_page_test

namespace detail_qelvo_check_page_test {

// Sends the same distances through the static scaleM() and through a built diagram, so that the
// scale and the marks are checked against one table. The expected scales agree with the larger of
// E and 1.08 times the greatest of D, F and 0.6. Row one: max(2.3, 1.08 × 1.2 = 1.296) is 2.3. Row
// two has no E: 1.08 × 3.0 is 3.24. With nothing large enough, the floor is 1.08 × 0.6 = 0.648.
TEST(QelvoTankDiagram, TheDepthScaleAndMarksFollowDFAndE) {
    const struct {
        std::optional<double> d, f, e;
        bool editable;
        double scale;
        // The order counts, since the lists are compared item by item: E stands before D, and D
        // before F.
        QStringList marks;  // letter=value text, in column order
    } rows[] = {
        {1.2, 0.3, 2.3, false, 2.3, {"E=2.30", "D=1.20", "F=0.30"}},
        {3.0, 0.5, std::nullopt, false, 3.24, {"D=3.00", "F=0.50"}},
        {std::nullopt, std::nullopt, 0.4, false, 0.648, {"E=0.40"}},
        {std::nullopt, std::nullopt, std::nullopt, false, 0.648, {}},
        {std::nullopt, std::nullopt, std::nullopt, true, 0.648, {"E=—", "F=—"}},
        {std::nullopt, 0.0, -1.0, true, 0.648, {"E=—", "F=—"}},
    };
    for (const auto& row : rows) {
        LiveTankDiagram::Inputs in;
        in.distanceM = row.d;
        in.fullM = row.f;
        in.emptyM = row.e;
        // A callback being set is what makes the limits editable, and with it a missing limit gets
        // a dash instead of no mark. It does nothing here because no row clicks.
        if (row.editable) in.onEditLimit = [](bool) {};
        LiveTankDiagram diagram(in);
        // The diagram received the raw limits above, while scaleM() gets zero and negative ones as
        // missing. The last row, with F at 0 and E at -1, therefore expects the same scale and
        // dashes as the row with no limits.
        const double f = row.f && *row.f > 0 ? *row.f : 0;
        const double e = row.e && *row.e > 0 ? *row.e : 0;
        EXPECT_NEAR(LiveTankDiagram::scaleM(row.d, f > 0 ? std::optional(f) : std::nullopt, e > 0 ? std::optional(e) : std::nullopt),
                    row.scale, 1e-9);
        QStringList shown;
        for (const LiveTankDiagram::Mark& m : diagram.marks()) shown << m.letter + QStringLiteral("=") + m.text;
        EXPECT_EQ(shown, row.marks);
    }
    // The editable placeholders stand at 0.15 × S (F) and on the bottom (E).
    LiveTankDiagram::Inputs editable;
    editable.onEditLimit = [](bool) {};
    // Without D, F and E the scale S is 0.648, so E stands at 0.648 and F at 0.15 × 0.648 =
    // 0.0972. E is at index 0 because of the column order.
    const QList<LiveTankDiagram::Mark> placeholders = LiveTankDiagram(editable).marks();
    EXPECT_NEAR(placeholders[0].valueM, 0.648, 1e-9);
    EXPECT_NEAR(placeholders[1].valueM, 0.15 * 0.648, 1e-9);
    // y(v) on a 190 px drawing: the top at 10, the scale's depth on the bottom line, clamped beyond.
    EXPECT_DOUBLE_EQ(LiveTankDiagram::yOf(0, 2.3, 190), 10);
    EXPECT_DOUBLE_EQ(LiveTankDiagram::yOf(2.3, 2.3, 190), 187);
    // The scale covers 187 - 10 = 177 px, so 1.2 of 2.3 m lies about 92.3 px below the top line,
    // at y ≈ 102.3.
    EXPECT_DOUBLE_EQ(LiveTankDiagram::yOf(1.2, 2.3, 190), 10 + 177 * 1.2 / 2.3);
    EXPECT_DOUBLE_EQ(LiveTankDiagram::yOf(5, 2.3, 190), 187);
}

// Uses one drawing for three things: which marks a near reading leaves, how far around a box a
// click still counts, and which limit a real mouse click reports. A hit answers true for F, false
// for E and nothing for a point outside both.
TEST(QelvoTankDiagram, NearDrawsNoDMarkAndClicksNearFOpenFWhichWinsAnOverlap) {
    QList<bool> opened;
    LiveTankDiagram::Inputs in;
    in.distanceM = 0.05;
    // Set together with a valid distance of 0.05, so a missing D mark below comes from this flag
    // and not from a missing reading.
    in.near = true;
    in.fullM = 0.3;
    in.emptyM = 2.3;
    in.onEditLimit = [&](bool isFull) { opened.append(isFull); };
    LiveTankDiagram diagram(in);
    diagram.resize(340, 190);
    // The widget is not shown in this test. Painting it into an image gives it a paint pass before
    // its boxes are asked for.
    QImage image(340, 190, QImage::Format_ARGB32);
    diagram.render(&image);
    QStringList letters;
    for (const LiveTankDiagram::Mark& m : diagram.marks()) letters << m.letter;
    EXPECT_EQ(letters, QStringList({"E", "F"}));
    // Both boxes are optional and are dereferenced below, so the test has to stop here if one is
    // missing.
    ASSERT_TRUE(diagram.fullBox() && diagram.emptyBox());
    const QRectF f = *diagram.fullBox();
    // The clickable area is larger than the box: 8 px beyond the right edge still counts as F, and
    // 12 px, on the next line, no longer does.
    EXPECT_EQ(diagram.hitTest(QPointF(f.right() + 8, f.center().y())), std::optional<bool>(true));
    EXPECT_EQ(diagram.hitTest(QPointF(f.right() + 12, f.center().y())), std::nullopt);
    EXPECT_EQ(diagram.hitTest(diagram.emptyBox()->center()), std::optional<bool>(false));
    // Goes through the widget's own mouse handling rather than hitTest(), this time 8 px to the
    // left of F. The list must then hold a single true, so one click may not report twice.
    QTest::mouseClick(&diagram, Qt::LeftButton, {}, QPoint(int(f.left()) - 8, int(f.center().y())));
    EXPECT_EQ(opened, QList<bool>({true}));
}

// The drawing is one widget with two stops for the keyboard. Tab from outside enters at F, a
// second Tab moves to E without leaving the widget, and a third hands the focus on. Return and
// Space are each tried on a different stop, so the recorded list shows both the stop and the key
// that worked.
TEST(QelvoTankDiagram, TabReachesFThenEAndEnterOrSpaceOpensTheEditorAndTheBoxesShowAPointer) {
    QList<bool> opened;
    LiveTankDiagram::Inputs in;
    in.fullM = 0.3;
    in.emptyM = 2.3;
    in.onEditLimit = [&](bool isFull) { opened.append(isFull); };
    QWidget window;
    // Qt's default tab order follows the order in which the children are created, so these three
    // have to be made as before, diagram, after.
    auto* before = new QPushButton(&window);
    auto* diagram = new LiveTankDiagram(in, &window);
    auto* after = new QPushButton(&window);
    diagram->setGeometry(0, 40, 340, 190);
    after->move(0, 240);
    window.resize(340, 280);
    window.show();
    window.activateWindow();
    // Keyboard focus takes effect in an active window; without this wait the hasFocus() checks
    // could fail on timing alone.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QImage image(340, 190, QImage::Format_ARGB32);
    diagram->render(&image);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(diagram->hasFocus());
    QTest::keyClick(diagram, Qt::Key_Return);
    QTest::keyClick(diagram, Qt::Key_Tab);
    ASSERT_TRUE(diagram->hasFocus()) << "Tab moves from F to E inside the drawing";
    QTest::keyClick(diagram, Qt::Key_Space);
    QTest::keyClick(diagram, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    // true came from Return on F and false from Space on E. The Tab presses must add nothing.
    EXPECT_EQ(opened, QList<bool>({true, false}));

    QTest::mouseMove(diagram, diagram->fullBox()->center().toPoint());
    EXPECT_EQ(diagram->cursor().shape(), Qt::PointingHandCursor);
    // A point off both boxes, so the pointing hand has to be taken back and not merely set once.
    QTest::mouseMove(diagram, QPoint(300, 100));
    EXPECT_EQ(diagram->cursor().shape(), Qt::ArrowCursor);
}

// Pins the split of work in the cache: get() adds an entry for a new combination, and trim()
// decides whether to clear. At 31 entries trim() keeps everything, at 32 it drops everything, and
// there is no partial removal of older entries.
TEST(QelvoTankDiagram, TheTextCacheIsEmptiedWholeAtThirtyTwoEntries) {
    QelvoTextCache cache;
    QFont font;
    for (int i = 0; i < 31; ++i) cache.get(QString::number(i), font, Qt::black);
    cache.trim();
    EXPECT_EQ(cache.size(), 31);
    cache.get(QStringLiteral("0"), font, Qt::black);  // a hit adds nothing
    EXPECT_EQ(cache.size(), 31);
    cache.get(QStringLiteral("0"), font, Qt::red);  // another colour is another entry
    EXPECT_EQ(cache.size(), 32);
    // get() has let the cache reach 32 by itself, so the limit takes effect in trim() and not
    // during a lookup.
    cache.trim();
    EXPECT_EQ(cache.size(), 0);
}

// Movement needs two conditions at once, the widget shown and animations on. The steps change one
// of them at a time, in both orders, and check that the answer follows at once, without a new show
// or a new widget.
TEST(QelvoTankDiagram, TheSurfaceMovesOnlyWhileShownWithAnimationsOn) {
    // Off while the diagram is built, then on while it is still hidden, so the first check covers
    // a change of the setting that reaches a diagram not yet shown.
    AnimationSetting::I().setEnabled(false);
    LiveTankDiagram diagram({1.2, 0.3, 2.3, false, {}, std::nullopt, std::nullopt});
    diagram.resize(320, 200);
    AnimationSetting::I().setEnabled(true);
    EXPECT_FALSE(diagram.animating()) << "never shown";
    diagram.show();
    EXPECT_TRUE(diagram.animating());
    AnimationSetting::I().setEnabled(false);
    EXPECT_FALSE(diagram.animating());
    AnimationSetting::I().setEnabled(true);
    EXPECT_TRUE(diagram.animating());
    diagram.hide();
    EXPECT_FALSE(diagram.animating());
}

}  // namespace detail_qelvo_check_page_test

namespace detail_qelvo_check_page_test {

// A page stack as the shell keeps it: pages pushed, replaced and closed by the navigator.
class StackHost : public PageHost {
public:
    StackHost() : PageHost(600, 800) {}
    // The new page goes to the end of the list, which is the top of the stack. The cast gives null
    // for an object that is not a widget, so callers have to pass pages.
    void pushPage(QObject* page) override { stack.append(hold(qobject_cast<QWidget*>(page))); }
    // Needs a page on the stack, as takeLast() requires a non-empty list. The old page goes
    // through deleteLater() because the call can come from its own button or step handler, which
    // must still be able to return.
    void replaceTop(QObject* page) override {
        QWidget* top = stack.takeLast();
        top->deleteLater();
        pushPage(page);
    }
    // Walks down from the top and stops before index 0, so the bottom page stays whatever is
    // asked. Going backwards also means that removing an entry does not shift those still to be
    // visited.
    void closePage(QObject* page) override {
        for (qsizetype i = stack.size() - 1; i > 0; --i)
            if (stack[i] == page) stack.takeAt(i)->deleteLater();
    }
    QList<QWidget*> stack;
};

// Follows the guide both ways it can be opened. Started live, it gives up its place to the check,
// whether skipped or finished, so the stack stays at two pages. Opened read-only from the check,
// it lies on top as a third page, and finishing it uncovers the check below.
TEST(QelvoInstallGuide, StartLiveSkipOrFinishPutsTheCheckInItsPlaceReadOnlyFinishReturns) {
    ModuleVM module;
    module.mid = QStringLiteral("G1");
    for (const bool skip : {true, false}) {
        StackHost host;
        // Fills index 0, so the guide is the second page and closePage() has a page below it to
        // return to.
        host.stack.append(host.hold(new QWidget));  // the tank settings
        // The host is not passed in; the page arrives through the pushPage() override, which is
        // how the stack grows to two.
        QELvoInstallGuideV::openQelvoInstall(module, 3, 1, [](double, double) {});
        ASSERT_EQ(host.stack.size(), 2);
        auto* guide = qobject_cast<QELvoInstallGuideV*>(host.stack.last());
        ASSERT_TRUE(guide);
        EXPECT_TRUE(guide->startLive());
        if (skip) {
            guide->walkthrough()->skipButton()->click();
        } else {
            // With n steps, n - 1 calls reach the last step and one more finishes. That last call
            // replaces the guide, yet the loop condition still reads it afterwards; this works
            // because replaceTop() defers the deletion.
            for (int i = 0; i < guide->walkthrough()->stepCount(); ++i) guide->walkthrough()->next();
        }
        ASSERT_EQ(host.stack.size(), 2) << "the guide is replaced, not covered";
        auto* check = qobject_cast<QELvoInstallV*>(host.stack.last());
        ASSERT_TRUE(check);
        // Sensor 3 and module G1 were given to the guide, so these checks show that it hands both
        // on to the page that replaces it.
        EXPECT_EQ(check->feed()->sensorId(), 3);
        EXPECT_EQ(check->feed()->module().mid, QStringLiteral("G1"));

        // From the check, the guide opens read-only and its finish returns to that same check.
        QELvoInstallGuideV::openReadOnly(module, 3);
        ASSERT_EQ(host.stack.size(), 3);
        auto* again = qobject_cast<QELvoInstallGuideV*>(host.stack.last());
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->startLive());
        // Here the last next() ends in closePage(), again with a deferred deletion, so reading the
        // step count once more is still possible.
        for (int i = 0; i < again->walkthrough()->stepCount(); ++i) again->walkthrough()->next();
        ASSERT_EQ(host.stack.size(), 2);
        // Compares pointers: a fresh check with the same module would fail, because the user's
        // state in the old one would be gone.
        EXPECT_EQ(host.stack.last(), check);
    }
}

}  // namespace detail_qelvo_check_page_test

namespace detail_qelvo_check_page_test {

TEST(QelvoAlignHelp, TheTimelineAtItsKeyMoments) {
    const struct {
        double t;
        int quality;
        int reached;
        bool arrow;
        bool aligned;
    } rows[] = {
        {0, 0, 1, false, false},      // the starting tilt
        {1.5, 0, 1, true, false},     // the still picture
        {4.6, 40, 2, true, false},    // reads the tilt of 4.2 s
        {5.8, 100, 2, true, false},   // reads the tilt of 5.4 s
        {8.2, 100, 3, false, true},
        {9.0, 100, 3, false, true},
        {9.59, 100, 3, false, true},
        {9.8, 100, 3, false, false},  // fading, still reading the level tilt of 9.4 s
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AlignTimeline::quality(row.t), row.quality) << row.t;
        EXPECT_EQ(AlignTimeline::reached(row.t), row.reached) << row.t;
        EXPECT_EQ(AlignTimeline::arrowShown(row.t), row.arrow) << row.t;
        EXPECT_EQ(AlignTimeline::aligned(row.t), row.aligned) << row.t;
    }
    // The pair holds two independent tilts. At 4.6 the second has reached 0 while the first is
    // still at its starting 0.75, so they are levelled one after the other.
    EXPECT_EQ(AlignTimeline::tilt(0), std::make_pair(0.75, 0.7));
    EXPECT_EQ(AlignTimeline::tilt(4.6), std::make_pair(0.75, 0.0));
    // The first tilt has changed sign since 4.6, from 0.75 to -0.65: it swings past level before
    // it settles.
    EXPECT_DOUBLE_EQ(AlignTimeline::tilt(5.8).first, -0.65);
    EXPECT_NEAR(AlignTimeline::opacity(9.8), 0.15, 1e-12);
    EXPECT_EQ(AlignTimeline::opacity(9.0), 1);
    // Quality moves in steps of 20, so a value such as 50 may not appear anywhere in the loop,
    // including between the key moments above.
    for (double t = 0; t < 10; t += 0.05) EXPECT_EQ(AlignTimeline::quality(t) % 20, 0) << t;
}

// Switching animations off leaves a chosen still picture rather than wherever the loop happened to
// be. Switching them on again while the widget is shown must start the loop without a new show.
TEST(QelvoAlignHelp, WithAnimationsOffTheDrawingStandsAtOneAndAHalfSeconds) {
    AnimationSetting::I().setEnabled(false);
    SensorAlignAnimation still;
    still.resize(300, 124);
    still.show();
    EXPECT_FALSE(still.animating());
    // progress() is a fraction of the ten-second loop, so 0.15 stands for 1.5 s, the moment the
    // timeline test calls the still picture.
    EXPECT_DOUBLE_EQ(still.progress() * 10, 1.5);
    AnimationSetting::I().setEnabled(true);
    EXPECT_TRUE(still.animating());
    // Hidden, the loop stops.
    still.hide();
    EXPECT_FALSE(still.animating());
}

}  // namespace detail_qelvo_check_page_test

namespace detail_qelvo_check_page_test {

// A module reached over its local link whose level sensor (connection code `p`) reads as given.
// Sensor 1's settings: a tank of `tankType` whose surface lies 0.3 m (full) to 2.3 m (empty) below it.
SensorCM1 tankConfig(std::optional<qint64> tankType = 1) {
    SensorCM1 config;
    // Matches the sensor id that levelModule() sets, so the settings belong to the sensor the
    // pages are opened for.
    config.i = 1;
    QELvoData tank;
    tank.t = tankType;
    tank.min = 0.3;
    tank.max = 2.3;
    config.qelvo = tank;
    return config;
}

// Builds module S1 with a local connection and a single sensor, id 1. Without a status the sensor
// gets no state at all, and then near is ignored too. The defaults for p and firmware are the ones
// for which the tests expect no LoRa note; a test overrides them to get one.
ModuleVM levelModule(std::optional<SensorState_Status> status, bool near, double percent, qint64 p = 31,
                     const QString& firmware = QStringLiteral("4.105+600"), double litres = 1040.4) {
    ModuleVM vm;
    vm.mid = QStringLiteral("S1");
    vm.v = firmware;
    vm.localStatus = WSReconnectStatus::connected;
    SensorVM1 sensor;
    sensor.id = 1;
    sensor.p = p;
    if (status) {
        SensorState2 state;
        state.status = *status;
        state.near = near;
        sensor.state = state;
    }
    sensor.qr = 1;
    // Type 4 is fixed at the distance 1.2 m, while types 5 and 6 carry the caller's level and
    // litres.
    for (const auto& [type, value] : QList<std::pair<int, double>>{{4, 1.2}, {5, percent}, {6, litres}, {7, 1200}}) {
        SensorValue v;
        v.t = SensorType_t::ofNumber(type);
        v.v = value;
        sensor.values.append(v);
    }
    vm.sensors_v1 = QList<SensorVM1>{sensor};
    return vm;
}

// Builds a new page for each row and compares its text, cards and notes without showing it. The
// rows differ from the plain reading in one respect at a time, so a failing row points to the rule
// behind it. A near surface hides the distance but keeps the level, while a status that is not OK
// hides both.
TEST(QelvoCheckPage, WhatThePageShowsForEachStateOfTheSensor) {
    const auto ok = SensorState_Status::sensorStateStatusOK;
    const struct {
        const char* name;
        ModuleVM module;
        // Type 4 is the lookup table case: it brings the lookup card and takes away the editing of
        // the limits.
        std::optional<qint64> tankType;
        const char* distance;
        std::optional<QString> level;
        bool errors;
        bool warningsCard;
        bool lookupCard;
        // Depends on the unrounded level: 60 shows the tip, while 59.5 is displayed as 60% and
        // does not.
        bool tip;
        QELvoInstallV::LoraNote lora;
    } rows[] = {
        {"reading", levelModule(ok, false, 52), 1, "1.20 m", QStringLiteral("52%"), false, true, false, false, QELvoInstallV::LoraNote::none},
        {"status not OK", levelModule(SensorState_Status::sensorStateStatusNA, false, 52), 1, "—", std::nullopt, true, false, false, false,
         QELvoInstallV::LoraNote::none},
        {"near", levelModule(ok, true, 52), 1, "—", QStringLiteral("52%"), false, true, false, false, QELvoInstallV::LoraNote::none},
        {"lookup table", levelModule(ok, false, 40), 4, "1.20 m", QStringLiteral("40%"), false, true, true, false,
         QELvoInstallV::LoraNote::none},
        {"fairly full", levelModule(ok, false, 60), 1, "1.20 m", QStringLiteral("60%"), false, true, false, true,
         QELvoInstallV::LoraNote::none},
        {"half up", levelModule(ok, false, 59.5), 1, "1.20 m", QStringLiteral("60%"), false, true, false, false,
         QELvoInstallV::LoraNote::none},
        {"LoRa, old base", levelModule(ok, false, 52, 60, QStringLiteral("4.105+443")), 1, "1.20 m", QStringLiteral("52%"), false, true,
         false, false, QELvoInstallV::LoraNote::oldFirmware},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QELvoInstallV page(row.module, 1, row.tankType);
        // The tank type is given to the constructor and again in the settings; both have to agree
        // for the row to describe one tank.
        page.feed()->setConfig(tankConfig(row.tankType));
        EXPECT_EQ(page.distanceText(), QString::fromUtf8(row.distance));
        EXPECT_EQ(page.levelText(), row.level);
        EXPECT_EQ(!page.view().errors.isEmpty(), row.errors);
        EXPECT_EQ(page.showsWarningsCard(), row.warningsCard);
        EXPECT_EQ(page.showsLookupCard(), row.lookupCard);
        EXPECT_EQ(page.showsTip(), row.tip);
        EXPECT_EQ(page.loraNote(), row.lora);
        EXPECT_EQ(page.limitsEditable(), !row.lookupCard);
        // The volume is checked for rows with a level, where the default 1040.4 litres is rounded
        // and grouped to 1,040 L.
        if (row.level) {
            EXPECT_EQ(page.volumeText(), std::optional<QString>(QStringLiteral("1,040 L")));
        }
    }
}

// A level or volume beyond any whole number shows as a missing one, and the page still paints.
TEST(QelvoCheckPage, BoundaryLevelsAndVolumes) {
    const auto ok = SensorState_Status::sensorStateStatusOK;
    const double inf = std::numeric_limits<double>::infinity();
    // The first four rows lie outside the range of a 64-bit integer, which ends near 9.22e18, so
    // 9.3e18 is just too large and has to count as missing. The others must survive: 2147483648 is
    // one more than a signed 32-bit integer holds, 9007199254740992 is 2 to the power 53, and -0.4
    // rounds to 0 without leaving a minus sign.
    const struct {
        double percent, litres;
        std::optional<QString> level, volume;
    } rows[] = {
        {1e300, 1e300, std::nullopt, std::nullopt},
        {-1e300, -1e300, std::nullopt, std::nullopt},
        {9.3e18, -9.3e18, std::nullopt, std::nullopt},
        {inf, -inf, std::nullopt, std::nullopt},
        {std::numeric_limits<double>::denorm_min(), 2147483648.0, QStringLiteral("0%"), QStringLiteral("2,147,483,648 L")},
        {-0.4, 9007199254740992.0, QStringLiteral("0%"), QStringLiteral("9,007,199,254,740,992 L")},
        {52, 1040.4, QStringLiteral("52%"), QStringLiteral("1,040 L")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.percent << " % " << row.litres << " L");
        PageHost host(420, 900);
        QELvoInstallV* page = host.hold(new QELvoInstallV(levelModule(ok, false, row.percent, 31, QStringLiteral("4.105+600"), row.litres), 1, 1));
        page->feed()->setConfig(tankConfig());
        EXPECT_EQ(page->levelText(), row.level);
        EXPECT_EQ(page->volumeText(), row.volume);
        // The picture is thrown away. The call forces a full paint, so that drawing code which
        // uses the raw level is run with these values as well.
        page->grab();
    }
}

// Every frame of the sensor changes what the check says, not which parts it has: after ten frames the
// focused button is the same button, still focused, and Space on it still acts.
TEST(QelvoCheckPage, TenFramesKeepTheFocusedButtonAndItsKey) {
    // A rebuild of the page on each frame would make a new button and lose the focus, so the test
    // keeps the button's pointer and compares it after ten frames.
    PageHost host(480, 900);
    auto* page = host.hold(new QELvoInstallV(levelModule(SensorState_Status::sensorStateStatusOK, false, 52), 1, 1));
    page->feed()->setConfig(tankConfig());
    emit page->feed()->changed();  // the first frame settles what the check finds
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions pending, so they are sent by hand. Otherwise a
    // replaced button could linger and still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* report = page->findChild<QPushButton*>(QStringLiteral("wlCheckReport"));
    ASSERT_TRUE(report);
    // The focus check further down needs an active window, as focusWidget() reports the focus of
    // the active one.
    host.activateWindow();
    report->setFocus(Qt::TabFocusReason);
    for (int frame = 1; frame <= 10; ++frame) {
        emit page->feed()->changed();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_EQ(page->findChild<QPushButton*>(QStringLiteral("wlCheckReport")), report) << "the same button";
    EXPECT_EQ(QApplication::focusWidget(), report);
    // A key press rather than click(), so it passes through the same focused button a keyboard
    // user would be on.
    QTest::keyClick(report, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("wlReportPrep")), nullptr) << "the press was delivered";
}

// "Reading looks wrong?" opens the two common problems in a bottom sheet with its drag handle.
TEST(QelvoCheckPage, CommonProblemsOpenInABottomSheet) {
    PageHost host(480, 900);
    auto* page = host.hold(new QELvoInstallV(levelModule(SensorState_Status::sensorStateStatusOK, false, 52), 1, 1));
    page->feed()->setConfig(tankConfig());
    emit page->feed()->changed();
    QCoreApplication::processEvents();
    auto* wrong = page->findChild<QPushButton*>(QStringLiteral("wlCheckReadingWrong"));
    ASSERT_TRUE(wrong);
    wrong->click();
    QWidget* sheet = nullptr;
    // The sheet need not be there when click() returns, so the condition is polled for up to five
    // seconds. The lambda stores the card in sheet, which the checks below use.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Other modal frames may exist under the host; visibility and the card's object name pick
        // out the right one.
        for (ModalFrame* frame : host.findChildren<ModalFrame*>())
            if (frame->isVisible() && frame->card()->objectName() == QLatin1String("wlProblemsSheet")) sheet = frame->card();
        return sheet != nullptr;
    }, 5000));
    EXPECT_TRUE(sheet->findChild<SheetDragHandle*>());
    const auto* points = sheet->findChild<GuidePoints*>();
    ASSERT_TRUE(points);
    ASSERT_EQ(points->points().size(), 2);
    EXPECT_TRUE(points->points()[0].text.startsWith(QStringLiteral("The reading stays fixed")));
    EXPECT_TRUE(points->points()[1].text.startsWith(QStringLiteral("The reading drops out")));
    // A sheet stands on the window's bottom edge.
    const QWidget* frame = sheet->parentWidget();
    // geometry() is given in the parent's coordinates and so is the frame's rect(), which lets the
    // two bottom edges be compared directly.
    EXPECT_EQ(sheet->geometry().bottom(), frame->rect().bottom());
    // Closes the sheet while the window it stands on still exists, before the host goes out of
    // scope.
    ModalFrame::dismissTop(host.window());
}

// A finding is its text after the app's symbol, not after an emoji: the error symbol for an error,
// the warning symbol for a warning; a check without findings says so after a check mark.
TEST(QelvoCheckPage, FindingsStandAfterTheAppsSymbols) {
    // Runs once with an error and once with a healthy status. The first must give findings; the
    // second may give none, but still has to show at least one symbol.
    for (const std::optional<SensorState_Status> status :
         {std::optional(SensorState_Status::sensorStateStatusError), std::optional(SensorState_Status::sensorStateStatusOK)}) {
        PageHost host(480, 900);
        auto* page = host.hold(new QELvoInstallV(levelModule(status, false, 52), 1, 1));
        page->feed()->setConfig(tankConfig());
        emit page->feed()->changed();
        QCoreApplication::processEvents();
        int symbols = 0;
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            // Symbols are recognised by the start of their object name, whatever kind they are.
            // The pixmap check catches a symbol that is present but failed to load its picture.
            if (!label->objectName().startsWith(QLatin1String("wlSymbol-"))) continue;
            ++symbols;
            EXPECT_FALSE(label->pixmap().isNull()) << label->objectName().toStdString();
        }
        EXPECT_GT(symbols, 0);
        const QList<QLabel*> findings = page->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^wlFinding-")));
        if (status == SensorState_Status::sensorStateStatusError) {
            EXPECT_FALSE(findings.isEmpty()) << "a sensor reporting an error is a finding";
        }
        for (const QLabel* finding : findings) {
            const QString shown = finding->text();
            // Looks at the start of the text, since that is where an emoji used as a marker would
            // stand.
            EXPECT_FALSE(shown.startsWith(QStringLiteral("⚠")) || shown.startsWith(QStringLiteral("⛔")) || shown.startsWith(QStringLiteral("✓")))
                << shown.toStdString();
            const QWidget* line = finding->parentWidget();
            // Searches the finding's own line, so a symbol elsewhere on the page does not count
            // for it.
            const bool marked = line->findChild<QLabel*>(QStringLiteral("wlSymbol-error")) || line->findChild<QLabel*>(QStringLiteral("wlSymbol-warning"));
            EXPECT_TRUE(marked) << finding->objectName().toStdString();
        }
    }
}

// The app bar carries the module's transport chips, in their full form.
TEST(QelvoCheckPage, TheAppBarShowsTheModulesTransportChips) {
    PageHost host(480, 900);
    // No settings and no frame are given, so the chips have to be there as soon as the page is
    // built.
    auto* page = host.hold(new QELvoInstallV(levelModule(SensorState_Status::sensorStateStatusOK, false, 52), 1, 1));
    auto* chips = page->findChild<DeviceLinkStatus*>(QStringLiteral("wlCheckLinkStatus"));
    ASSERT_TRUE(chips);
    EXPECT_FALSE(chips->isCompact());
    const QWidget* bar = page->findChild<CAppBar2*>();
    ASSERT_TRUE(bar);
    // The chips were found by name anywhere on the page; this ties them to the bar, at whatever
    // depth they sit in it.
    EXPECT_TRUE(bar->isAncestorOf(chips));
}

}  // namespace detail_qelvo_check_page_test
