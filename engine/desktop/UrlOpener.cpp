/*
 * Hands web addresses and files to xdg-open after checking them. Open() and OpenFile() follow the
 * same path: the check for their kind, then an argument list given to the replaceable spawner if
 * one is set, or to Spawn() otherwise. Refusals and failed starts are reported on stderr and
 * returned as false; true from Spawn() means that the program was started, not that it showed
 * anything.
 */
#include "engine/UrlOpener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

extern char** environ;

namespace engine {

namespace {

UrlOpener::Spawner& CurrentSpawner() {
    // A function-local static is built on first use, so a spawner can be set even while other
    // globals are being initialised.
    static UrlOpener::Spawner spawner;
    return spawner;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case.
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

constexpr std::size_t kMaxUrlLength = 8192;

// A refused address goes to the log escaped and cut short, so it cannot forge or flood log lines.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            // Room for the backslash, the x, two digits and the terminating null.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    std::size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/') return false;
    // Controls, spaces and raw bytes above ASCII have no place in an address; they must come percent-encoded.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

void UrlOpener::SetSpawner(Spawner spawner) {
    // An empty spawner brings Spawn() back into use.
    CurrentSpawner() = std::move(spawner);
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        std::fprintf(stderr, "hueblocks: refusing to open \"%s\": only http:// and https:// addresses\n",
                     Printable(url).c_str());
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    const bool started = CurrentSpawner() ? CurrentSpawner()(argv) : Spawn(argv);
    if (!started) std::fprintf(stderr, "hueblocks: could not start xdg-open for %s\n", argv[1].c_str());
    return started;
}

bool UrlOpener::IsAllowedFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Unlike in IsAllowed(), spaces and bytes from 0x80 up pass, since file names may hold them.
    bool plain = !name.empty() && name.size() <= kMaxUrlLength;
    for (unsigned char c : name)
        plain = plain && c >= 0x20 && c != 0x7F;
    std::error_code error;
    // An absolute path begins with a slash, so xdg-open cannot take it for an option.
    return plain && file.is_absolute() && std::filesystem::is_regular_file(file, error);
}

bool UrlOpener::OpenFile(const std::filesystem::path& file) {
    if (!IsAllowedFile(file)) {
        std::fprintf(stderr, "hueblocks: refusing to open \"%s\": not a file of the game's\n",
                     Printable(file.string()).c_str());
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", file.string()};
    const bool started = CurrentSpawner() ? CurrentSpawner()(argv) : Spawn(argv);
    if (!started) std::fprintf(stderr, "hueblocks: could not start xdg-open for %s\n", Printable(argv[1]).c_str());
    return started;
}

bool UrlOpener::Spawn(const std::vector<std::string>& argv) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs; the web backend sets a spawner that opens a tab instead.
    (void)argv;
    return false;
#else
    if (argv.empty()) return false;
    // The pointers borrow argv's strings, which outlive the spawn call; the list must end in null.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // The child reads end of file on standard input instead of sharing the game's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // The error comes back as the return value, not through errno.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // Reap the child whenever it ends, so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        // A signal may interrupt the wait; only then is it tried again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

}  // namespace engine
