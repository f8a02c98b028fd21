#include "runner/win32/runner_entry.h"

#include "runner/win32/command_line.h"
#include "runner/win32/console.h"
#include "runner/win32/engine_window.h"
#include "runner/win32/message_loop.h"

#include <objbase.h>

#include <memory>

namespace {

// Where the engine finds its files: relative to the program's folder, resolved by the engine.
EngineProject describeEngineProject() {
    EngineProject project;
    project.assetsPath = L"data\\assets";
    project.icuDataPath = L"data\\icudtl.dat";
    project.appLibraryPath = L"data\\app.so";
    project.entryArguments = commandLineArguments();
    return project;
}

}  // namespace

int runnerEntry(HINSTANCE, HINSTANCE, wchar_t*, int) {
    attachParentConsoleOrOpenUnderDebugger();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    auto window = std::make_unique<EngineWindow>(describeEngineProject());
    if (!window->openWindow(L"IVRA", LogicalPoint{10, 10}, LogicalSize{1280, 720})) return 1;
    window->setQuitWhenClosed(true);

    // Runs until the quit message, which the window posts when it is destroyed.
    const int exitCode = runMessageLoop();
    CoUninitialize();
    return exitCode;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance, PWSTR commandLine, int showCommand) {
    return runnerEntry(instance, previousInstance, commandLine, showCommand);
}
