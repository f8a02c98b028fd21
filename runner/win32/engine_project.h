#pragma once

#include "runner/win32/engine_api.h"

#include <string>
#include <vector>

// The engine project description the program fills and the window keeps a copy of.
struct EngineProject {
    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring appLibraryPath;
    std::string entryPoint;                  // empty: the application's default entry point
    std::vector<std::string> entryArguments;  // UTF-8
    int32_t engineOptions[2] = {0, 0};
};

// A view of the description in the engine's plain form; valid while `project` and `argumentPointers`
// live unchanged.
IvraEngineProject engineProjectView(const EngineProject& project, std::vector<const char*>& argumentPointers);
