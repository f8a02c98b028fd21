#pragma once

// The app shell as the engine hosts it, offscreen: a window holding MyApp, the workspace home chosen,
// a FakeClock for every timed rule; the language, the look and the notices put back after each test.

#include "l10n/app_localizations.h"
#include "my_app.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "run_task.h"
#include "views/workspace/workspace_prefs.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "shown_window.h"

#include <gtest/gtest.h>

#include <memory>

namespace shell_fixture {

class Shell : public testing::Test {
protected:
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        runTask(DeviceWorkspaceSwitch::I().setEnabled(true));
    }
    void TearDown() override {
        window_.reset();
        Registry::reset();
        installAppLanguage(QStringLiteral("en"));
        AppNotice::resetDuplicateGuard();
        AppTheme::apply(ThemeMode::light);
    }

    // The shell in a window of `width`, as the engine hosts it.
    MyApp* startShell(int width = 1280, int height = 720) {
        auto* app = new MyApp;
        window_ = shownWindow(app, width, height);
        return app;
    }

    std::unique_ptr<QWidget> window_;
    FakeClock clock_;
    ScopedClock installed_{clock_};
};

}  // namespace shell_fixture
