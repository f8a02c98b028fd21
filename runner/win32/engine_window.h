#pragma once

#include "runner/win32/engine_api.h"
#include "runner/win32/engine_project.h"
#include "runner/win32/win32_window.h"

// The program's window: when it is created it starts the engine's view controller, registers the
// native plugins with the engine and puts the engine's view into its client area. The engine sees
// every message of the window first.
class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow() override;

protected:
    LRESULT handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool onWindowCreated() override;
    void onWindowDestroyed() override;

private:
    void destroyController();

    EngineProject project_;
    IvraViewController controller_ = nullptr;
};
