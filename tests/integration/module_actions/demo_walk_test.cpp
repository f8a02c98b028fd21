// A new user's first steps in demo mode: open a sample module's page, switch an output, run a scene
// and open the module's settings hub, all on the sample data and without the cloud.

#include "../demo/demo_world.h"
#include "page_host.h"

#include "services/home_modules.h"
#include "views/device_details/module_details_v2.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/module_settings_v.h"
#include "views/home/components/device_card.h"
#include "views/home/components/scene_card.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"

#include <QAbstractButton>
#include <QTest>

namespace detail_demo_walk_test {

using namespace demo_world;

using DemoWalk = DemoWorld;

TEST_F(DemoWalk, OpenAModuleSwitchAnOutputRunASceneOpenTheHub) {
    signInDemo();
    ASSERT_TRUE(runTask(HomeModules::rebuild(), 10s));
    std::optional<ModuleVM> living;
    for (const ModuleVM& vm : HomeModules::modules())
        if (vm.mid == kLivingRoom) living = vm;
    ASSERT_TRUE(living);
    const qsizetype cloudBefore = cloudRequests();

    PageHost host(1000, 900);
    auto* page = host.hold(new ModuleDetailsV2(*living));
    EXPECT_EQ(page->scaffold()->appBar()->title(), living->name.value_or(QString()));

    // The first output tile switches the sample output in the store.
    const qint64 before = storedState(kLivingRoom)->douts.value_or(0);
    QList<DeviceCard*> tiles = page->findChildren<DeviceCard*>(QStringLiteral("outputTile"));
    ASSERT_FALSE(tiles.isEmpty());
    tiles.first()->tap();
    ASSERT_TRUE(waitUntil([&] { return storedState(kLivingRoom)->douts.value_or(0) != before; }));

    // A scene tap reaches the command road, which in demo mode answers with the demo notice.
    QList<WSceneCard*> scenes = page->findChildren<WSceneCard*>();
    ASSERT_FALSE(scenes.isEmpty());
    notices_.shown.clear();
    QTest::mouseClick(scenes.first()->card(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !notices_.texts().isEmpty(); }));
    EXPECT_EQ(notices_.texts().value(0), QStringLiteral("Demo Mode - Changes cannot be saved"));

    // "Settings" opens the hub by name with the module; the hub draws its cards for it.
    QAbstractButton* settings = page->wideBar()->findChild<QAbstractButton*>();
    ASSERT_TRUE(settings);
    settings->click();
    ASSERT_EQ(host.openedNames(), QStringList{ModuleRoutes::kModuleSettingsV});
    auto* hub = host.hold(new ModuleSettingsV(*host.opened[0].args.module));
    EXPECT_GE(hub->cards().size(), 4);
    EXPECT_EQ(cloudRequests(), cloudBefore);
}

}  // namespace detail_demo_walk_test
