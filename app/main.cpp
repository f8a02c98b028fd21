// The application library's entry point: the engine calls it once its window and view exist.

#include "main.h"

#include "app_bootstrap.h"
#include "engine/engine_context.h"
#include "my_app.h"
#include "platform/animation_setting.h"
#include "platform/channel_client.h"
#include "platform/qt_messages.h"
#include "startup.h"
#include "theme/app_fonts.h"
#include "theme/theme_controller.h"
#include "utils/log_a.h"

#include <QCoreApplication>

#include <exception>

namespace detail_main {

std::terminate_handler previousTerminate = nullptr;

// An exception that nothing caught ends the process; it is logged first.
[[noreturn]] void logAndTerminate() {
    if (const std::exception_ptr error = std::current_exception())
        LogA::e(QStringLiteral("Uncaught error"), describeError(error).text);
    if (previousTerminate) previousTerminate();
    std::abort();
}

// The app shell, once start-up has finished.
QWidget* buildShell(QWidget* parent) { return new MyApp(parent); }

}  // namespace detail_main

void prepareApp(EngineContext& engine) {
    registerLicenses();
    installQtMessageHandler();  // errors the toolkit reports are logged, and redacted
    configureLogging();
    registerFirstFrameFont();  // the bold face comes with the screen after the start-up screen
    if (!detail_main::previousTerminate) detail_main::previousTerminate = std::set_terminate(&detail_main::logAndTerminate);
    Channels::install(&engine.messenger());
}

AppBootstrap* createAppBootstrap() {
    const auto initialize = [](StageCallback onStage) {
        return initializeApplication(std::move(onStage), &ThemeController::registerLanguage);
    };
    return new AppBootstrap(initialize, &detail_main::buildShell, [](std::exception_ptr error) {
        LogA::e(QStringLiteral("Application startup failed"), describeError(error).text);
    });
}

extern "C" Q_DECL_EXPORT int appMain(EngineContext& engine, QStringList args) {
    Q_UNUSED(args);  // the app defines no command-line options
    prepareApp(engine);
    followDesktopAnimationSetting();
    AppBootstrap* bootstrap = createAppBootstrap();
    engine.setRootWidget(bootstrap);
    bootstrap->start();
    // Nothing may stay suspended on a plugin's answer when the engine and its plugins go away.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &finishPendingWork);
    return 0;
}
