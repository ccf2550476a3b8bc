/*
 * Finds the running executable through Linux's /proc/self/exe link and looks up installed files
 * relative to the parent of its folder.
 */
#include "engine/ProgramPaths.hpp"

#include <system_error>

namespace engine {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) return {};
    return exe.parent_path();
}

std::filesystem::path InstalledBeside(std::string_view relative) {
    const auto folder = ProgramFolder();
    if (folder.empty()) return {};
    // From /opt/game/bin, "share/data" gives /opt/game/share/data.
    const auto candidate = (folder.parent_path() / relative).lexically_normal();
    std::error_code error;
    return std::filesystem::exists(candidate, error) ? candidate : std::filesystem::path();
}

}  // namespace engine
