/*
 * Lends the engine plain pointers into an EngineProject without copying any text.
 */
#include "runner/win32/engine_project.h"

IvraEngineProject engineProjectView(const EngineProject& project, std::vector<const char*>& argumentPointers) {
    // The caller owns this array because the view points into it. It is filled completely before
    // data() is taken, since a growing vector may move its storage.
    argumentPointers.clear();
    for (const std::string& argument : project.entryArguments) argumentPointers.push_back(argument.c_str());
    IvraEngineProject view{};
    view.assetsPath = project.assetsPath.c_str();
    view.icuDataPath = project.icuDataPath.c_str();
    view.appLibraryPath = project.appLibraryPath.c_str();
    view.entryPoint = project.entryPoint.c_str();
    view.entryArguments = argumentPointers.data();
    view.entryArgumentCount = argumentPointers.size();
    view.engineOptions[0] = project.engineOptions[0];
    view.engineOptions[1] = project.engineOptions[1];
    return view;
}
