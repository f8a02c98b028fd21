/*
 * Works on the text of the paths alone, without looking at the disk.
 */
#include "engine/data_path.h"

std::filesystem::path resolveDataPath(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& relativePath) {
    if (!programFolder.is_absolute() || relativePath.empty()) return {};
    if (relativePath.has_root_name() || relativePath.has_root_directory()) return {};
    // Normalizing moves any remaining ".." to the front: "data/../../x" becomes "../x" and is
    // refused, "data/../x" becomes "x" and passes.
    const std::filesystem::path steps = relativePath.lexically_normal();
    if (steps.empty() || *steps.begin() == "..") return {};
    return (programFolder / steps).lexically_normal();
}
