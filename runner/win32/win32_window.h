#pragma once

#include <windows.h>

#include <string>

// A size or position in logical pixels (96 DPI); openWindow scales it for the monitor.
struct LogicalPoint { int x = 0; int y = 0; };
struct LogicalSize { int width = 0; int height = 0; };

// One top-level window scaled for its monitor's DPI, with one child content window that always fills
// its client area. Window messages reach handleWindowMessage; subclasses hook creation and destruction.
class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window (visible from creation on); true when it exists and onWindowCreated accepted it.
    bool openWindow(const std::wstring& title, LogicalPoint origin, LogicalSize size);
    // Runs onWindowDestroyed and destroys the window; the class goes when no window object is left.
    void destroyWindow();

    RECT clientRect() const;
    void attachContent(HWND content);
    void setQuitWhenClosed(bool quit) { quitWhenClosed_ = quit; }
    HWND windowHandle() const { return window_; }

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    virtual LRESULT handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool onWindowCreated() { return true; }
    virtual void onWindowDestroyed() {}

private:
    bool quitWhenClosed_ = false;
    HWND window_ = nullptr;
    HWND content_ = nullptr;
};

// The one window class every Win32Window uses, registered on first use and unregistered when the last
// window object is gone.
class WindowClassRegistry {
public:
    static constexpr wchar_t kClassName[] = L"IVRA_RUNNER_WINDOW";

    static WindowClassRegistry& instance();
    const wchar_t* className();
    void unregisterClass();

private:
    bool registered_ = false;
};
