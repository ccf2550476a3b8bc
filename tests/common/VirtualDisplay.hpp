#pragma once
// An X server of its own for window tests (Xvfb, no window manager), and a way to ask it where a window is.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

class VirtualDisplay {
  public:
    // Starts `Xvfb -screen 0 WxHx24` on a free display number; ok() is false when Xvfb is missing or does not
    // come up within 10 s.
    VirtualDisplay(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd,          "-screen",
                                         "0",    screen,       "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool started = posix_spawnp(&_pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (!started) {
            _pid = 0;
            close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) _name = ":" + number;
    }
    ~VirtualDisplay() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return !_name.empty(); }
    const std::string& Name() const { return _name; }

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // What the X server itself says of the window titled `title` (not what the toolkit believes).
    std::optional<Geometry> WindowGeometry(const std::string& title) const {
        const std::string command = "xwininfo -display " + _name + " -name '" + title + "' 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
        if (!out) return std::nullopt;
        Geometry g;
        int found = 0;
        std::array<char, 256> line{};
        while (std::fgets(line.data(), int(line.size()), out.get())) {
            found += std::sscanf(line.data(), " Absolute upper-left X: %d", &g.x) == 1;
            found += std::sscanf(line.data(), " Absolute upper-left Y: %d", &g.y) == 1;
            found += std::sscanf(line.data(), " Width: %d", &g.width) == 1;
            found += std::sscanf(line.data(), " Height: %d", &g.height) == 1;
        }
        if (found != 4) return std::nullopt;
        return g;
    }

  private:
    pid_t _pid = 0;
    std::string _name;
};

}  // namespace testing_support
