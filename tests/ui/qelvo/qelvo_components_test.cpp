// The tank components: the legacy fill percent, the gauge (states, slosh, flow, the painter's pure
// functions), the signal quality row and the lookup-table editor.

#include "fake_clock.h"
#include "page_host.h"
#include "scroll_away.h"
#include "wait_until.h"

#include "l10n/app_localizations.h"
#include "platform/animation_setting.h"
#include "theme/app_theme.h"
#include "views/qelvo/level_lookup_editor.h"
#include "views/qelvo/module_qelvo.h"
#include "views/qelvo/qelvo_signal_quality.h"
#include "views/qelvo/water_level_gauge.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/lazy_rows.h"
#include "wids/shown_gate.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPaintEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace detail_qelvo_components_test {

using namespace std::chrono_literals;

// NaN compares false with everything, so a plain limit or clamp check does not catch it. The
// percent and gauge cases pass it in to pin that it gives no value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs the tests on a clock that moves when a test advances it, so flow phases can be checked as
// exact numbers. Painting and event delivery still take real time, which is why tests also call
// settle() or waitUntil().
class QelvoComponents : public testing::Test {
protected:
    // The animation setting is shared by the whole process, and several tests switch it off and
    // on, so the starting state is fixed here rather than taken from the test before.
    void SetUp() override { AnimationSetting::I().setEnabled(true); }
    void TearDown() override {
        // This also runs after a failed ASSERT has left a test halfway, so neither switched-off
        // animations nor the Persian of the quality row test leaks into the next test.
        AnimationSetting::I().setEnabled(true);
        installAppLanguage(QStringLiteral("en"));
    }
    // Must be declared before installed_, which is built from it: members are destroyed in reverse
    // order, so the clock outlives its installation.
    FakeClock clock_;
    ScopedClock installed_{clock_};
};

// ---- Legacy fill percent ----

TEST_F(QelvoComponents, LegacyPercentFollowsTheTankShape) {
    // Builds a sensor from a measured distance, not a level: min is the distance when full and max
    // the distance when empty, so a larger value means less liquid.
    const auto tank = [](std::optional<double> d, std::optional<double> min, std::optional<double> max, std::optional<QELvoType> shape) {
        ModuleSensorV0 s;
        s.value = d;
        s.min = min;
        s.max = max;
        s.shape = shape;
        return s;
    };
    struct Case {
        const char* what;
        ModuleSensorV0 sensor;
        std::optional<double> percent;
    };
    // The straight shapes are linear: (230 - 80) / (230 - 30) = 75. The lying cylinder goes by the
    // area of the circle segment, about 80.45 at three quarters of the height. Its results are
    // pinned as they come, so the full one is 100.0029 and not cut to 100, while distances outside
    // the limits still count as full or empty.
    const Case cases[] = {
        {"shape NA", tank(80, 30, 230, QELvoType::NA), 75},
        // No shape, or a number the shapes do not have (read as none), is not NA: no percent.
        {"no shape", tank(80, 30, 230, std::nullopt), std::nullopt},
        {"a shape number not in the table", tank(80, 30, 230, QELvoType::fromInt(7)), std::nullopt},
        {"cube", tank(80, 30, 230, QELvoType::CUBIC), 75},
        {"standing cylinder", tank(80, 30, 230, QELvoType::CYL_VER), 75},
        {"lying cylinder", tank(80, 30, 230, QELvoType::CYL_HOR), 80.4523},
        {"closer than full", tank(10, 30, 230, QELvoType::CUBIC), 100},
        {"closer than full, lying", tank(10, 30, 230, QELvoType::CYL_HOR), 100.0029},
        {"beyond empty", tank(300, 30, 230, QELvoType::CUBIC), 0},
        {"beyond empty, lying", tank(300, 30, 230, QELvoType::CYL_HOR), 0},
        {"half a lying cylinder", tank(130, 30, 230, QELvoType::CYL_HOR), 50.0015},
        {"equal limits", tank(80, 50, 50, QELvoType::CUBIC), std::nullopt},
        {"no full distance", tank(80, std::nullopt, 230, QELvoType::CUBIC), std::nullopt},
        {"no empty distance", tank(80, 30, std::nullopt, QELvoType::CUBIC), std::nullopt},
        {"limits the wrong way round", tank(80, 230, 30, QELvoType::CUBIC), std::nullopt},
        {"a reading that is not a number", tank(kNaN, 30, 230, QELvoType::CUBIC), std::nullopt},
        {"no reading", tank(std::nullopt, 30, 230, QELvoType::CUBIC), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> got = ModuleQELvo::getQELvosorPercent(c.sensor);
        // An ASSERT, since the comparison below dereferences both optionals.
        ASSERT_EQ(got.has_value(), c.percent.has_value());
        if (got) {
            // Half a unit in the fourth decimal, the precision the table is written in; it is
            // tight enough to tell 100.0029 from 100.
            EXPECT_NEAR(*got, *c.percent, 0.00005);
        }
    }
}

// ---- The gauge ----

TEST_F(QelvoComponents, GaugeStates) {
    // One gauge reading and what it must show. A reading without a value has fraction 0 but is not
    // low, which keeps it apart from a tank that is really empty, such as the -5 case.
    struct Case {
        std::optional<double> percent;
        QString text;
        bool hasValue;
        bool low;
        double fraction;
    };
    // The low mark of 15 is inclusive and is compared before rounding: 15 is low, while 15.01 is
    // not, though both read 15%. The fraction also keeps the unrounded value, and readings outside
    // 0 to 100 are clamped in both text and fraction.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("—"), false, false, 0},
        {kNaN, QStringLiteral("—"), false, false, 0},
        {15, QStringLiteral("15%"), true, true, 0.15},
        {15.01, QStringLiteral("15%"), true, false, 0.1501},
        {130, QStringLiteral("100%"), true, false, 1},
        {-5, QStringLiteral("0%"), true, true, 0},
        {42.5, QStringLiteral("43%"), true, false, 0.425},
        {42.4, QStringLiteral("42%"), true, false, 0.424},
    };
    const QColor amber(0xF6B23E), blue(0x5AA0EC);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + (c.percent ? " from " + std::to_string(*c.percent) : ""));
        // The arguments are width, height, the percent at or below which the tank counts as low,
        // and whether the liquid flows.
        WaterLevelGauge gauge(c.percent, 64, 140, 15, true);
        EXPECT_EQ(gauge.size(), QSize(64, 140));
        EXPECT_EQ(gauge.text(), c.text);
        // Fixed left to right so that a right-to-left language such as Persian does not reorder
        // the number and its sign.
        EXPECT_EQ(gauge.textLabel()->layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(gauge.hasValue(), c.hasValue);
        EXPECT_EQ(gauge.isLow(), c.low);
        EXPECT_NEAR(gauge.fraction(), c.fraction, 1e-9);  // the first build starts at the target
        const TankPainter::Frame frame = gauge.frame();
        // The two colours above belong to the light scheme, so the check is skipped when the
        // current theme is dark. The dark pair is checked below without a gauge.
        if (!AppTheme::current().isDark()) {
            EXPECT_EQ(frame.colors.liquidTop, c.low ? amber : blue);
        }
    }
    // The dark theme's pairs.
    EXPECT_EQ(TankColors::of(AppTheme::schemeFor(ThemeMode::dark), true).liquidBottom, QColor(0xB9781F));
    EXPECT_EQ(TankColors::of(AppTheme::schemeFor(ThemeMode::dark), false).liquidTop, QColor(0x6FB0F5));
    EXPECT_EQ(TankColors::of(AppTheme::schemeFor(ThemeMode::light), false).liquidBottom, QColor(0x2468C4));
}

TEST_F(QelvoComponents, APointOrMoreSloshesAndAnimationsOffRest) {
    PageHost host(200, 200);
    // Switched off before the gauge is built and shown, because the first show would otherwise
    // start a slosh.
    AnimationSetting::I().setEnabled(false);
    auto* gauge = host.hold(new WaterLevelGauge(40, 64, 140, 15, true));
    // Animations off: the first slosh jumps to rest and no flow runs.
    EXPECT_FALSE(gauge->isSloshRunning());
    // The slosh value runs from 0, just disturbed, to 1, at rest.
    EXPECT_EQ(gauge->sloshValue(), 1);
    EXPECT_FALSE(gauge->isFlowRunning());
    // With the flow running this would move the phase by 500 / 5000 = 0.1.
    clock_.advance(500ms);
    EXPECT_EQ(gauge->flowPhase(), 0);
    // Twenty points would slosh with animations on, so this shows that the setting is consulted on
    // a change of value as well as on the first show.
    gauge->setPercent(60);
    EXPECT_FALSE(gauge->isSloshRunning());

    // The existing gauge has to follow the switch by itself: nothing is set on it between this
    // line and the check.
    AnimationSetting::I().setEnabled(true);
    EXPECT_TRUE(gauge->isFlowRunning());
    struct Step {
        std::optional<double> to;
        bool sloshes;
    };
    // Sets the base for the steps below. The slosh it starts is ended by the switch at the top of
    // the loop.
    gauge->setPercent(40);
    // The steps build on each other: 40 to 40.6 is under a point and stays calm, 40.6 to 41.6 is a
    // full point and sloshes. Losing the value or getting one back sloshes whatever the size, but
    // none to none is no change.
    for (const Step& s : {Step{40.6, false}, Step{41.6, true}, Step{std::nullopt, true}, Step{std::nullopt, false}, Step{10, true}}) {
        SCOPED_TRACE(s.to ? std::to_string(*s.to) : "none");
        AnimationSetting::I().setEnabled(false);  // stops a running slosh at rest
        AnimationSetting::I().setEnabled(true);
        EXPECT_FALSE(gauge->isSloshRunning());
        gauge->setPercent(s.to);
        EXPECT_EQ(gauge->isSloshRunning(), s.sloshes);
        if (s.sloshes) {
            // A slosh that has just begun is near 0. The margin leaves room for a little progress
            // between the start and this read.
            EXPECT_LT(gauge->sloshValue(), 0.1);
        }
    }
}

TEST_F(QelvoComponents, FlowRunsOnTheClockOnlyWhileShown) {
    PageHost host(200, 200);
    auto* gauge = host.hold(new WaterLevelGauge(50, 64, 140, 15, true));
    ASSERT_TRUE(gauge->isFlowRunning());
    // Three beats of the frame clock. The phase is the share of a 5000 ms cycle, so 249 ms gives
    // 0.0498.
    clock_.advance(83ms * 3);
    EXPECT_NEAR(gauge->flowPhase(), 249.0 / 5000, 1e-9);
    // Minimised, the flow stops and resumes where it was.
    host.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(gauge->isFlowRunning());
    // Time spent minimised must not count: the next phase expected is (249 + 83) / 5000, not one
    // that has jumped by the two seconds.
    clock_.advance(2s);
    host.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(gauge->isFlowRunning());
    clock_.advance(83ms);
    EXPECT_NEAR(gauge->flowPhase(), 332.0 / 5000, 1e-9);
    // Hidden, and with animations off, nothing ticks.
    gauge->hide();
    EXPECT_FALSE(gauge->isFlowRunning());
    gauge->show();
    EXPECT_TRUE(gauge->isFlowRunning());
    AnimationSetting::I().setEnabled(false);
    EXPECT_FALSE(gauge->isFlowRunning());
    AnimationSetting::I().setEnabled(true);
    // A gauge that does not flow never starts its timer.
    auto* still = host.hold(new WaterLevelGauge(50, 64, 140, 15, false));
    EXPECT_FALSE(still->isFlowRunning());
}

// Counts the paints of the widgets it watches, and the rectangles they were asked for.
struct PaintWatch : QObject {
    // An entry appears when a widget is first painted, so the size of the map is the number of
    // widgets painted. Read it with value(), because operator[] would add an entry for a widget
    // that was not.
    QMap<QObject*, QList<QRect>> paints;
    // Returns false so that the watched widget still gets its paint event and the screen stays as
    // it would be without the watcher.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) paints[watched].append(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// Pins the cost of a flow frame: which widgets are painted, how large the painted band is, and
// that painting just the band gives the same picture as painting the whole gauge.
TEST_F(QelvoComponents, OnACardAFlowFrameRepaintsTheWavesOfTheGaugeAlone) {
    PageHost host(300, 300);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    auto* gauge = new WaterLevelGauge(50, 64, 140, 15, true);
    row->addWidget(gauge);
    auto* beside = new QLabel(QStringLiteral("Main Tank"));
    row->addWidget(beside);
    auto* card = host.hold(new AppCard(content, AppCard::Handlers{[] {}, {}, {}}, QMargins(14, 12, 14, 12)));
    settle(20ms);
    // The waves are higher during a slosh, so the band would be too. Switching off and on ends the
    // slosh and leaves the flow running.
    AnimationSetting::I().setEnabled(false);  // the first show's slosh to rest
    AnimationSetting::I().setEnabled(true);
    settle(20ms);
    ASSERT_TRUE(gauge->isFlowRunning());
    // On the card's face the gauge paints that face itself.
    EXPECT_TRUE(gauge->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(AppCard::faceBehind(gauge), card->faceColor());
    EXPECT_EQ(gauge->accessibleName(), QStringLiteral("50%"));

    // Installed after the first paints have settled, so only what the flow frames cause is
    // counted. Being declared after the host, it is destroyed first, and Qt then drops it as an
    // event filter.
    PaintWatch watch;
    for (QWidget* watched : {card->window(), static_cast<QWidget*>(card), content, static_cast<QWidget*>(beside), static_cast<QWidget*>(gauge)})
        watched->installEventFilter(&watch);
    // Each beat gets its own settle(): Qt merges pending updates of a widget, so advancing three
    // beats at once could end in a single paint.
    for (int frame = 0; frame < 3; ++frame) {
        clock_.advance(FrameBeat::kPeriod);
        settle(20ms);
    }
    // Each frame: the band the waves sweep at rest around the half mark (inner tank 4 to 60 across and
    // 132 high, surface at y 70), inside the tank: its body, marks and outline stay as they are.
    ASSERT_EQ(watch.paints.value(gauge).size(), 3);
    for (const QRect& band : watch.paints.value(gauge)) {
        EXPECT_TRUE(QRect(4, 4, 56, 132).contains(band)) << band.x() << "," << band.y() << " " << band.width() << "x" << band.height();
        // At rest the amplitude is 1.6 and the second wave adds at most 30 percent, so the surface
        // moves about 2.1 to either side of y 70. Sixteen leaves room around that and is still far
        // below the 132 of the tank.
        EXPECT_LE(band.height(), 16);
        EXPECT_TRUE(band.contains(QPoint(32, 70)));
    }
    // Nothing else is drawn again for a frame: not the card, what it holds, the label beside, the window.
    EXPECT_EQ(watch.paints.size(), 1);
    // What the frames leave on screen is the gauge's whole drawing at that moment: the kept layers and
    // the band's liquid fit together.
    const QImage onScreen = host.screen()->grabWindow(host.winId()).toImage().copy(QRect(gauge->mapTo(&host, QPoint(0, 0)), gauge->size()));
    // grab() sends the gauge a full paint, which the watcher would record too, so the paint counts
    // have to be checked before this line.
    const QImage whole = gauge->grab().toImage();
    // The rectangle cut from the screen is in widget units and the images are read by pixel, so
    // the comparison relies on a device pixel ratio of 1. Stopping on a mismatch keeps the loop
    // below inside both images.
    ASSERT_EQ(onScreen.size(), whole.size());
    int worst = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = onScreen.pixel(x, y), b = whole.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    // The largest difference in one colour channel. Two steps of 255 allow for rounding where
    // layers are blended, but not for a wave left over from an earlier frame.
    EXPECT_LE(worst, 2);

    // Outside a card, or on a face with something styled between: the gauge leaves its background to
    // what lies below.
    auto* loose = host.hold(new WaterLevelGauge(50, 64, 140, 15, true));
    settle(20ms);
    EXPECT_FALSE(loose->testAttribute(Qt::WA_OpaquePaintEvent));
    // A filled widget between card and gauge hides the card's face, so the gauge may no longer
    // paint that face as its own background.
    content->setAutoFillBackground(true);
    EXPECT_EQ(AppCard::faceBehind(gauge), std::nullopt);
}

// Listeners share one beat instead of each running a timer from the moment it starts, so several
// gauges repaint together.
TEST_F(QelvoComponents, LoopsStartedAtOtherTimesTickOnOneBeat) {
    QObject first, second;
    QList<std::pair<char, qint64>> ticks;
    const auto at = [this] { return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(clock_.monotonic()).count()); };
    const qint64 start = at();
    ClockTimer a = FrameBeat::listen(&first, [&] { ticks.append({'a', at() - start}); });
    clock_.advance(40ms);
    ClockTimer b = FrameBeat::listen(&second, [&] { ticks.append({'b', at() - start}); });
    // 40 + 43 reaches the first beat at 83 and one more period the second at 166. With a timer of
    // its own, b would tick at 123, 83 after it started listening.
    clock_.advance(43ms + FrameBeat::kPeriod);
    EXPECT_EQ(ticks, (QList<std::pair<char, qint64>>{{'a', 83}, {'b', 83}, {'a', 166}, {'b', 166}}));
    // A cancelled listener, or one whose object is gone, hears no more; the last one gone stops the beat.
    a.cancel();
    EXPECT_FALSE(a.isActive());
    ticks.clear();
    clock_.advance(FrameBeat::kPeriod);
    EXPECT_EQ(ticks, (QList<std::pair<char, qint64>>{{'b', 249}}));
    // At this point b is the one listener left. The count includes the timer of the shared beat,
    // which the next two checks are measured against.
    const qsizetype timers = clock_.pendingTimers();
    {
        QObject third;
        ClockTimer c = FrameBeat::listen(&third, [] {});
    }
    // The handle and its object are both gone after the block. Had the third listener left
    // something behind, the count would be higher than before.
    EXPECT_EQ(clock_.pendingTimers(), timers);
    b.cancel();
    // With the last listener gone the beat's own timer goes as well, so an idle screen causes no
    // wake-ups.
    EXPECT_EQ(clock_.pendingTimers(), timers - 1);
}

TEST_F(QelvoComponents, AScrolledAwayGaugeStopsItsFlowUntilPaintedAgain) {
    PageHost host(200, 200);
    auto* gauge = new WaterLevelGauge(50, 64, 140, 15, true);
    ScrollAway scroll(host, gauge, 1000);
    settle(20ms);
    ASSERT_TRUE(gauge->isFlowRunning());
    // The percent's halo is painted with the tank: the label carries no effect to redraw per frame.
    EXPECT_EQ(gauge->textLabel()->graphicsEffect(), nullptr);
    EXPECT_EQ(gauge->textLabel()->text(), QStringLiteral("50%"));

    scroll.away();
    // The stop is expected after a beat has passed, not at the moment of scrolling.
    clock_.advance(83ms);
    EXPECT_FALSE(gauge->isFlowRunning());
    const double phase = gauge->flowPhase();
    // A running flow would move the phase by 1000 / 5000 = 0.2 here, so an unchanged phase shows
    // that it really stopped.
    clock_.advance(1s);
    EXPECT_EQ(gauge->flowPhase(), phase);
    scroll.inView();
    // Resuming hangs on a real paint event, which the fake clock does not drive, hence the wait in
    // real time.
    EXPECT_TRUE(waitUntil([&] { return gauge->isFlowRunning(); }, 2s));
}

TEST_F(QelvoComponents, SurfaceAndWaveArePureFunctions) {
    // The argument is the slosh value: waves are 4.2 high right after a change and calm down to
    // 1.6 at rest.
    EXPECT_DOUBLE_EQ(TankPainter::amplitude(0), 4.2);
    EXPECT_DOUBLE_EQ(TankPainter::amplitude(1), 1.6);
    // Flow and slosh add up in one phase, 2π (flow + 1.6 slosh), so a slosh pushes the waves 1.6
    // turns along while it settles.
    EXPECT_DOUBLE_EQ(TankPainter::phase(0, 1), 2 * std::numbers::pi * 1.6);
    EXPECT_DOUBLE_EQ(TankPainter::phase(0.25, 0), 2 * std::numbers::pi * 0.25);

    const QRectF inner(4, 4, 56, 132);
    // With amplitude 0 the wave terms vanish, which leaves the sampling to check: a point every 2
    // units, plus one exactly on the right edge so that the surface meets the tank wall.
    const QPainterPath flat = TankPainter::_surface(inner, 70, 0, 0);
    ASSERT_EQ(flat.elementCount(), 29);  // 4, 6, … 58, then 60
    EXPECT_EQ(flat.elementAt(0).x, 4);
    EXPECT_EQ(flat.elementAt(27).x, 58);
    EXPECT_EQ(flat.elementAt(28).x, 60);
    for (int k = 0; k < flat.elementCount(); ++k) EXPECT_EQ(flat.elementAt(k).y, 70);
    // y(x) = b − A sin(k u + φ) − 0.3 A sin(2.3 k u − 2φ), 1.5 waves across.
    const QPainterPath wave = TankPainter::_surface(inner, 70, 2, 0.5);
    // The wavelength is 56 / 1.5, about 37.3 units, and u is counted from the left wall, not from
    // x 0.
    const double k = 2 * std::numbers::pi / (56 / 1.5);
    // The first, an inner and the last point, at x 4, 14 and 60. At the first, u is 0 and y is 70
    // - 2 sin(0.5) + 0.6 sin(1.0), about 69.55.
    for (const int index : {0, 5, 28}) {
        const double x = wave.elementAt(index).x;
        const double u = x - 4;
        EXPECT_NEAR(wave.elementAt(index).y, 70 - 2 * std::sin(k * u + 0.5) - 0.6 * std::sin(2.3 * k * u - 1.0), 1e-9);
    }
}

// ---- The signal quality row ----

TEST_F(QelvoComponents, QualityRow) {
    // The band is the local connection quality; remote is the quality of the far side and stays 0
    // unless a case is about it.
    const auto sensor = [](std::optional<qint64> qr, int band, SensorState_Status::Value status = SensorState_Status::sensorStateStatusOK,
                           int remote = 0) {
        SensorVM1 s;
        s.id = 3;
        s.qr = qr;
        SensorState2 state;
        state.status = status;
        state.conLocal = SensorState_ConnectionQuality::fromValue(band);
        state.conRemote = SensorState_ConnectionQuality::fromValue(remote);
        s.state = state;
        return s;
    };
    // An empty bar means that the bar is hidden. That differs from 0.0, where it is shown without
    // any fill.
    struct Case {
        const char* what;
        std::optional<SensorVM1> sensor;
        bool live;
        QString text;
        std::optional<double> bar;
    };
    // A percentage is (band - 1) * 20, so band 4 gives 60% and band 1 gives 0%. Without qr, bands
    // 0, 2 and 3 become words, but band 5 still reads 80%, even when the sensor is not found.
    const Case cases[] = {
        {"six steps, band 4", sensor(1, 4), true, QStringLiteral("60%"), 0.6},
        {"six steps, band 1", sensor(1, 1), true, QStringLiteral("0%"), 0.0},
        {"six steps, band 0", sensor(1, 0), true, QStringLiteral("—"), std::nullopt},
        {"three steps, band 2", sensor(std::nullopt, 2), true, QStringLiteral("Fair"), std::nullopt},
        {"three steps, band 0", sensor(std::nullopt, 0), true, QStringLiteral("Low"), std::nullopt},
        {"three steps, band 3", sensor(std::nullopt, 3), true, QStringLiteral("Good"), std::nullopt},
        {"three steps, band 5", sensor(std::nullopt, 5), true, QStringLiteral("80%"), 0.8},
        {"not found, band 2", sensor(std::nullopt, 2, SensorState_Status::sensorStateStatusNotFound), true, QStringLiteral("—"), std::nullopt},
        {"not found, band 5", sensor(std::nullopt, 5, SensorState_Status::sensorStateStatusNotFound), true, QStringLiteral("80%"), 0.8},
        {"not connected", sensor(1, 4, SensorState_Status::sensorStateStatusNotConnected), true, QStringLiteral("—"), std::nullopt},
        {"remote quality 0", sensor(1, 4, SensorState_Status::sensorStateStatusOK, 1), true, QStringLiteral("—"), std::nullopt},
        {"qr 2", sensor(2, 4), true, QStringLiteral("—"), std::nullopt},
        {"not live", sensor(1, 4), false, QStringLiteral("—"), std::nullopt},
        {"no sensor", std::nullopt, true, QStringLiteral("—"), std::nullopt},
    };
    // One row serves all the cases in turn, so they also check that setSensor() clears what the
    // case before showed, such as the bar.
    QelvoSignalQuality row;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        row.setSensor(c.sensor, c.live);
        EXPECT_EQ(row.valueLabel()->text(), c.text);
        EXPECT_EQ(row.titleLabel()->text(), QStringLiteral("Signal quality"));
        // isVisibleTo() because the row itself is never shown, and isVisible() would be false for
        // all its children.
        EXPECT_EQ(row.bar()->isVisibleTo(&row), c.bar.has_value());
        if (c.bar) {
            EXPECT_DOUBLE_EQ(row.barFraction(), *c.bar);
        }
    }
    // German shows the English title and words; Persian has its own.
    installAppLanguage(QStringLiteral("de"));
    EXPECT_EQ(QelvoSignalQuality::shownFor(sensor(std::nullopt, 2), true).text, QStringLiteral("Fair"));
    // A new row, built after the language switch, so that its title is looked up in German.
    QelvoSignalQuality german;
    EXPECT_EQ(german.titleLabel()->text(), QStringLiteral("Signal quality"));
    installAppLanguage(QStringLiteral("fa"));
    // Compares with the English word instead of pinning the Persian one, so the translation may be
    // reworded.
    EXPECT_NE(QelvoSignalQuality::shownFor(sensor(std::nullopt, 3), true).text, QStringLiteral("Good"));
}

// ---- The lookup-table editor ----

class LookupEditor : public QelvoComponents {
protected:
    // Clears the list before building the editor, so that what it holds afterwards was published
    // by this editor. The wait is needed because an unsorted table is published after the first
    // frame, not from the constructor.
    LevelLookupEditor* open(PageHost& host, std::optional<LutData> initial, bool enabled = true) {
        published_.clear();
        auto* editor = host.hold(new LevelLookupEditor(initial, [this](const LutData& lut) { published_.append(lut); }, enabled));
        settle(20ms);
        return editor;
    }
    static void enter(LevelLookupEditor* editor, const QString& x, const QString& y) {
        editor->xField()->setText(x);
        editor->yField()->setText(y);
        QTest::keyClick(editor->yField(), Qt::Key_Return);  // Enter adds or updates
    }
    // Texts of the rows built so far, as distance/percent. For a long table that is just a part of
    // the points.
    static QStringList rows(LevelLookupEditor* editor) {
        return editor->builtRowTexts();
    }
    // The two lists are matched by index and may differ in length; a distance without a partner is
    // a point with no level.
    static LutData lut(QList<double> x, QList<double> y) {
        LutData t;
        t.x = x;
        t.y = y;
        return t;
    }
    QList<LutData> published_;
};

TEST_F(LookupEditor, EntriesAreCheckedSortedAndPublished) {
    PageHost host(600, 600);
    LevelLookupEditor* editor = open(host, std::nullopt);
    EXPECT_TRUE(editor->emptyLabel()->isVisible());
    EXPECT_FALSE(editor->table()->isVisible());
    EXPECT_TRUE(published_.isEmpty());

    // The larger distance goes in first, so the order checked below must come from sorting and not
    // from typing.
    enter(editor, QStringLiteral("2.0"), QStringLiteral("0"));
    enter(editor, QStringLiteral("0.3"), QStringLiteral("100"));
    EXPECT_EQ(rows(editor), (QStringList{QStringLiteral("0.3/100.0"), QStringLiteral("2.0/0.0")}));
    // Each accepted entry publishes the whole sorted table, not just the new point.
    ASSERT_EQ(published_.size(), 2);
    EXPECT_EQ(published_.last().x, (QList<double>{0.3, 2.0}));
    EXPECT_EQ(published_.last().y, (QList<double>{100.0, 0.0}));
    EXPECT_TRUE(editor->xField()->text().isEmpty());

    const QString distance = QStringLiteral("Enter a unique distance in metres of zero or more.");
    const QString percent = QStringLiteral("Enter a percentage from 0 to 100.");
    struct Case {
        QString x, y;
        QString xError, yError;  // empty: accepted
    };
    // The cases run in order on one table that already holds 0.3 and 2.0, so 1 is accepted before
    // its near twin is tried. Single precision steps by about 1.2e-7 just above 1, so 1 + 1e-10
    // falls on the same number. The rejected tries at 0 leave that distance free for the later
    // one.
    const Case cases[] = {
        {QStringLiteral("2"), QStringLiteral("50"), distance, {}},
        {QStringLiteral("1"), QStringLiteral("50"), {}, {}},
        {QString::number(1.0 + 1e-10, 'g', 17), QStringLiteral("40"), distance, {}},  // the same at single precision
        {QStringLiteral("-0.1"), QStringLiteral("50"), distance, {}},
        {QStringLiteral("abc"), QStringLiteral("50"), distance, {}},
        {QString(), QStringLiteral("50"), distance, {}},
        {QStringLiteral("0"), QStringLiteral("100.5"), {}, percent},
        {QStringLiteral("0"), QStringLiteral("-1"), {}, percent},
        {QStringLiteral("0"), QStringLiteral("100"), {}, {}},
        {QStringLiteral("1.5"), QStringLiteral("0"), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.x + QLatin1Char(' ') + c.y).toStdString());
        const qsizetype before = editor->points().size();
        enter(editor, c.x, c.y);
        // The text counts only while the label is visible, so the check does not depend on whether
        // a hidden label keeps an old message.
        EXPECT_EQ(editor->xError()->isVisible() ? editor->xError()->text() : QString(), c.xError);
        EXPECT_EQ(editor->yError()->isVisible() ? editor->yError()->text() : QString(), c.yError);
        EXPECT_EQ(editor->points().size(), before + (c.xError.isEmpty() && c.yError.isEmpty() ? 1 : 0));
        // Back to an idle form, so that a rejected entry does not carry over into the next case.
        editor->_cancel();
    }
    EXPECT_EQ(rows(editor), (QStringList{QStringLiteral("0.0/100.0"), QStringLiteral("0.3/100.0"), QStringLiteral("1.0/50.0"),
                                         QStringLiteral("1.5/0.0"), QStringLiteral("2.0/0.0")}));

    // Editing a point may keep its distance; its row icons are reached with Tab.
    editor->editIcon(4)->click();
    settle(10ms);
    EXPECT_EQ(editor->editIndex(), 4);
    EXPECT_EQ(editor->addButton()->text(), QStringLiteral("Update point"));
    EXPECT_TRUE(editor->cancelButton()->isVisible());
    EXPECT_EQ(editor->xField()->text(), QStringLiteral("2.0"));
    // The same distance was refused as a duplicate when adding. While editing, the point being
    // edited must be left out of that check, or its percent could not be changed alone.
    enter(editor, QStringLiteral("2.0"), QStringLiteral("5"));
    EXPECT_EQ(rows(editor).last(), QStringLiteral("2.0/5.0"));
    EXPECT_FALSE(editor->editIndex().has_value());
    EXPECT_EQ(editor->addButton()->text(), QStringLiteral("Add point"));
    EXPECT_EQ(editor->editIcon(0)->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    editor->deleteIcon(0)->click();
    settle(10ms);
    // Row 0 was the point at distance 0, so after its deletion the published table begins with
    // 0.3.
    EXPECT_EQ(published_.last().x->first(), 0.3);
}

TEST_F(LookupEditor, InitialTables) {
    PageHost host(600, 600);
    // Unsorted: shown sorted and published once after the first frame.
    LevelLookupEditor* unsorted = open(host, lut({2.0, 0.3}, {0, 100}));
    EXPECT_EQ(rows(unsorted), (QStringList{QStringLiteral("0.3/100.0"), QStringLiteral("2.0/0.0")}));
    // Exactly one publication: the owner learns the sorted order once, and sorting does not set
    // off a second round.
    ASSERT_EQ(published_.size(), 1);
    EXPECT_EQ(published_[0].x, (QList<double>{0.3, 2.0}));
    // Sorted: not published.
    open(host, lut({0.3, 2.0}, {100, 0}));
    EXPECT_TRUE(published_.isEmpty());
    // A missing level shows "—" and is published as it is once edited elsewhere.
    LevelLookupEditor* missing = open(host, lut({0.5, 1.0}, {10}));
    EXPECT_EQ(rows(missing), (QStringList{QStringLiteral("0.5/10.0"), QStringLiteral("1.0/—")}));
    EXPECT_TRUE(published_.isEmpty());
    missing->editIcon(1)->click();
    settle(10ms);
    EXPECT_EQ(missing->xField()->text(), QStringLiteral("1.0"));
    // Left empty and not filled with 0, which would be a valid level and could be saved by
    // mistake.
    EXPECT_TRUE(missing->yField()->text().isEmpty());
}

// A table of thousands of points builds only the rows in view; the last one comes when scrolled to,
// and a new point hands the built rows their new data in place.
TEST_F(LookupEditor, ALongTableBuildsOnlyTheRowsInView) {
    PageHost host(600, 800);
    QList<double> xs, ys;
    for (int i = 0; i < 10000; ++i) {
        // Distances run from 0.001 to 10.0 and levels from 100 down to 0.01, already sorted,
        // distinct and in range.
        xs.append(0.001 * (i + 1));
        ys.append(100.0 - i * 0.01);
    }
    LevelLookupEditor* editor = open(host, lut(xs, ys));
    settle(50ms);
    EXPECT_EQ(editor->rows()->rowCount(), 10000);
    EXPECT_GT(editor->rows()->builtRowCount(), 0);
    // The limits here and after scrolling are loose on purpose: what matters is that the number of
    // built rows follows the view and not the 10000 points.
    EXPECT_LT(editor->rows()->builtRowCount(), 40);
    EXPECT_EQ(editor->builtRowTexts().value(0), QStringLiteral("0.001/100.0"));
    const QPointer<QToolButton> firstEdit = editor->editIcon(0);
    ASSERT_TRUE(firstEdit);
    auto* scroll = editor->findChild<QScrollArea*>(QStringLiteral("lookupRows"));
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // editIcon() gives null for a row that is not built, and rows are built some time after the
    // scroll bar moves, so the icon has to be waited for before it is clicked.
    ASSERT_TRUE(waitUntil([&] { return editor->editIcon(9999) != nullptr; }, 2s));
    EXPECT_LT(editor->rows()->builtRowCount(), 80);
    QTest::mouseClick(editor->editIcon(9999), Qt::LeftButton);
    settle(10ms);
    EXPECT_EQ(editor->editIndex(), 9999);
    EXPECT_EQ(editor->xField()->text(), QStringLiteral("10.0"));
    // A point before all others: the rows in view show the next point along, the same widgets.
    scroll->verticalScrollBar()->setValue(0);
    settle(50ms);
    // Point 9999 is still being edited. Without this, Enter would update that point instead of
    // adding a new one.
    editor->_cancel();
    // A QPointer turns null when its widget is deleted, so it can tell afterwards whether the row
    // was kept or replaced.
    const QPointer<QWidget> firstRow = editor->rows()->builtCell(QStringLiteral("p0"));
    enter(editor, QStringLiteral("0.0005"), QStringLiteral("100"));
    EXPECT_TRUE(firstRow);
    // The new point takes row 0 and 0.001 moves to row 1, so the kept widgets must have been given
    // new data. Very small distances are shown with an exponent.
    EXPECT_EQ(editor->builtRowTexts().mid(0, 2), (QStringList{QStringLiteral("5e-04/100.0"), QStringLiteral("0.001/100.0")}));
    EXPECT_EQ(editor->points().size(), 10001);
}

TEST_F(LookupEditor, NothingReactsWhileDisabled) {
    PageHost host(600, 600);
    LevelLookupEditor* editor = open(host, lut({0.3, 2.0}, {100, 0}), false);
    EXPECT_FALSE(editor->xField()->isEnabled());
    EXPECT_FALSE(editor->yField()->isEnabled());
    EXPECT_FALSE(editor->addButton()->isEnabled());
    // Input is sent to the disabled controls on purpose: besides looking disabled, they must leave
    // fields, points and edit state untouched and publish nothing.
    QTest::keyClicks(editor->xField(), QStringLiteral("1"));
    QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    QTest::mouseClick(editor->editIcon(0), Qt::LeftButton);
    QTest::mouseClick(editor->deleteIcon(1), Qt::LeftButton);
    settle(10ms);
    EXPECT_FALSE(editor->editIcon(0)->isEnabled());
    EXPECT_EQ(editor->points().size(), 2);
    EXPECT_FALSE(editor->editIndex().has_value());
    EXPECT_TRUE(editor->xField()->text().isEmpty());
    EXPECT_TRUE(published_.isEmpty());
    // Enabling works on the editor as it stands, including the icons of rows already built.
    editor->setEditorEnabled(true);
    EXPECT_TRUE(editor->deleteIcon(1)->isEnabled());
}

}  // namespace detail_qelvo_components_test
