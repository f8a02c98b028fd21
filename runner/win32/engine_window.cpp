/*
 * Ties the life of the engine's view controller to the window: created with it, offered its
 * messages first, and destroyed with the window or the object, whichever comes first.
 */
#include "runner/win32/engine_window.h"

#include "runner/win32/register_all_plugins.h"

#include <utility>

EngineWindow::EngineWindow(EngineProject project) : project_(std::move(project)) {}

EngineWindow::~EngineWindow() { destroyController(); }

void EngineWindow::destroyController() {
    if (!controller_) return;
    // The member is cleared before the call, so messages arriving during the destroy skip the
    // engine and a second call does nothing.
    IvraViewController controller = std::exchange(controller_, nullptr);
    ivraViewControllerDestroy(controller);
}

bool EngineWindow::onWindowCreated() {
    if (!Win32Window::onWindowCreated()) return false;
    const RECT frame = clientRect();
    std::vector<const char*> arguments;
    const IvraEngineProject project = engineProjectView(project_, arguments);
    destroyController();
    controller_ = ivraViewControllerCreate(frame.right - frame.left, frame.bottom - frame.top, &project);
    if (!controller_) return false;
    IvraEngine engine = ivraViewControllerEngine(controller_);
    IvraView view = ivraViewControllerView(controller_);
    // On failure controller_ stays set; the window's destruction or the destructor releases it.
    if (!engine || !view) return false;
    registerAllPlugins(engine);
    attachContent(ivraViewNativeWindow(view));
    return true;
}

void EngineWindow::onWindowDestroyed() {
    destroyController();
    Win32Window::onWindowDestroyed();
}

LRESULT EngineWindow::handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (controller_) {
        LRESULT result = 0;
        if (ivraViewControllerHandleTopLevelMessage(controller_, window, message, wparam, lparam, &result)) return result;
        // Reached only when the engine did not claim the message; the base class still gets it
        // afterwards.
        if (message == WM_FONTCHANGE) ivraEngineReloadSystemFonts(ivraViewControllerEngine(controller_));
    }
    return Win32Window::handleWindowMessage(window, message, wparam, lparam);
}
