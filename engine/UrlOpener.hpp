#pragma once
// Opens a web address in the user's browser, and nothing but a web address.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Hands http(s) addresses to `xdg-open` as a plain argument vector (no shell is involved).
class UrlOpener {
  public:
    // Starts a program from an argument vector (argv[0] looked up on PATH); true when it started.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

    // False, with one line on stderr, when the address is refused or the browser could not be started.
    static bool Open(std::string_view url);
    // Opens a local document (the game's own pages) in the desktop's viewer; false, with one line on stderr,
    // unless it is an absolute path to a regular file whose name has no control characters.
    static bool OpenFile(const std::filesystem::path& file);
    // http:// or https:// followed by a host, printable ASCII only, no spaces.
    static bool IsAllowed(std::string_view url);
    // An absolute path to a regular file whose name has no control characters.
    static bool IsAllowedFile(const std::filesystem::path& file);
    // Replaces how the program is started (tests); an empty spawner restores the real one.
    static void SetSpawner(Spawner spawner);
    // The real spawner: posix_spawnp with stdin from /dev/null; the child is reaped in the background.
    static bool Spawn(const std::vector<std::string>& argv);
};

}  // namespace engine
