/*
 * Resolves per-user folders from environment variables, falling back to files and defaults when
 * they are unset or unusable. HomeFolder is the base the other two build on when a variable gives
 * no absolute path. Nothing is cached, so each call reads the environment again. XdgUserDir only
 * looks a folder up, while XdgAppFile also creates one on disk.
 */
#include "engine/desktop/XdgPaths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // getpwuid_r stores its strings here and pw_dir points into it, so the buffer must outlive the
    // conversion to a path.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user also returns 0 but leaves found null, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return ".";
}

std::filesystem::path XdgUserDir(const std::string& name) {
    const std::string key = "XDG_" + name + "_DIR";
    if (const char* value = std::getenv(key.c_str());
        value && *value && std::filesystem::path(value).is_absolute())
        return value;
    std::filesystem::path config;
    if (const char* value = std::getenv("XDG_CONFIG_HOME");
        value && *value && std::filesystem::path(value).is_absolute())
        config = value;
    else
        config = HomeFolder() / ".config";
    // Lines read KEY="$HOME/Folder" or KEY="/absolute/folder"; nothing else is expanded.
    std::ifstream file(config / "user-dirs.dirs");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(key + "=\"", 0) != 0) continue;
        // Skips the key, the equals sign and the quote: XDG_PICTURES_DIR has 16 characters, so its
        // value starts at 18.
        const auto start = key.size() + 2;
        const auto end = line.find('"', start);
        if (end == std::string::npos) return {};
        std::string value = line.substr(start, end - start);
        // The size test keeps $HOMEPAGE from matching. For $HOME/Pictures the slash is dropped
        // too, since appending an absolute path would replace the home folder.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            return (HomeFolder() / value.substr(value.size() > 5 ? 6 : 5)).lexically_normal();
        if (std::filesystem::path(value).is_absolute()) return value;
        return {};
    }
    return {};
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
    // With an error_code, a failure does not throw.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder / fileName;
}

}  // namespace engine
