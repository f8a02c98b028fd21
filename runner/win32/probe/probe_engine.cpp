// A probe in place of the UI engine, for proving the host program under wine: it implements the
// engine's plain interface with Win32 alone, draws nothing but a child window, and writes each call
// with its arguments, one per line, to the file named by IVRA_PROBE_LOG.
//
// Told through the environment:
//   IVRA_PROBE_DPI      the DPI it reports for every monitor (96 unless given)
//   IVRA_PROBE_FAIL     "view": the view cannot be created
//   IVRA_PROBE_CLAIM    a message number its top-level hook answers itself (result 0)
//   IVRA_PROBE_SCRIPT   steps run after the view's first frame, separated by ";":
//                         rects            the window's and the view's rectangles
//                         dpi:L,T,R,B      WM_DPICHANGED at 144 DPI suggesting that rectangle
//                         font             WM_FONTCHANGE
//                         close            WM_CLOSE

#include "engine/data_path.h"
#include "runner/win32/engine_api.h"

#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

// Declared ahead because the engine object points back to the controller that contains it.
struct IvraViewControllerObject;
struct IvraEngineObject { IvraViewControllerObject* controller = nullptr; };
struct IvraViewObject { HWND window = nullptr; };
struct IvraPluginRegistrarObject { std::string name; };
// Holds the engine and view by value, so the handles given to the host point into this object and
// end with it. The registrars are separate allocations it owns.
struct IvraViewControllerObject {
    // The back pointer lets a call that gets only the engine reach the registrar list; a copied
    // controller would still point at the original.
    IvraViewControllerObject() { engine.controller = this; }
    IvraEngineObject engine;
    IvraViewObject view;
    bool hasView = false;
    std::vector<IvraPluginRegistrarObject*> registrars;
};

namespace {

// Unset, empty and too long all give an empty text. When the buffer is too small the call returns
// the size it needs, so at most 2047 characters pass.
std::wstring environment(const wchar_t* name) {
    wchar_t value[2048];
    const DWORD length = GetEnvironmentVariableW(name, value, 2048);
    return length > 0 && length < 2048 ? std::wstring(value, length) : std::wstring();
}

// Passes explicit lengths, so no NUL is counted or written. Empty text returns early because the
// conversion treats a length of 0 as an error.
std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// Opens, appends and closes for each line, so earlier lines are already in the file if the process
// ends abruptly. Without a log path nothing is written.
void record(const std::string& line) {
    const std::wstring path = environment(L"IVRA_PROBE_LOG");
    if (path.empty()) return;
    if (FILE* file = _wfopen(path.c_str(), L"ab")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

// Two digits per byte keep an argument with spaces or line breaks on one log line: "é" in UTF-8
// becomes c3a9. The unsigned loop variable keeps the table index within 0 to 15.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Writes left, top, width and height, not the right and bottom edges: 10,10,1290,730 becomes "10
// 10 1280 720".
std::string rectText(const RECT& rect) {
    std::ostringstream text;
    text << rect.left << ' ' << rect.top << ' ' << rect.right - rect.left << ' ' << rect.bottom - rect.top;
    return text.str();
}

std::wstring programFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

// A process with a console can open its screen buffer; one without cannot.
bool hasConsole() {
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE) return false;
    CloseHandle(screen);
    return true;
}

// Reports the COM state of the calling thread. The query fails when COM is not initialised there,
// which gives "none"; the main single-threaded apartment counts as "single" too.
void recordApartment() {
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    const HRESULT result = CoGetApartmentType(&type, &qualifier);
    record(std::string("apartment ") + (FAILED(result) ? "none" : type == APTTYPE_STA || type == APTTYPE_MAINSTA ? "single" : "multi"));
}

// Loads the application library the way the engine does: found beside the program, never elsewhere.
void loadApplication(const wchar_t* relativePath) {
    // A null path is treated as empty; an empty result means the path was refused, and nothing is
    // loaded.
    const std::filesystem::path path = resolveDataPath(programFolder(), relativePath ? relativePath : L"");
    if (path.empty()) {
        record("app refused");
        return;
    }
    const bool present = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    record("app " + utf8(path.wstring()) + (present ? " present" : " missing"));
    // The altered search path makes Windows look for the library's own dependencies in its folder
    // first. The handle is not kept, so the library stays loaded until the process ends.
    if (present) LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void runScript(HWND view) {
    // Looks up the top-level window when the script runs, so the view must already have been
    // placed in the host's window.
    HWND top = GetAncestor(view, GA_ROOT);
    std::wstringstream steps(environment(L"IVRA_PROBE_SCRIPT"));
    std::wstring step;
    while (std::getline(steps, step, L';')) {
        if (step == L"rects") {
            RECT window, client, viewRect;
            GetWindowRect(top, &window);
            GetClientRect(top, &client);
            GetWindowRect(view, &viewRect);
            // Converts the view's screen rectangle to the top window's client coordinates,
            // treating the RECT as two points. A view filling the client area then starts at 0 0.
            MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&viewRect), 2);
            record("window " + rectText(window));
            record("client " + rectText(client));
            record("view " + rectText(viewRect));
            record(std::string("view-focused ") + (GetFocus() == view ? "yes" : "no"));
        } else if (step.rfind(L"dpi:", 0) == 0) {
            // Starts as zeros, so numbers missing from the step stay 0. The scan begins after the
            // four characters of "dpi:".
            RECT suggested{};
            swscanf(step.c_str() + 4, L"%ld,%ld,%ld,%ld", &suggested.left, &suggested.top, &suggested.right, &suggested.bottom);
            // Sent, not posted: the window has dealt with the change before the next step runs, so
            // a following "rects" records the new layout.
            SendMessageW(top, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        } else if (step == L"font") {
            SendMessageW(top, WM_FONTCHANGE, 0, 0);
        } else if (step == L"close") {
            // Posted so that the close is handled after this loop and the timer message have
            // finished; sending it could destroy the view while its own procedure is still
            // running.
            PostMessageW(top, WM_CLOSE, 0, 0);
        }
    }
}

constexpr UINT_PTR kScriptTimer = 1;

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The empty BeginPaint and EndPaint pair validates the window; without it Windows would
        // keep generating WM_PAINT.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        // A window property marks the first paint, so later repaints neither log another frame nor
        // start the script again.
        if (!GetPropW(window, L"IvraProbeFramed")) {
            SetPropW(window, L"IvraProbeFramed", reinterpret_cast<HANDLE>(1));
            record("first-frame");
            // The timer lets the script run from the message loop and not inside the paint.
            SetTimer(window, kScriptTimer, 10, nullptr);
        }
        return 0;
    }
    case WM_TIMER:
        if (wparam == kScriptTimer) {
            // Timers repeat until killed. Stopping it before the script keeps a second run from
            // starting if a step lets messages through.
            KillTimer(window, kScriptTimer);
            runScript(window);
        }
        return 0;
    case WM_DESTROY:
        RemovePropW(window, L"IvraProbeFramed");
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

HWND createViewWindow(int width, int height) {
    // The class is registered once per process, as a second registration under the same name would
    // fail.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW viewClass{};
        viewClass.lpfnWndProc = viewProcedure;
        viewClass.hInstance = GetModuleHandleW(nullptr);
        viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        viewClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        viewClass.lpszClassName = L"IvraProbeView";
        RegisterClassW(&viewClass);
        registered = true;
    }
    // A child window needs a parent, and the create call receives none from the host. The view
    // starts under the message-only parent and cannot be seen until it is moved into a real
    // window.
    return CreateWindowExW(0, L"IvraProbeView", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
                           HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

UINT ivraEngineDpiForMonitor(HMONITOR) {
    const std::wstring dpi = environment(L"IVRA_PROBE_DPI");
    // Text that does not start with a number gives 0, not 96; the default applies only when the
    // variable is empty or unset.
    return dpi.empty() ? 96 : static_cast<UINT>(std::wcstoul(dpi.c_str(), nullptr, 10));
}

// Logs everything it was given before it can fail, so the record is complete in the failure case
// too. The project's pointers are read only during this call.
IvraViewController ivraViewControllerCreate(int width, int height, const IvraEngineProject* project) {
    record("create " + std::to_string(width) + "x" + std::to_string(height));
    record("assets " + utf8(project->assetsPath));
    record("icu " + utf8(project->icuDataPath));
    record("app-path " + utf8(project->appLibraryPath));
    record(std::string("entry '") + project->entryPoint + "'");
    record("options " + std::to_string(project->engineOptions[0]) + " " + std::to_string(project->engineOptions[1]));
    for (size_t i = 0; i < project->entryArgumentCount; ++i) record("arg " + hex(project->entryArguments[i]));
    record("args " + std::to_string(project->entryArgumentCount));
    recordApartment();
    record(std::string("console ") + (hasConsole() ? "attached" : "none"));
    char consoleWindow[32];
    std::snprintf(consoleWindow, sizeof consoleWindow, "%p", static_cast<void*>(GetConsoleWindow()));
    record(std::string("console-window ") + consoleWindow);
    loadApplication(project->appLibraryPath);

    auto* controller = new IvraViewControllerObject;
    if (environment(L"IVRA_PROBE_FAIL") == L"view") {
        const char line[] = "probe engine: the view could not be created\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, sizeof line - 1, &written, nullptr);
        record("view failed");
        // Returns a controller even so: the host sees the failure as a null view and must still
        // destroy the controller.
        return controller;
    }
    controller->view.window = createViewWindow(width, height);
    controller->hasView = controller->view.window != nullptr;
    return controller;
}

IvraEngine ivraViewControllerEngine(IvraViewController controller) { return &controller->engine; }

IvraView ivraViewControllerView(IvraViewController controller) {
    return controller->hasView ? &controller->view : nullptr;
}

void ivraViewControllerDestroy(IvraViewController controller) {
    record("destroy");
    // The window is null when creating the view failed. The registrars go before the controller,
    // whose list is the only record of them.
    if (controller->view.window) DestroyWindow(controller->view.window);
    for (IvraPluginRegistrarObject* registrar : controller->registrars) delete registrar;
    delete controller;
}

HWND ivraViewNativeWindow(IvraView view) { return view->window; }

BOOL ivraViewControllerHandleTopLevelMessage(IvraViewController, HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    const std::wstring claim = environment(L"IVRA_PROBE_CLAIM");
    // With IVRA_PROBE_CLAIM set to 16, WM_CLOSE is answered here, and EngineWindow returns the 0
    // without passing the message to its base class.
    if (!claim.empty() && std::wcstoul(claim.c_str(), nullptr, 10) == message) {
        record("claimed " + std::to_string(message));
        *result = 0;
        return TRUE;
    }
    // Only notes that the hook saw the change; FALSE leaves the handling to the window.
    if (message == WM_DPICHANGED) record("hook dpi-changed");
    return FALSE;
}

void ivraEngineReloadSystemFonts(IvraEngine) { record("reload-fonts"); }

IvraPluginRegistrar ivraEngineRegistrarForPlugin(IvraEngine engine, const char* pluginName) {
    record(std::string("registrar ") + pluginName);
    auto* controller = engine->controller;
    // Each call makes a new registrar, even for a repeated name, and it stays valid until the
    // controller is destroyed.
    auto* registrar = new IvraPluginRegistrarObject{pluginName};
    controller->registrars.push_back(registrar);
    return registrar;
}

void ivraEngineResyncOutputStreams() { record("resync-output"); }
