// The page of a current module: what it shows for a module's groups under each filter, the empty
// tiles, whole sensors, the action bars by width, the scene row, and how it follows the module list.

#include "page_host.h"
#include "wait_until.h"

#include "services/home_modules.h"
#include "utils/refresh_notifier.h"
#include "views/device_details/module_details_v2.h"
#include "views/device_details/module_routes.h"
#include "views/home/components/device_card.h"
#include "views/home/components/sensor_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>

namespace detail_module_details_ui_test {

using namespace std::chrono_literals;

// Each test builds a module by hand, puts it in the shared HomeModules list and mounts
// ModuleDetailsV2 in a PageHost of a chosen size. It then reads back the section titles, tiles and
// bars the page drew, or the opens and pops the host recorded. The module list outlives a page and
// a test, so open() and refresh() replace it whole and TearDown empties it. A later change reaches
// the page only through the notifier, so the list must be replaced before the notifier fires and
// the event loop must run before anything is checked.
ModuleDOut output(qint64 id, const QString& name, std::optional<qint64> hidden = std::nullopt) {
    ModuleDOut out;
    out.id = id;
    out.name = name;
    out.hidden = hidden;
    return out;
}

// These tests use three kinds: 1 with an output id, 3 with a sensor id and the index of one of its
// values, and 4 with a sensor id for the whole sensor. So item(3, 5, 1) is the second value of
// sensor 5 and item(4, 5) is all of it.
GroupItemM item(int kind, qint64 i, std::optional<qint64> i2 = std::nullopt) {
    GroupItemM member;
    member.t = kind;
    member.i = i;
    member.i2 = i2;
    return member;
}

// The order of the items matters: the tiles come back from groupTiles() in the same order, which
// lets a test look up an item by its position.
GroupM group(qint64 id, const QString& name, QList<GroupItemM> items) {
    GroupM g;
    g.i = id;
    g.n = name;
    g.items = std::move(items);
    return g;
}

// A current module with outputs 0 (Pump), 1 (Lamp, hidden) and 2 (Fan), and a two-value sensor 5.
ModuleVM module() {
    ModuleVM vm;
    vm.mid = QStringLiteral("D-1");
    vm.name = QStringLiteral("Greenhouse");
    vm.type = ModuleType::TZ5;
    vm.schema = 1;
    // Only output 1 passes a hidden value; the other two leave the optional unset rather than
    // zero.
    vm.douts = QList<ModuleDOut>{output(0, "Pump"), output(1, "Lamp", 1), output(2, "Fan")};
    SensorVM1 sensor;
    sensor.id = 5;
    sensor.name = QStringLiteral("Climate");
    SensorValue t;
    t.v = 21.5;
    SensorValue h;
    h.v = 40;
    // With two values, placing the sensor in groups value by value takes two items, with indexes 0
    // and 1.
    sensor.values = {t, h};
    vm.sensors_v1 = QList<SensorVM1>{sensor};
    return vm;
}

class ModuleDetailsUi : public testing::Test {
protected:
    void TearDown() override { HomeModules::setModules({}); }

    // The list gets the same module as the page, and gets it first, so the page finds its own mid
    // there from the start. Any module listed by an earlier open() is dropped.
    ModuleDetailsV2* open(PageHost& host, const ModuleVM& vm) {
        HomeModules::setModules({vm});
        return host.hold(new ModuleDetailsV2(vm));
    }
    // Swaps the list, then announces it, so that a listener reads the new modules. The short
    // settle lets queued redraws and pops run before the test looks.
    static void refresh(const ModuleVM& vm) {
        HomeModules::setModules({vm});
        RefreshNotifier::notify();
        settle(20ms);
    }
};

TEST_F(ModuleDetailsUi, WhatEachFilterShows) {
    ModuleVM vm = module();
    // Between them the two groups hold outputs 0, 1 and 2. Sensor 5 appears once as a single value
    // in the first group and once whole in the second.
    vm.groups = QList<GroupM>{group(1, "Irrigation", {item(1, 0), item(1, 1), item(3, 5, 1)}), group(2, "Air", {item(1, 2), item(4, 5)})};
    struct Case {
        const char* name;
        std::optional<qint64> filter;
        QStringList titles;
    };
    PageHost host(1000, 900);
    ModuleDetailsV2* page = open(host, vm);
    for (const Case& c : QList<Case>{{"all groups: group sections only", std::nullopt, {"Irrigation", "Air"}},
                                     {"one group", 2, {"Air"}},
                                     {"no group: every output is grouped, the sensor cards keep the section", ModuleDetailsV2::kNoGroup, {"No group"}}}) {
        SCOPED_TRACE(c.name);
        // One page goes through all three filters, so each step also checks that the sections of
        // the filter before are gone.
        page->setGroupFilter(c.filter);
        EXPECT_EQ(page->sectionTitles(), c.titles);
    }
    // The loop ended on the "no group" filter; without this reset the group tiles below would be
    // looked up under it.
    page->setGroupFilter(std::nullopt);
    // The hidden output keeps its place as an empty tile; the value tile and the whole sensor show.
    const QList<QWidget*> irrigation = page->groupTiles(1);
    ASSERT_EQ(irrigation.size(), 3);
    EXPECT_EQ(irrigation[1]->objectName(), "emptyTile");
    EXPECT_TRUE(DeviceCard::of(irrigation[0]));
    EXPECT_EQ(page->groupTiles(2).size(), 1);  // the output; the whole sensor is a card below it
    // Widgets waiting for deleteLater() are still children of the page, so findChildren() would
    // also count sensor cards drawn for earlier filters.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the pages drawn before
    EXPECT_EQ(page->findChildren<DeviceCard3*>().size(), 1);
}

TEST_F(ModuleDetailsUi, ModuleWithoutGroupsAndModuleWithOnlyActions) {
    ModuleVM vm = module();
    PageHost host(1000, 900);
    ModuleDetailsV2* page = open(host, vm);
    EXPECT_EQ(page->sectionTitles(), QStringList{"All"});
    page->setGroupFilter(ModuleDetailsV2::kNoGroup);
    // With no groups at all the "no group" filter changes nothing: the section is still called
    // "All", not "No group".
    EXPECT_EQ(page->sectionTitles(), QStringList{"All"});

    // No outputs, sensors or groups, so there is nothing to make a section from and only the
    // actions remain.
    ModuleVM bare;
    bare.mid = QStringLiteral("D-2");
    bare.type = ModuleType::TZ5;
    bare.schema = 1;
    ModuleDetailsV2* empty = open(host, bare);
    EXPECT_TRUE(empty->sectionTitles().isEmpty());
    // The flag word is unset here, and If-Then is offered all the same; it goes only when a flag
    // word is present without it, as in the next case.
    EXPECT_EQ(empty->actionLabels(), (QStringList{"Settings", "History", "If-Then"}));
    bare.config_flags = ConfigFlags(4);  // schedules, no if-then
    EXPECT_EQ(open(host, bare)->actionLabels(), (QStringList{"Settings", "History", "Schedules"}));
}

TEST_F(ModuleDetailsUi, FilterFallsBackWhenItsGroupIsDeletedAndStaysReachable) {
    ModuleVM vm = module();
    vm.groups = QList<GroupM>{group(1, "Irrigation", {item(1, 0), item(1, 2), item(3, 5, 0), item(3, 5, 1)}), group(2, "Air", {})};
    PageHost host(1000, 900);
    ModuleDetailsV2* page = open(host, vm);
    // Everything is grouped: under "No group" only a title naming the filter is left, and it opens the menu.
    page->setGroupFilter(ModuleDetailsV2::kNoGroup);
    EXPECT_EQ(page->sectionTitles(), QStringList{"No group"});
    page->setGroupFilter(2);
    EXPECT_EQ(page->sectionTitles(), QStringList{"Air"});
    // Removes "Air", the group with id 2 that the filter is set to. The filter must then clear
    // itself, or the page would stay on a group that no longer exists.
    vm.groups->removeLast();
    refresh(vm);
    EXPECT_EQ(page->groupFilter(), std::nullopt);
    EXPECT_EQ(page->sectionTitles(), QStringList{"Irrigation"});
}

TEST_F(ModuleDetailsUi, ActionBarByWidthAndSceneRowFrom900) {
    ModuleVM vm = module();
    SceneM scene;
    scene.i = 1;
    scene.n = QStringLiteral("Night");
    vm.scenes = QList<SceneM>{scene};
    // The two widths sit on either side of the switch: 719 gets the bottom bar and 720 the wide
    // one, and exactly one of them may exist.
    for (const auto& [width, bottom] : QList<std::pair<int, bool>>{{719, true}, {720, false}}) {
        SCOPED_TRACE(width);
        PageHost host(width, 800);
        ModuleDetailsV2* page = open(host, vm);
        EXPECT_EQ(page->bottomBar() != nullptr, bottom);
        EXPECT_EQ(page->wideBar() != nullptr, !bottom);
        const auto shown = [page](const char* name) {
            const QWidget* bar = page->findChild<QWidget*>(QLatin1String(name));
            // isHidden() tells whether the bar itself was hidden, whatever its parents do. A bar
            // that was not found counts as not shown.
            return bar && !bar->isHidden();
        };
        EXPECT_EQ(shown("module-detail-bottom-actions"), bottom);
        EXPECT_EQ(shown("module-detail-wide-actions"), !bottom);
    }
    // Tablet page: content = min(width, 960) − 2 × 16.
    for (const auto& [width, wrap] : QList<std::pair<int, bool>>{{931, false}, {932, true}}) {
        SCOPED_TRACE(width);
        PageHost host(width, 800);
        EXPECT_EQ(open(host, vm)->scenesWrap(), wrap);
    }
}

TEST_F(ModuleDetailsUi, FollowsTheModuleListAndClosesWhenItsModuleLeaves) {
    ModuleVM vm = module();
    PageHost host(1000, 900);
    // This depth is why the last check expects two pops: the page has to close what lies above it
    // as well as itself.
    host.depth = 2;  // the page and one above it
    // Opened for a module the list does not hold: the module it was given.
    HomeModules::setModules({});
    ModuleDetailsV2* page = host.hold(new ModuleDetailsV2(vm));
    EXPECT_EQ(page->scaffold()->appBar()->title(), "Greenhouse");
    vm.name = QStringLiteral("Hothouse");
    refresh(vm);
    EXPECT_EQ(page->scaffold()->appBar()->title(), "Hothouse");
    EXPECT_EQ(host.pops, 0);
    ModuleVM other = module();
    other.mid = QStringLiteral("D-9");
    // The previous refresh listed D-1 and this one lists only D-9, so the module has left and the
    // page closes.
    refresh(other);
    EXPECT_EQ(host.pops, 2);
}

TEST_F(ModuleDetailsUi, ActionsOpenTheirScreensByName) {
    ModuleVM vm = module();
    // Flag 4 alone dropped If-Then in the test above; with 128 beside it both If-Then and
    // Schedules appear, which makes four buttons.
    vm.config_flags = ConfigFlags(4 | 128);
    PageHost host(1000, 900);
    ModuleDetailsV2* page = open(host, vm);
    // findChildren() walks children in the order they were added, so the opened names also check
    // the order of the buttons.
    for (QAbstractButton* button : page->wideBar()->findChildren<QAbstractButton*>()) button->click();
    EXPECT_EQ(host.openedNames(), (QStringList{"ModuleSettingsV", "EventsV", "IFTTHomeV", "SchedHomeV"}));
    // Settings is handed the whole module, while the events screen gets only its id.
    EXPECT_EQ(host.opened[0].args.module->mid, "D-1");
    EXPECT_EQ(host.opened[1].args.id, "D-1");
}

}  // namespace detail_module_details_ui_test
