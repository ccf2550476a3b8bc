#include "engine/desktop/XdgPaths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return ".";
}

std::filesystem::path XdgAppFile(const char* envVar, const char* homeFallback, const char* fileName) {
    std::filesystem::path base;
    // Relative values are invalid in the freedesktop layout and must be ignored.
    if (const char* value = std::getenv(envVar);
        value && *value && std::filesystem::path(value).is_absolute())
        base = value;
    else
        base = HomeFolder() / homeFallback;
    const auto folder = base / "hueblocks";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder / fileName;
}

}  // namespace engine
