// The scene tile's active state, title and size, the last-update line and its 30 s refresh, and the
// title badges that take no space.

#include "components_fixture.h"

#include "views/home/components/last_update_line.h"
#include "views/home/components/module_title_badges.h"
#include "views/home/components/scene_card.h"

#include <QHBoxLayout>
#include <QLabel>

namespace detail_scene_and_update_test {

using namespace components_fixture;

// Builds one scene step from plain values. The type may be absent, and the tests give a step with
// no type and a step of type 0 the same meaning: both switch the output whose id equals the step's
// id.
SceneOutputM step(qint64 id, std::optional<qint64> type, qint64 value) {
    SceneOutputM s;
    s.i = id;
    s.t = type;
    s.v = value;
    return s;
}

// Takes the name as an optional, so a test can tell a scene without a name from one with an empty
// name. The id defaults to 1, because only the title test depends on it.
SceneM scene(std::optional<QString> name, QList<SceneOutputM> steps, std::optional<qint64> id = 1) {
    SceneM s;
    s.i = id;
    s.n = std::move(name);
    s.o = std::move(steps);
    return s;
}

using SceneTest = ComponentsTest;

TEST_F(SceneTest, ActiveExactlyWhileEverySwitchingStepHolds) {
    // Gives the module outputs with ids 1 and 2 only. A step for id 1 or 2 therefore finds its
    // output, while the step for id 9 further down finds none.
    const auto withOutputs = [this](int out1, int out2) {
        ModuleVM vm = module();
        ModuleDOut a, b;
        a.id = 1;
        a.state = out1;
        b.id = 2;
        b.state = out2;
        vm.douts = QList<ModuleDOut>{a, b};
        return vm;
    };
    // Evening wants output 1 on and output 2 off, so it is active for the states (1, 0) alone.
    // With (1, 1) the second step no longer holds, which shows that a step asking for "off" counts
    // as much as one asking for "on".
    const SceneM evening = scene(QStringLiteral("Evening"), {step(1, std::nullopt, 1), step(2, 0, 0)});
    const SceneM sendsOnly = scene(QStringLiteral("TV"), {step(4, SceneOutputM::kSendIr, 1), step(5, SceneOutputM::kSendRf, 1)});
    const SceneM mixed = scene(QStringLiteral("Mixed"), {step(1, std::nullopt, 1), step(4, SceneOutputM::kSendIr, 3)});
    const SceneM missingOutput = scene(QStringLiteral("Far"), {step(1, std::nullopt, 1), step(9, std::nullopt, 0)});
    struct Case {
        const char* what;
        SceneM s;
        ModuleVM vm;
        bool active;
    };
    ModuleVM noOutputs = module();
    // Unlike the line above, this one sets a list that exists but holds nothing. Neither module
    // can satisfy a switching step, so the scene must stay inactive with both.
    ModuleVM emptyOutputs = module();
    emptyOutputs.douts = QList<ModuleDOut>{};
    const Case cases[] = {
        {"output 1 on, 2 off", evening, withOutputs(1, 0), true},
        {"output 1 off", evening, withOutputs(0, 0), false},
        {"output 2 on", evening, withOutputs(1, 1), false},
        {"only IR and RF sends", sendsOnly, withOutputs(1, 1), false},
        {"sends do not count against it", mixed, withOutputs(1, 0), true},
        {"a step for an output the module lacks", missingOutput, withOutputs(1, 0), false},
        {"no steps", scene(QStringLiteral("Empty"), {}), withOutputs(1, 0), false},
        {"module without outputs", evening, noOutputs, false},
        {"module with an empty output list", evening, emptyOutputs, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The static rule and the tile built from the same data are checked side by side, so the
        // tile cannot drift away from the rule.
        EXPECT_EQ(WSceneCard::sceneIsActive(c.s, c.vm), c.active);
        WSceneCard* card = place(new WSceneCard(c.s, c.vm));
        EXPECT_EQ(card->isActive(), c.active);
        delete card;
    }
    // A state push turns the same tile active.
    WSceneCard* card = place(new WSceneCard(evening, withOutputs(0, 0)));
    // Only output 1 changes here, from 0 to 1. The existing tile must work out its state again
    // from the new data instead of keeping what it found when it was built.
    card->setData(evening, withOutputs(1, 0));
    EXPECT_TRUE(card->isActive());
}

TEST_F(SceneTest, TitleFallsBackToTheSceneIdAndSizeFollowsTheWindow) {
    EXPECT_EQ(place(new WSceneCard(scene(std::nullopt, {}, 3), module()))->title(), QStringLiteral("Scene 3"));
    EXPECT_EQ(place(new WSceneCard(scene(QStringLiteral("Night"), {}, 3), module()))->title(), QStringLiteral("Night"));
    EXPECT_EQ(WSceneCard::unboundedSize(1000), QSize(260, 90));
    // At 400 the tile is narrower but still 90 high; at 300 the height drops as well, to 80.
    EXPECT_EQ(WSceneCard::unboundedSize(400), QSize(184, 90));
    EXPECT_EQ(WSceneCard::unboundedSize(300), QSize(160, 80));
    // In an unbounded row the tile takes that size; the window here is 900 wide.
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    auto* card = new WSceneCard(scene(QStringLiteral("Strip"), {}), module());
    row->addWidget(card);
    // The stretch takes up the rest of the row. Without it the layout could widen the tile to fill
    // the strip, and the width would no longer show the tile's own size.
    row->addStretch(1);
    place(strip);
    EXPECT_EQ(card->sizeHint(), QSize(260, 90));
    EXPECT_EQ(card->width(), 260);
}

TEST_F(SceneTest, LastUpdateLineTellsTheAgeAndAFailedUpdate) {
    ModuleVM never = module();
    WLastUpdate* empty = place(new WLastUpdate(never, 12, ColorRole::onSurfaceVariant));
    EXPECT_EQ(empty->text(), QString());

    ModuleVM timedOut = module();
    // The times are set relative to the test clock, so the age is exactly 5 minutes. The failure
    // is added after the age and does not replace it.
    timedOut.uat = clock_.now() - 5min;
    timedOut.timedOut = true;
    WLastUpdate* failed = place(new WLastUpdate(timedOut, 12, ColorRole::onSurfaceVariant));
    EXPECT_EQ(failed->text(), QStringLiteral("Updated 5 minutes ago - Update failed"));

    ModuleVM fresh = module();
    // An age of 40 s is under a minute and reads as "just now". After 30 s more it is 70 s, which
    // is told in whole minutes, rounded down to 1.
    fresh.uat = clock_.now() - 40s;
    WLastUpdate* line = place(new WLastUpdate(fresh, 12, ColorRole::onSurfaceVariant));
    EXPECT_EQ(line->text(), QStringLiteral("Updated just now"));
    // No new data: the age moves on by itself within 30 s.
    clock_.advance(30s);
    EXPECT_EQ(line->text(), QStringLiteral("Updated 1 minute ago"));
    // The age is now 2 h 1 min 10 s, and only the largest unit is told.
    clock_.advance(2h);
    EXPECT_EQ(line->text(), QStringLiteral("Updated 2 hours ago"));
    // Hidden, the line keeps no timer; shown again, it tells the age at once.
    line->hide();
    EXPECT_FALSE(line->ticking());
    // The data is now over 3 hours old, yet the text still says 2: nothing refreshed it while it
    // was hidden. Showing the line has to bring it up to date without a further clock step.
    clock_.advance(1h);
    EXPECT_EQ(line->text(), QStringLiteral("Updated 2 hours ago"));
    line->show();
    EXPECT_TRUE(line->ticking());
    EXPECT_EQ(line->text(), QStringLiteral("Updated 3 hours ago"));

    installAppLanguage(QStringLiteral("fa"));
    // Lets the events of the language switch arrive before the text is read. The checks below look
    // only for a text that is no longer English, so the translation may be reworded freely.
    QCoreApplication::processEvents();
    EXPECT_FALSE(line->text().isEmpty());
    EXPECT_FALSE(line->text().startsWith(QLatin1String("Updated"))) << "the language follows at once";
}

TEST_F(SceneTest, TitleBadgesTakeNoSpace) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* name = new QLabel(QStringLiteral("Garden"));
    // The name is the one item with a stretch, and the row has neither margins nor spacing. A
    // single pixel taken by a badge would therefore make the name narrower than the row.
    layout->addWidget(name, 1);
    auto* crash = new DevCrashBadge;
    auto* factory = new FactoryNetworkBadge;
    layout->addWidget(crash);
    layout->addWidget(factory);
    place(row);
    EXPECT_EQ(crash->size(), QSize(0, 0));
    EXPECT_EQ(factory->size(), QSize(0, 0));
    EXPECT_EQ(name->width(), row->width());
}

}  // namespace detail_scene_and_update_test
