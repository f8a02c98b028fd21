// The shell's hooks for the module pages: a tap opens the page by API version on the shell, and the
// handler ends only once the page has been closed.

#include "my_app.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "run_task.h"
#include "started.h"
#include "wait_until.h"
#include "services/handlers.h"
#include "views/workspace/workspace_prefs.h"
#include "views/home/components/scene_card.h"
#include "views/device_details/module_details_v2.h"
#include "services/home_modules.h"
#include "views/device_details/module_details_v.h"
#include "views/device_details/module_settings_v.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "shown_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace detail_module_pages_ui_test {

using namespace std::chrono_literals;

class ModulePagesUi : public testing::Test {
protected:
    void SetUp() override { runTask(DeviceWorkspaceSwitch::I().setEnabled(true)); }
    void TearDown() override {
        window_.reset();
        Registry::reset();
    }

    MyApp* startShell() {
        auto* app = new MyApp;
        window_ = shownWindow(app, 1280, 720);
        return app;
    }

    std::unique_ptr<QWidget> window_;
    FakeClock clock_;
    ScopedClock installed_{clock_};
};

TEST_F(ModulePagesUi, TheTapOpensThePageByApiVersionAndEndsWhenItCloses) {
    MyApp* app = startShell();
    // The first-start language page opens after the first frame: let it come first.
    settle(300ms);
    const int home = app->pageCount();
    for (const int schema : {0, 1}) {
        SCOPED_TRACE(schema);
        ModuleVM vm;
        vm.mid = QStringLiteral("M1");
        vm.name = QStringLiteral("Barn");
        vm.schema = schema;
        Started<> tap(Handlers::onModuleTap(vm));
        ASSERT_TRUE(waitUntil([&] { return app->pageCount() == home + 1; }));
        QWidget* page = app->currentPage();
        auto* classic = qobject_cast<ModuleDetailsV*>(page);
        auto* current = qobject_cast<ModuleDetailsV2*>(page);
        EXPECT_EQ(classic != nullptr, schema == 0);
        EXPECT_EQ(current != nullptr, schema == 1);
        CScaffold* frame = classic ? classic->scaffold() : current ? current->scaffold() : nullptr;
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->appBar()->title(), QStringLiteral("Barn"));
        QCoreApplication::processEvents();
        EXPECT_FALSE(tap.done());

        app->pop();
        // The popped page goes on the loop's next turn, as the running app's loop deletes it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(waitUntil([&] { return tap.done(); }));
        tap.check();
        EXPECT_EQ(app->pageCount(), home);
    }
}

// The page's "Settings" action opens the settings hub by its name on the shell, with the module.
TEST_F(ModulePagesUi, SettingsActionOpensTheHubOnTheShell) {
    MyApp* app = startShell();
    settle(300ms);
    const int home = app->pageCount();
    ModuleVM vm;
    vm.mid = QStringLiteral("M2");
    vm.name = QStringLiteral("Barn");
    vm.type = ModuleType::TZ5;
    vm.schema = 1;
    HomeModules::setModules({vm});
    Started<> tap(Handlers::onModuleTap(vm));
    ASSERT_TRUE(waitUntil([&] { return app->pageCount() == home + 1; }));
    auto* page = qobject_cast<ModuleDetailsV2*>(app->currentPage());
    ASSERT_TRUE(page && page->wideBar());
    auto* settings = page->wideBar()->findChild<QAbstractButton*>();
    ASSERT_TRUE(settings);
    settings->click();
    ASSERT_TRUE(waitUntil([&] { return app->pageCount() == home + 2; }));
    auto* hub = qobject_cast<ModuleSettingsV*>(app->currentPage());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->module().mid, QStringLiteral("M2"));
    EXPECT_EQ(hub->objectName(), QStringLiteral("ModuleSettingsV"));
    app->pop();
    app->pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waitUntil([&] { return tap.done(); }));
    HomeModules::setModules({});
}

}  // namespace detail_module_pages_ui_test
