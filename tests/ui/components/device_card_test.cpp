// The control tile: what an output, input, sensor-value and group-member tile shows and takes, the
// pending spinner with its 10 s limit, the security lock, the unknown state and the two layouts.

#include "components_fixture.h"
#include "wait_until.h"

#include "platform/completion.h"
#include "platform/task.h"
#include "views/home/components/device_card.h"
#include "views/home/components/sensor_card.h"
#include "wids/io_state_unknown.h"

#include <QLabel>

namespace detail_device_card_test {

using namespace components_fixture;

// Checks the control tile from two sides: tiles that the DeviceCard factories build from a
// module's outputs, inputs, sensor values and group members, and a hand-built tile whose actions
// the test holds open. The factories may return a wrapper, and DeviceCard::of() finds the tile
// inside it, or null if there is none. waitingTile() gives a tile whose tap and long press suspend
// on release_, so it stays pending until the test releases them or moves clock_ past the limit.
// Tests call settle() before they read the counters, so that queued work has run.
ModuleDOut output(qint64 id, std::optional<QString> name, int state = 0) {
    ModuleDOut out;
    out.id = id;
    out.name = std::move(name);
    out.state = state;
    return out;
}

// GoogleTest makes a new fixture object for each test, so the counters, fail_ and release_ start
// fresh and carry nothing over from one test to the next.
class DeviceCardTest : public ComponentsTest {
protected:
    // A tile whose tap and long press wait for `release_` (or fail when `fail_` is set), counted.
    DeviceCard* waitingTile() {
        DeviceCard::Options options;
        options.enableGestures = true;
        // The lambda is not a coroutine itself. It returns the task of a member function, whose
        // frame holds its own copy of the this pointer, so the suspended action does not depend on
        // the closure staying alive.
        options.onTap = [this]() -> Task<> { return waitForRelease(&taps_); };
        options.onLongPress = [this]() -> Task<> { return waitForRelease(&longPresses_); };
        return place(new DeviceCard(new QWidget, false, QStringLiteral("Pump"), QStringLiteral("Off"), options));
    }
    Task<> waitForRelease(int* counter) {
        // Counts the start of an action, before it suspends, so an action that never finishes is
        // counted too.
        ++*counter;
        // The local copy lives in the coroutine frame and keeps the completion alive for as long
        // as the action is suspended on it.
        auto release = release_;
        co_await Completion<>::wait(release);
        // fail_ is read after the wait, so a test can choose the outcome of an action that is
        // already running, just before it releases it.
        if (fail_) throw std::runtime_error("command failed");
    }
    // One pass can queue work for the next, so several passes are made. This does not move clock_;
    // timed behaviour needs an advance as well.
    bool settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        return true;
    }

    // Tap and long press wait on this same completion, so one succeed() releases whatever is still
    // running.
    std::shared_ptr<Completion<>> release_ = std::make_shared<Completion<>>();
    bool fail_ = false;
    int taps_ = 0;
    int longPresses_ = 0;
};

TEST_F(DeviceCardTest, OutputTileShowsItsStateLockAndUnknownState) {
    struct Case {
        const char* what;
        ModuleDOut out;
        QString title, state;
        bool on, gestures, unknown;
    };
    ModuleDOut locked = output(1, QStringLiteral("Siren"), 1);
    locked.locked = 1;
    ModuleDOut hidden = output(2, QStringLiteral("Spare"));
    hidden.hidden = 1;
    ModuleDOut unknown = output(3, QStringLiteral("Gate"), 1);
    // The last known state stays on the tile, so it still reads On and takes gestures. What
    // changes is the wrapper, which reports unknown and carries the tooltip.
    unknown.stateUnknown = true;
    // The fallback title counts from one: id 0 without a name becomes Output 1. It applies to a
    // missing name alone, since a name that is present but empty is shown as empty. Locked and
    // hidden outputs keep their real on state, and just the text and the gestures change.
    const Case cases[] = {
        {"on, named", output(0, QStringLiteral("Pump"), 1), QStringLiteral("Pump"), QStringLiteral("On"), true, true, false},
        {"off, unnamed id 0", output(0, std::nullopt), QStringLiteral("Output 1"), QStringLiteral("Off"), false, true, false},
        {"empty name stays empty", output(4, QString()), QString(), QStringLiteral("Off"), false, true, false},
        {"locked by the security system", locked, QStringLiteral("Siren"), QStringLiteral("Locked"), true, false, false},
        {"hidden counts as locked", hidden, QStringLiteral("Spare"), QStringLiteral("Locked"), false, false, false},
        {"state unknown, still switches", unknown, QStringLiteral("Gate"), QStringLiteral("On"), true, true, true},
    };
    const ModuleVM vm = module();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IoStateUnknown* wrapped = place(DeviceCard::output(vm, c.out, c.out.id, true));
        DeviceCard* card = DeviceCard::of(wrapped);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->title(), c.title);
        EXPECT_EQ(card->stateText(), c.state);
        EXPECT_EQ(card->isOn(), c.on);
        EXPECT_EQ(card->takesTap(), c.gestures);
        EXPECT_EQ(card->takesLongPress(), c.gestures);
        EXPECT_TRUE(card->emphasizesState());
        EXPECT_EQ(wrapped->isUnknown(), c.unknown);
        EXPECT_EQ(wrapped->toolTip(), c.unknown ? QStringLiteral("Not reachable: state unknown") : QString());
        // The first child of the status icon is the one for the on state, so it is the current
        // icon exactly when the tile is on. Creating the two icons in the other order breaks this
        // check.
        EXPECT_EQ(card->statusIcon()->current() == card->statusIcon()->findChildren<QWidget*>().value(0), c.on);
        if (!c.gestures) {
            card->tap();  // touching a locked tile starts nothing, not even the spinner
            EXPECT_FALSE(card->isPending());
        }
        // Removes the wrapper with its tile, so tiles of earlier cases do not pile up in the
        // window.
        delete wrapped;
    }
}

// At rest the current icon shows as itself; a change hides both while the new one scales in.
TEST_F(DeviceCardTest, TheStatusIconShowsTheCurrentIconAtRestAndScalesANewOneIn) {
    DeviceCard* card = DeviceCard::of(place(DeviceCard::output(module(), output(1, QStringLiteral("Pump"), 1), 1, true)));
    ASSERT_TRUE(card);
    _AnimatedStatusIcon* icon = card->statusIcon();
    // Direct children only, so widgets nested inside an icon are not counted. Both icons exist all
    // the time, and a change just switches which one is visible.
    const QList<QWidget*> icons = icon->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(icons.size(), 2);
    const auto shown = [&icons] {
        QList<QWidget*> visible;
        for (QWidget* w : icons)
            if (w->isVisible()) visible.append(w);
        return visible;
    };
    EXPECT_EQ(shown(), QList<QWidget*>({icon->current()}));
    QWidget* on = icon->current();
    icon->setOn(false);
    // Read straight after setOn(), before the event loop has run, to catch the moment in which
    // both icons are hidden.
    EXPECT_TRUE(shown().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return shown() == QList<QWidget*>({icon->current()}); }, 2s));
    // The wait above compares with whatever icon is current, so it would also accept the old one
    // coming back. This makes sure that the icon really changed.
    EXPECT_NE(icon->current(), on);
}

TEST_F(DeviceCardTest, LockedIsTheSameWordInPersian) {
    installAppLanguage(QStringLiteral("fa"));
    ModuleDOut locked = output(1, QStringLiteral("آژیر"), 1);
    locked.locked = 1;
    // An unlocked tile for contrast. Its state and title must differ from the English, which shows
    // that Persian is in effect and that the word Locked is not simply left over from English.
    ModuleDOut free = output(0, std::nullopt, 1);
    EXPECT_EQ(DeviceCard::of(place(DeviceCard::output(module(), locked, 1, true)))->stateText(), QStringLiteral("Locked"));
    DeviceCard* other = DeviceCard::of(place(DeviceCard::output(module(), free, 0, true)));
    EXPECT_NE(other->stateText(), QStringLiteral("On")) << "On is translated";
    EXPECT_NE(other->title(), QStringLiteral("Output 1"));
}

TEST_F(DeviceCardTest, PendingRefusesTapsUntilTheActionEndsOrTenSecondsPass) {
    DeviceCard* card = waitingTile();
    card->tap();
    ASSERT_TRUE(card->isPending());
    EXPECT_TRUE(card->findChild<QWidget*>(QStringLiteral("pendingIndicator"))->isVisible());
    // The first action is still suspended on release_, so this tap meets a pending tile and must
    // not start a second one.
    card->tap();
    settle();
    EXPECT_EQ(taps_, 1) << "a second tap while pending is refused";
    card->longPress();
    settle();
    EXPECT_EQ(longPresses_, 1) << "long presses are taken while pending";

    // 9.9 s stays just inside the limit, and the next 0.2 s brings the total to 10.1 s, just past
    // it.
    clock_.advance(9900ms);
    settle();
    EXPECT_TRUE(card->isPending());
    clock_.advance(200ms);  // the 10 s limit: the tile is free, the command may still run
    // Advancing the clock makes the limit due, but the tile reacts through the event loop, hence
    // the wait in real time.
    ASSERT_TRUE(QTest::qWaitFor([card] { return !card->isPending(); }, 2000));
    EXPECT_FALSE(card->findChild<QWidget*>(QStringLiteral("pendingIndicator"))->isVisible());
    // The first action has still not ended. The limit frees the tile without cancelling that
    // action, so two of them now wait on release_ beside the long press.
    card->tap();
    settle();
    EXPECT_EQ(taps_, 2) << "a new tap is taken after the limit";

    // An action that ends (here: fails) frees the tile at once.
    fail_ = true;
    // The clock does not move here, so it is the end of the action that frees the tile and not the
    // limit. fail_ has to be set first, because the actions read it when they resume.
    release_->succeed();
    ASSERT_TRUE(QTest::qWaitFor([card] { return !card->isPending(); }, 2000));
}

// Fresh values arrive while a command is running. They must update the tile in place without
// ending the spinner, which belongs to the action and not to the shown state.
TEST_F(DeviceCardTest, NewValuesKeepThePendingStateOfTheSameTile) {
    DeviceCard* card = waitingTile();
    card->tap();
    card->setState(true, QStringLiteral("Pump"), QStringLiteral("On"));
    EXPECT_TRUE(card->isPending());
    EXPECT_TRUE(card->isOn());
    EXPECT_EQ(card->stateText(), QStringLiteral("On"));
    release_->succeed();
    ASSERT_TRUE(QTest::qWaitFor([card] { return !card->isPending(); }, 2000));
}

TEST_F(DeviceCardTest, ATileRemovedWhileItsActionRunsIsLeftAlone) {
    DeviceCard* card = waitingTile();
    card->tap();
    // Deleted while the action is suspended. The release and the 11 s that follow make both the
    // end of the action and the limit come due after the tile is gone.
    delete card;
    release_->succeed();
    clock_.advance(11s);
    settle();
    // There is no value to compare: the test passes if neither of the two late events touches the
    // deleted tile.
    SUCCEED();
}

TEST_F(DeviceCardTest, InputTileShowsItsLinkedOutputAndTakesNoTap) {
    ModuleVM vm = module();
    // The ids differ from the positions, since id 2 is at index 1, so looking up a linked output
    // by index would find the wrong one. Output 3 has an empty name on purpose.
    vm.douts = QList<ModuleDOut>{output(0, QStringLiteral("Pump")), output(2, QStringLiteral("Lamp")), output(3, QString())};
    struct Case {
        const char* what;
        ModuleDIn in;
        QString title, state;
    };
    ModuleDIn unbound;
    unbound.id = 2;
    unbound.state = 1;
    ModuleDIn bound;
    bound.id = 0;
    bound.name = QStringLiteral("Door");
    bound.output = 3;
    ModuleDIn lonely;
    lonely.id = 5;
    // An explicit output field is used first, then the output with the input's own id, and with
    // neither the text is the bare state. In this text an empty output name does fall back to
    // Output 4, unlike on the output's own tile, where it stays empty.
    const Case cases[] = {
        {"no bound output: the output with its own id", unbound, QStringLiteral("Input 3"), QStringLiteral("On - Lamp")},
        {"bound output without a name", bound, QStringLiteral("Door"), QStringLiteral("Off - Output 4")},
        {"no linked output", lonely, QStringLiteral("Input 6"), QStringLiteral("Off")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceCard* card = DeviceCard::of(place(DeviceCard::input(vm, c.in, true)));
        EXPECT_EQ(card->title(), c.title);
        EXPECT_EQ(card->stateText(), c.state);
        EXPECT_FALSE(card->takesTap());
        EXPECT_TRUE(card->takesLongPress());
        EXPECT_FALSE(card->emphasizesState());
        card->tap();
        EXPECT_FALSE(card->isPending());
    }
}

TEST_F(DeviceCardTest, TheCentredLayoutNeedsAWideWindowAndAWideTile) {
    ModuleDOut out = output(0, QStringLiteral("Pump"), 1);
    // Builds a new tile for each pair of widths and lets the resize events run before reading the
    // layout. Deleting the parent takes away the wrapper together with the tile.
    const auto keyAt = [&](int windowWidth, int tileWidth) {
        window_->resize(windowWidth, 600);
        DeviceCard* card = DeviceCard::of(place(DeviceCard::output(module(), out, 0, true)));
        card->setFixedWidth(tileWidth);
        QCoreApplication::processEvents();
        const QString key = card->layoutKey();
        delete card->parentWidget();
        return key;
    };
    // Each limit is tried from below on its own: 719 is too narrow a window for a 400 px tile, and
    // 339 is too narrow a tile in a 1000 px window. 720 with 340 meets both exactly and centres.
    EXPECT_EQ(keyAt(719, 400), QStringLiteral("device-card-list-tile-layout"));
    EXPECT_EQ(keyAt(720, 340), QStringLiteral("device-card-wide-centered-layout"));
    EXPECT_EQ(keyAt(1000, 339), QStringLiteral("device-card-list-tile-layout"));
    // An input never centres.
    window_->resize(1000, 600);
    ModuleDIn in;
    DeviceCard* input = DeviceCard::of(place(DeviceCard::input(module(), in, true)));
    input->setFixedWidth(400);
    QCoreApplication::processEvents();
    EXPECT_EQ(input->layoutKey(), QStringLiteral("device-card-list-tile-layout"));
}

TEST_F(DeviceCardTest, EmphasisTintsTheOnStateAndStartsAtItsTarget) {
    DeviceCard* on = DeviceCard::of(place(DeviceCard::output(module(), output(0, QStringLiteral("A"), 1), 0, true)));
    DeviceCard* off = DeviceCard::of(place(DeviceCard::output(module(), output(1, QStringLiteral("B"), 0), 1, true)));
    // Read right after creation: a tile that is built on starts at full emphasis instead of
    // animating up from 0.
    EXPECT_DOUBLE_EQ(on->emphasis(), 1.0);
    EXPECT_DOUBLE_EQ(off->emphasis(), 0.0);
    // The same tile changing state does animate, so the value is waited for, and 0.99 is accepted
    // as having arrived.
    off->setState(true, QStringLiteral("B"), QStringLiteral("On"));
    ASSERT_TRUE(QTest::qWaitFor([off] { return off->emphasis() > 0.99; }, 2000)) << "animates towards 1";
}

TEST_F(DeviceCardTest, SensorValueTileShowsTheValueWithItsUnit) {
    SensorValueVM value;
    value.id = 3;
    value.value = 21.46;
    value.type = SensorType_t::Temperature;
    DeviceCard* card = place(DeviceCard::sensor(value));
    EXPECT_EQ(card->title(), SensorType_t(SensorType_t::Temperature).toStringFa());
    // The value is rounded to one decimal, 21.46 to 21.5, and the unit follows without a space.
    EXPECT_EQ(card->stateText(), QStringLiteral("21.5°"));
    EXPECT_TRUE(card->isOn());
    EXPECT_FALSE(card->takesTap());
    EXPECT_FALSE(card->takesLongPress());
}

TEST_F(DeviceCardTest, GroupMembersByKind) {
    ModuleVM vm = module();
    ModuleDOut hiddenOut = output(1, QStringLiteral("Hidden"));
    hiddenOut.hidden = 1;
    vm.douts = QList<ModuleDOut>{output(0, QStringLiteral("Pump"), 1), hiddenOut};
    ModuleDIn in;
    in.id = 0;
    in.name = QStringLiteral("Door");
    vm.dins = {in};
    // This sensor has a single value, so index 0 exists and index 1 is the missing one in the
    // table below.
    SensorVM1 sensor;
    sensor.id = 7;
    SensorValue reading;
    reading.v = 55;
    reading.t = SensorType_t::Humidity;
    sensor.values = {reading};
    vm.sensors_v1 = QList<SensorVM1>{sensor};
    // t picks the kind: 1 an output, 2 an input, 3 a sensor value, 4 a whole sensor. i is the id
    // within that kind, and i2 is the index of the value in the sensor.
    const auto item = [](qint64 t, qint64 i, std::optional<qint64> i2 = std::nullopt) {
        GroupItemM member;
        member.t = t;
        member.i = i;
        member.i2 = i2;
        return member;
    };
    // A hidden or missing output gives a box of size zero that takes no room in the group, while a
    // missing input or sensor keeps its place as an empty box of full size.
    struct Case {
        const char* what;
        GroupItemM member;
        QSize size;
        QString tile;  // object name of the tile inside, or the text shown
    };
    // 1000 px: 3 columns of (1000 - 16 - 16) / 3 = 322.
    const Case cases[] = {
        {"output", item(1, 0), {322, 86}, QStringLiteral("outputTile")},
        {"hidden output: a bare zero box", item(1, 1), {0, 0}, QString()},
        {"missing output", item(1, 9), {0, 0}, QString()},
        {"input", item(2, 0), {322, 86}, QStringLiteral("inputTile")},
        {"missing input: an empty sized box", item(2, 4), {322, 86}, QString()},
        {"sensor value", item(3, 7, 0), {322, 86}, QStringLiteral("sensorTile")},
        {"missing sensor value: an empty sized box", item(3, 7, 1), {322, 86}, QString()},
        {"whole sensor that is missing: an empty sized box", item(4, 5), {322, 86}, QString()},
        {"unknown kind", item(9, 2), {322, 86}, QStringLiteral("Not implemented 2 9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* box = DeviceCard::from_groupitem(c.member, vm, 1000);
        EXPECT_EQ(box->minimumSize(), c.size);
        EXPECT_EQ(box->maximumSize(), c.size);
        DeviceCard* card = DeviceCard::of(box);
        QLabel* text = box->findChild<QLabel*>();
        // The prefix tells the text case apart from an object name. The shown text gives the id
        // before the kind, so item(9, 2) reads 2 9.
        if (c.tile.startsWith(QLatin1String("Not"))) {
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text(), c.tile);
        } else if (!c.tile.isEmpty()) {
            ASSERT_TRUE(card);
            EXPECT_EQ(card->objectName(), c.tile);
            EXPECT_FALSE(card->takesTap()) << "group tiles take no gestures";
        } else {
            EXPECT_FALSE(card);
        }
        // The box was never placed in the window and has no parent here, so the test deletes it.
        delete box;
    }
    // A whole sensor (kind 4, or kind 3 without a value index) shows as the sensor's card.
    for (const GroupItemM& whole : {item(4, 7), item(3, 7), item(4, 7, 0)}) {
        // item(4, 7, 0) carries a value index, which kind 4 ignores: it still shows the whole
        // sensor.
        const std::unique_ptr<QWidget> box(DeviceCard::from_groupitem(whole, vm, 1000));
        EXPECT_EQ(box->minimumWidth(), 322);
        EXPECT_TRUE(box->findChild<DeviceCard3*>());
    }
    const std::unique_ptr<QWidget> wide(DeviceCard::from_groupitem(item(1, 0), vm, 1200));
    // Four columns with three gaps of 8 px: (1200 - 16 - 24) / 4 = 290.
    EXPECT_EQ(wide->minimumWidth(), (1200 - 16 - 24) / 4);
    const std::unique_ptr<QWidget> narrow(DeviceCard::from_groupitem(item(1, 0), vm, 899));
    // At 899 px there are two columns and one gap: 875 / 2 is cut to 437 by integer division.
    EXPECT_EQ(narrow->minimumWidth(), (899 - 16 - 8) / 2);
}

}  // namespace detail_device_card_test
