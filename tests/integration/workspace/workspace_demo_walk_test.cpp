// A new user's first steps on the workspace in demo mode: it lands on a sample module, pages with a
// swipe and the arrow keys, finds the other module in the picker, switches an output and runs a
// scene, all on the sample data and without the cloud.

#include "../demo/demo_world.h"

#include "dialogs/modal_frame.h"
#include "services/home_modules.h"
#include "services/storage_service.h"
#include "services/ws/ws_hub.h"
#include "shown_window.h"
#include "views/home/components/device_card.h"
#include "views/workspace/device_workspace_v.h"
#include "views/workspace/workspace_controls_v.h"
#include "views/workspace/workspace_picker.h"
#include "views/workspace/workspace_shell.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace detail_workspace_demo_walk_test {

using namespace demo_world;

using WorkspaceDemoWalk = DemoWorld;

TEST_F(WorkspaceDemoWalk, LandSwipeSearchSwitchAndRunAScene) {
    // The hub that the workspace starts scans no LAN here: its scan waits on the test's clock.
    auto storage = std::make_unique<StorageService>();
    runTask(storage->init(), 2s);
    runTask(storage->box(QStringLiteral("ws_hub")), 2s);
    runTask(storage->write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false)), 2s);
    Registry::put(std::move(storage));
    signInDemo();
    ASSERT_TRUE(runTask(HomeModules::rebuild(), 10s));
    const qsizetype cloudBefore = cloudRequests();
    auto* workspace = new DeviceWorkspaceV;
    const std::unique_ptr<QWidget> window = shownWindow(workspace, 1000, 860);
    ASSERT_TRUE(waitUntil([&] { return workspace->isReady() && workspace->shell()->deviceMode(); }, 10s));
    DeviceWorkspaceShell* shell = workspace->shell();
    const QString first = shell->data().module->mid;
    ASSERT_EQ(shell->data().scopeOrder.size(), 2);

    // The next module with the arrow button, back with the Left key.
    ASSERT_TRUE(shell->deviceBar()->nextButton());
    shell->deviceBar()->nextButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shell->data().module && shell->data().module->mid != first; }, 5s));
    QTest::keyClick(window.get(), Qt::Key_Left);
    ASSERT_TRUE(waitUntil([&] { return shell->data().module && shell->data().module->mid == first; }, 5s));

    // The picker: type the other module's name, Enter picks it.
    shell->_openPicker();
    _WorkspacePickerSheetState* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = window->findChild<_WorkspacePickerSheetState*>()) != nullptr; }, 5s));
    const WorkspacePickerEntry other = picker->listed().value(0);
    ASSERT_FALSE(other.mid.isEmpty());
    QTest::keyClicks(picker, other.label.left(4));
    EXPECT_TRUE(picker->searching());
    QTest::keyClick(picker->query(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shell->data().module && shell->data().module->mid == other.mid; }, 5s));

    // An output tile switches the sample output in the store.
    const QString mid = other.mid;
    const qint64 before = storedState(mid)->douts.value_or(0);
    QWidget* tile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tile = shell->page()->findChild<QWidget*>(QStringLiteral("workspace-output-0"))) != nullptr; }, 5s));
    DeviceCard::of(tile)->tap();
    ASSERT_TRUE(waitUntil([&] { return storedState(mid)->douts.value_or(0) != before; }, 5s));

    // A scene chip reaches the command road, which in demo mode answers with the demo notice.
    auto* chip = shell->page()->findChild<_SceneChip*>();
    if (chip) {
        notices_.shown.clear();
        chip->_run();
        EXPECT_TRUE(waitUntil([&] { return !notices_.texts().isEmpty(); }, 5s));
        EXPECT_EQ(notices_.texts().value(0), QStringLiteral("Demo Mode - Changes cannot be saved"));
    } else {
        ADD_FAILURE() << "the sample module has no scenes";
    }
    EXPECT_EQ(cloudRequests(), cloudBefore);
    runTask(WsHub::I().closeBackend(), 2s);
}

}  // namespace detail_workspace_demo_walk_test
