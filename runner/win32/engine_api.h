#pragma once

// What the host program needs of the UI engine, as plain calls: the engine library exports them and
// the program links against it at load time. No toolkit type crosses this line, so the program
// builds without the toolkit's headers.

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#ifdef IVRA_ENGINE_LIBRARY
#define IVRA_ENGINE_API extern "C" __declspec(dllexport)
#else
#define IVRA_ENGINE_API extern "C" __declspec(dllimport)
#endif

// The engine project description as the engine reads it. The paths are relative to the program's
// folder ("data\..."); the engine resolves them, the host only passes them on. The texts stay owned
// by the caller for the duration of the call that takes them.
struct IvraEngineProject {
    const wchar_t* assetsPath;
    const wchar_t* icuDataPath;
    const wchar_t* appLibraryPath;
    const char* entryPoint;              // UTF-8; empty: the application's default entry point
    const char* const* entryArguments;   // UTF-8 texts
    size_t entryArgumentCount;
    int32_t engineOptions[2];            // their meaning is the engine's
};

typedef struct IvraViewControllerObject* IvraViewController;
typedef struct IvraEngineObject* IvraEngine;
typedef struct IvraViewObject* IvraView;
typedef struct IvraPluginRegistrarObject* IvraPluginRegistrar;

// The DPI of a monitor.
IVRA_ENGINE_API UINT ivraEngineDpiForMonitor(HMONITOR monitor);

// A controller for a view of the given physical size; its engine or its view is null when starting
// the engine or creating the view failed (the engine then writes its own error line to stderr).
IVRA_ENGINE_API IvraViewController ivraViewControllerCreate(int width, int height, const IvraEngineProject* project);
IVRA_ENGINE_API IvraEngine ivraViewControllerEngine(IvraViewController controller);
IVRA_ENGINE_API IvraView ivraViewControllerView(IvraViewController controller);
IVRA_ENGINE_API void ivraViewControllerDestroy(IvraViewController controller);

// The window the engine draws the view into.
IVRA_ENGINE_API HWND ivraViewNativeWindow(IvraView view);

// Offers a message of the top-level window to the engine first: true with *result when it handled it.
IVRA_ENGINE_API BOOL ivraViewControllerHandleTopLevelMessage(IvraViewController controller, HWND window, UINT message,
                                                             WPARAM wparam, LPARAM lparam, LRESULT* result);

IVRA_ENGINE_API void ivraEngineReloadSystemFonts(IvraEngine engine);
IVRA_ENGINE_API IvraPluginRegistrar ivraEngineRegistrarForPlugin(IvraEngine engine, const char* pluginName);

// After the process's standard streams were bound to a new console, the engine follows them.
IVRA_ENGINE_API void ivraEngineResyncOutputStreams(void);
