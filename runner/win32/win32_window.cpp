/*
 * Creates and runs a top-level window whose messages are routed to a C++ object. openWindow passes
 * the object to CreateWindowExW, windowProcedure stores it with the handle during WM_NCCREATE, and
 * later messages go to its virtual handleWindowMessage. Destruction can start from the object or
 * from the system, and both ways meet in destroyWindow. A process-wide count of window objects
 * decides when the shared window class is unregistered.
 */
#include "runner/win32/win32_window.h"

#include "runner/win32/engine_api.h"

namespace {

// Must match the id of the icon group in the program's resources.
constexpr int kIconResource = 101;

// Win32Window objects alive in the process; the class is unregistered when it reaches 0.
int liveWindows = 0;

// Non-client areas (title bar, borders) follow the monitor's DPI where the system offers it. The
// library is looked up in the system folder only, never in the program's or the working folder.
void enableNonClientDpiScaling(HWND window) {
    HMODULE user32 = LoadLibraryExW(L"User32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!user32) return;
    using EnableFn = BOOL(WINAPI*)(HWND);
    auto enable = reinterpret_cast<EnableFn>(reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    // Systems without this function give a null address, and the window simply goes without the
    // scaling.
    if (enable) enable(window);
    FreeLibrary(user32);
}

}  // namespace

WindowClassRegistry& WindowClassRegistry::instance() {
    static auto* registry = new WindowClassRegistry;  // never freed: lives as long as the process
    return *registry;
}

const wchar_t* WindowClassRegistry::className() {
    if (!registered_) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = Win32Window::windowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        RegisterClassW(&windowClass);  // a failure shows as the window's creation failing
        registered_ = true;
    }
    return kClassName;
}

void WindowClassRegistry::unregisterClass() {
    UnregisterClassW(kClassName, nullptr);
    // Lets the next className() call register the class again.
    registered_ = false;
}

Win32Window::Win32Window() { ++liveWindows; }

Win32Window::~Win32Window() {
    // Counted down first, so that destroyWindow sees 0 for the last object and drops the class.
    // Inside this destructor virtual calls reach only the base versions: a subclass that needs its
    // onWindowDestroyed must call destroyWindow in its own destructor.
    --liveWindows;
    destroyWindow();
}

bool Win32Window::openWindow(const std::wstring& title, LogicalPoint origin, LogicalSize size) {
    destroyWindow();
    const wchar_t* className = WindowClassRegistry::instance().className();

    const POINT at{origin.x, origin.y};
    // The unscaled origin picks the monitor. The casts below cut off fractions: at 120 DPI the
    // scale is 1.25, and 10 becomes 12.
    const double scale = ivraEngineDpiForMonitor(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST)) / 96.0;
    HWND window = CreateWindowExW(0, className, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  static_cast<int>(origin.x * scale), static_cast<int>(origin.y * scale),
                                  static_cast<int>(size.width * scale), static_cast<int>(size.height * scale),
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) return false;
    return onWindowCreated();
}

void Win32Window::destroyWindow() {
    // When window_ is set, DestroyWindow sends WM_DESTROY, which calls this method again before it
    // returns. So onWindowDestroyed can run more than once for one window, and overrides must
    // allow for that.
    onWindowDestroyed();
    if (window_) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (liveWindows == 0) WindowClassRegistry::instance().unregisterClass();
}

RECT Win32Window::clientRect() const {
    RECT rect{};
    GetClientRect(window_, &rect);
    return rect;
}

void Win32Window::attachContent(HWND content) {
    content_ = content;
    // The parent is set before the move, because MoveWindow takes a child's position relative to
    // its parent's client area.
    SetParent(content, window_);
    const RECT rect = clientRect();
    MoveWindow(content, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    SetFocus(content);
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        // Set here because more messages arrive before CreateWindowExW returns, and their handlers
        // already use window_.
        self->window_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Messages sent before WM_NCCREATE find no object stored yet and get the default handling.
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->handleWindowMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
        // Cleared first, so that the nested destroyWindow does not destroy the same handle again.
        window_ = nullptr;
        destroyWindow();
        if (quitWhenClosed_) PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        // The new size brings a WM_SIZE, which resizes the content.
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        // WM_SIZE also arrives while the window is being created, before any content is attached.
        if (content_) {
            const RECT rect = clientRect();
            MoveWindow(content_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (content_) SetFocus(content_);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}
