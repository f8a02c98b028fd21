#pragma once

#include <filesystem>

// The engine's files (the folder "data" and what lies in it) are found beside the program, never
// through the working directory: a library placed in the folder the program is started from must
// never be loaded in place of ours. Both hosts resolve every "data" path through this one function.
//
// Joins the program's own folder and a relative data path. Empty when the folder is not absolute, or
// when the path is absolute, names a drive or root, or climbs out of the program's folder.
std::filesystem::path resolveDataPath(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& relativePath);
