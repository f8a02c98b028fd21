// IVRA: the program a user starts. It opens the one window, starts the engine with the application
// library from the folder "data" and the program's arguments, and runs until the window is closed.

#include "engine/engine_project.h"
#include "runner/command_line.h"
#include "runner/engine_window.h"
#include "runner/window_system_start.h"

#include <QApplication>
#include <QIcon>

#include <optional>

int main(int argc, char** argv) {
    // The arguments belong to the application, unchanged: the toolkit gets only the program name,
    // so no argument can switch how the toolkit behaves.
    const QStringList arguments = commandLineArguments(argc, argv);
    int toolkitArgc = 1;
    std::optional<WindowSystemStart> starting(std::in_place);
    QApplication application(toolkitArgc, argv);
    starting.reset();
    // The window carries the program's icon; on Wayland the desktop entry "ivra" gives it its name and icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ivra/ivra.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("ivra"));

    EngineProject project;
    project.assetsPath = QStringLiteral("data/assets");
    project.appLibraryPath = QStringLiteral("data/app.so");
    project.entryArguments = arguments;

    EngineWindow window(project);
    if (!window.openWindow(QStringLiteral("IVRA"), QPoint(10, 10), QSize(1280, 720))) return 1;
    window.setQuitWhenClosed(true);
    return QApplication::exec();
}
