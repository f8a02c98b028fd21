// The controls page's states over module views made here: the outputs' header and count, the group
// rail and its filter, the notices, the sensor cards per row, the scene chips and the security
// control, and a new language shown in place.

#include "workspace_world.h"
#include "shown_texts.h"

#include "views/home/components/sensor_card.h"
#include "views/security_system/wss_on_off.h"
#include "views/workspace/redesigned_output_tile.h"
#include "wids/elided_label.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>

namespace detail_workspace_controls_page_test {

using namespace workspace_world;

class ControlsPage : public WorkspaceWorld {
protected:
    // Builds a module with three outputs, ids 0 to 2, of which the first outputsOn are on.
    // module(2) gives the states 1, 1, 0, and the default leaves all three off. The optional
    // fields not set here stay as ModuleVM leaves them, so a test adds the groups, sensors or
    // scenes it needs.
    static ModuleVM module(int outputsOn = 0) {
        ModuleVM vm;
        vm.mid = QStringLiteral("P1");
        vm.type = ModuleType::TZ5;
        vm.schema = 1;
        QList<ModuleDOut> outputs;
        for (int i = 0; i < 3; ++i) {
            ModuleDOut o;
            o.id = i;
            o.name = QStringLiteral("Out %1").arg(i);
            o.state = i < outputsOn ? 1 : 0;
            outputs.append(o);
        }
        vm.douts = outputs;
        return vm;
    }
    // Gives the sensor exactly one value, a temperature of 20, and derives the name from the id,
    // so sensor(7) is "Probe 7". Assigning the one-element list first is what makes values[0]
    // valid in the lines after it.
    static SensorVM1 sensor(qint64 id) {
        SensorVM1 s;
        s.id = id;
        s.name = QStringLiteral("Probe %1").arg(id);
        s.values = {SensorValue{}};
        s.values[0].t = SensorType_t::Temperature;
        s.values[0].v = 20;
        return s;
    }
    static GroupM group(qint64 id, QList<GroupItemM> items) {
        GroupM g;
        g.i = id;
        g.n = QStringLiteral("Group %1").arg(id);
        g.items = std::move(items);
        return g;
    }
    // In the tests below item(0, 1) puts output 0 into a group and item(7, 4) puts sensor 7 into
    // it. Nothing checks that the member exists, which lets a test build a group that points at a
    // missing output.
    static GroupItemM item(qint64 i, qint64 t) {
        GroupItemM g;
        g.i = i;
        g.t = t;
        return g;
    }

    // Opens a new page on each call and points page_ and window_ at it, so pointers taken from an
    // earlier page should not be used after a second call. The pending events are processed before
    // returning, because the tests read sizes and columns that depend on a finished layout.
    WorkspaceControlsV* show(const ModuleVM& vm, int width = 800) {
        page_ = new WorkspaceControlsV(vm);
        window_ = shownWindow(page_, width, 900);
        QCoreApplication::processEvents();
        return page_;
    }
    // A missing label and an empty one both give an empty string, so comparing with an expected
    // text fails cleanly instead of dereferencing null.
    QString notice() const {
        auto* label = find<QLabel>(QStringLiteral("workspace-notice-text"));
        return label ? label->text() : QString();
    }
    // As with notice(), no label reads as an empty text. The check for no outputs on therefore
    // passes whether the page leaves the label out or leaves it blank.
    QString trailing() const {
        auto* label = find<ElidedLabel>(QStringLiteral("workspace-section-trailing"));
        return label ? label->text() : QString();
    }
    WorkspaceControlsV* page_ = nullptr;
};

TEST_F(ControlsPage, OutputsHeaderGroupsAndNotices) {
    show(module(2));
    EXPECT_TRUE(find(QStringLiteral("workspace-section-Outputs")));
    EXPECT_EQ(trailing(), QStringLiteral("2 on"));
    show(module(0));
    EXPECT_TRUE(find(QStringLiteral("workspace-section-Outputs")));
    EXPECT_EQ(trailing(), QString()) << "none on: the title alone";

    // Groups: a rail and no "Outputs" title; a group of sensors only shows the sensors alone.
    ModuleVM grouped = module(1);
    grouped.sensors_v1 = QList<SensorVM1>{sensor(7)};
    // Group 1 holds output 0 and group 2 holds sensor 7, so outputs 1 and 2 belong to no group.
    // That split gives the later steps a group with sensors alone and something to find under
    // "Ungrouped".
    grouped.groups = QList<GroupM>{group(1, {item(0, 1)}), group(2, {item(7, 4)})};
    show(grouped);
    EXPECT_TRUE(find(QStringLiteral("workspace-group-rail")));
    EXPECT_FALSE(find(QStringLiteral("workspace-section-Outputs")));
    page_->_select(GroupOne{2});
    EXPECT_TRUE(find(QStringLiteral("workspace-section-Sensors")));
    EXPECT_FALSE(find(QStringLiteral("workspace-outputs")));
    // The module has a single sensor, so the 2 is the number of columns that fit the width and not
    // a count of cards.
    EXPECT_EQ(page_->sensorCardsPerRow(), 2) << "800 wide: two cards a row";

    // The chosen group goes away: "All" again; "Ungrouped" with nothing ungrouped stays chosen.
    ModuleVM without = grouped;
    // Group 2 is the one selected at this point, and the same page receives the module without it,
    // so the selection has lost its target.
    without.groups = QList<GroupM>{group(1, {item(0, 1)})};
    page_->setModule(without);
    // The choice is looked up by module id together with the current groups, through a static
    // accessor and not through the page object. The modules in this file all use the id P1.
    EXPECT_TRUE(std::holds_alternative<GroupAll>(WorkspaceControlsV::workspaceGroupSelections().of(QStringLiteral("P1"), *without.groups)));
    EXPECT_TRUE(find<WorkspaceFilterChip>(QStringLiteral("workspace-group-all"))->isSelected());
    // Outputs 1 and 2 and sensor 7 are still in no group here, so the choice has content when it
    // is made. The next module takes that content away.
    page_->_select(GroupUngrouped{});
    ModuleVM allGrouped = grouped;
    // One group now covers outputs 0 to 2 and sensor 7. The "Ungrouped" chip disappears, yet the
    // selection stays on it, and so the notice for an empty group shows instead of a jump back to
    // "All".
    allGrouped.groups = QList<GroupM>{group(1, {item(0, 1), item(1, 1), item(2, 1), item(7, 4)})};
    page_->setModule(allGrouped);
    EXPECT_FALSE(find(QStringLiteral("workspace-group-ungrouped")));
    EXPECT_EQ(notice(), QStringLiteral("No controls or readings in this group."));

    // A group whose members vanished.
    ModuleVM vanished = module(0);
    // The module has outputs 0 to 2 and none with id 40, so the group has an item but nothing to
    // show for it.
    vanished.groups = QList<GroupM>{group(5, {item(40, 1)})};
    show(vanished);
    page_->_select(GroupOne{5});
    EXPECT_EQ(notice(), QStringLiteral("No controls or readings in this group."));

    // Nothing to show at all (hidden outputs count as none), the scenes strip still there.
    ModuleVM empty = module(0);
    for (ModuleDOut& o : *empty.douts) o.hidden = 1;
    // One scene has an id and no name, the other a name and no id. The first falls back to "Scene
    // 4"; the second has nothing to run and its chip's object name ends right after the dash.
    SceneM unnamed;
    unnamed.i = 4;
    SceneM noId;
    noId.n = QStringLiteral("Broken");
    empty.scenes = QList<SceneM>{unnamed, noId};
    show(empty);
    EXPECT_EQ(notice(), QStringLiteral("This device has no controls or readings yet."));
    auto* chip = find<_SceneChip>(QStringLiteral("workspace-scene-4"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->label(), QStringLiteral("Scene 4"));
    auto* broken = find<_SceneChip>(QStringLiteral("workspace-scene-"));
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->isEnabled());
    EXPECT_FALSE(broken->toolTip().isEmpty());
    // Calling _run() directly bypasses the disabled state of the widget, so this checks the guard
    // inside the method itself.
    broken->_run();
    EXPECT_FALSE(broken->isRunning()) << "a scene without an id is never sent";
}

TEST_F(ControlsPage, SensorCardsPerRowAndTheSecurityControlOnTop) {
    ModuleVM vm = module(0);
    vm.sensors_v1 = QList<SensorVM1>{sensor(7), sensor(8)};
    // The switch from one column to two lies somewhere above 700 and at or below 800. The same
    // page is then resized, which shows that the count follows the window and is not fixed when
    // the page opens.
    show(vm, 700);
    EXPECT_EQ(page_->sensorCardsPerRow(), 1);
    window_->resize(800, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(page_->sensorCardsPerRow(), 2);

    ModuleVM bare = module(0);
    // An empty list is set in place of the three outputs, so the page has the security control but
    // no controls or readings beneath it.
    bare.douts = QList<ModuleDOut>{};
    bare.security_system_enabled = 1;
    show(bare);
    auto* security = find<WSS_ON_OFF>(QStringLiteral("securityControl"));
    ASSERT_TRUE(security);
    EXPECT_EQ(security->y(), 0) << "above everything";
}

}  // namespace detail_workspace_controls_page_test

namespace detail_workspace_controls_page_test {

TEST_F(ControlsPage, TheRedesignedTileRefusesALockedOutputAndNamesAnUnnamedOne) {
    ModuleVM vm = module(0);
    // at() returns a reference, but this declaration copies it, so the edits to unnamed and locked
    // leave the outputs inside vm as they were. The tiles are tested with the output passed to
    // them, which differs from the one in the module.
    ModuleDOut unnamed = vm.douts->at(2);
    unnamed.name = QString();
    ModuleDOut locked = vm.douts->at(0);
    locked.locked = 1;
    locked.hidden = 0;
    // Both tiles are children of this widget, so Qt deletes them together with it.
    auto* row = new QWidget;
    auto* plain = new RedesignedOutputTile(vm, unnamed, row);
    auto* lockedTile = new RedesignedOutputTile(vm, locked, row);
    window_ = shownWindow(row, 500, 200);
    // The fallback label counts from one: the output with id 2 becomes "Output 3". The accessible
    // name joins that label and the state text.
    EXPECT_EQ(plain->_displayLabel(), QStringLiteral("Output 3"));
    EXPECT_EQ(plain->stateText(), QStringLiteral("Off"));
    EXPECT_EQ(plain->accessibleName(), QStringLiteral("Output 3, Off"));
    // The expected word is the same in the four languages, so a translated state text for a locked
    // output would fail here.
    for (const char* language : {"en", "fa", "de", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        EXPECT_EQ(lockedTile->stateText(), QStringLiteral("Locked")) << language;
    }
    installAppLanguage(QStringLiteral("en"));
    lockedTile->_setPressed(true);
    EXPECT_FALSE(lockedTile->isPressed()) << "no press feedback";
    lockedTile->_onTap();
    EXPECT_FALSE(lockedTile->isBusy()) << "a locked output takes no tap";
    // The same call does work on the unlocked tile, which shows that the refusal above comes from
    // the lock and not from _setPressed() having no effect.
    plain->_setPressed(true);
    EXPECT_TRUE(plain->isPressed());
}

}  // namespace detail_workspace_controls_page_test

namespace detail_workspace_controls_page_test {

// A language that keeps the reading direction (German to English, Persian to Arabic), and one that
// turns it, reaches every text of the page in place: the sections, the sensor cards (their value
// names and numbers) and the siren banner show what a page opened in the new language shows, in the
// same cards and where that page places them.
TEST_F(ControlsPage, ALanguageSwitchReachesTheSensorCardsAndTheBannerInPlace) {
    const auto value = [](SensorType_t type, double v) {
        SensorValue s;
        s.t = type;
        s.v = v;
        return s;
    };
    ModuleVM vm = module(1);
    QList<ModuleDOut> outputs = *vm.douts;
    outputs[1].name = QString();  // the siren: its banner names it by default
    // Output 0 is already on through module(1). Turning on this one as well, with the system
    // enabled and away, gives the siren banner that is required further down.
    outputs[1].state = 1;
    vm.douts = outputs;
    SecuritySystemConfig ssc;
    ssc.alarm_pin_ind = 1;
    vm.ssc = ssc;
    vm.security_system_enabled = 1;
    vm.ssState = SSState::away;
    SensorVM1 tank = sensor(7);
    tank.p = 1;
    // Fractions such as 0.91 and 21.5 are useful here because German writes them with a decimal
    // comma and English with a point, so numbers that were not formatted again show up in the
    // comparison.
    tank.values = {value(SensorType_t::WaterLevel_raw, 0.91), value(SensorType_t::WaterLevel_percent, 62)};
    SensorVM1 air = sensor(8);
    air.p = 2;
    air.values = {value(SensorType_t::Temperature, 21.5), value(SensorType_t::Humidity, 48)};
    vm.sensors_v1 = QList<SensorVM1>{tank, air};

    // The default locale is changed first, so that code formatting with QLocale() while the
    // language is being installed already gets the new one. The events are then processed to let
    // posted updates reach the page.
    const auto language = [](const char* code) {
        QLocale::setDefault(QLocale(QString::fromLatin1(code)));
        installAppLanguage(QString::fromLatin1(code));
        QCoreApplication::processEvents();
    };
    // The first four pairs keep the reading direction. "en" to "fa" turns it to right to left and
    // "ar" to "de" turns it back, which also moves the cards.
    for (const auto& [from, to] : {std::pair{"de", "en"}, std::pair{"en", "de"}, std::pair{"fa", "ar"}, std::pair{"ar", "fa"},
                                   std::pair{"en", "fa"}, std::pair{"ar", "de"}}) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        language(to);
        // This first page is the reference, opened directly in the target language. Its texts and
        // rectangles are stored as plain values, because the next show() replaces page_.
        show(vm);
        const QStringList fresh = shownTexts(page_);
        // The lambda captures this and reads page_ when it is called, so the same code measures
        // the reference page now and the switched page later. Positions are relative to the page,
        // not to the window or the screen.
        const auto places = [this] {
            QList<QRect> found;
            for (DeviceCard3* card : page_->findChildren<DeviceCard3*>())
                if (card->isVisibleTo(page_)) found.append(QRect(card->mapTo(page_, QPoint()), card->size()));
            return found;
        };
        const QList<QRect> freshPlaces = places();
        language(from);
        show(vm);
        const QStringList before = shownTexts(page_);
        // If both languages gave the same texts, the comparison after the switch would pass
        // without anything having been updated.
        ASSERT_NE(before, fresh);
        // A QPointer becomes null when its widget is destroyed, so these entries later tell cards
        // that were updated from cards that were built again.
        const QList<QPointer<DeviceCard3>> cards = [this] {
            QList<QPointer<DeviceCard3>> found;
            for (DeviceCard3* card : page_->findChildren<DeviceCard3*>())
                if (card->isVisibleTo(page_)) found.append(card);
            return found;
        }();
        ASSERT_EQ(cards.size(), 2);
        auto* security = find<WSS_ON_OFF>(QStringLiteral("securityControl"));
        ASSERT_TRUE(security && security->sirenBanner());
        const QPointer<QWidget> banner = security->sirenBanner();

        language(to);
        // processEvents() does not by itself guarantee that deleteLater() requests are carried out
        // outside an event loop. Sending them here removes widgets the switch has discarded, so
        // old texts cannot be collected and the QPointers show the real state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownTexts(page_), fresh);
        // Deleting widgets can post new layout requests, which have to be handled before positions
        // are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(places(), freshPlaces) << "laid out as a page opened in that language";
        for (const QPointer<DeviceCard3>& card : cards) EXPECT_TRUE(card && card->isVisibleTo(page_)) << "the same cards";
        EXPECT_TRUE(banner && banner->isVisibleTo(page_)) << "the same banner";
    }
    // The default locale and the installed language belong to the whole process, so English is
    // restored for the tests that follow.
    language("en");
}

}  // namespace detail_workspace_controls_page_test
