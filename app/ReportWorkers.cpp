// The report's worker processes. The game's contexts are process-wide, so parallel levels need processes:
// each worker is this program, run with an argument vector (no shell) for one level, answering in JSON on a
// pipe.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Report.hpp"

extern char** environ;

namespace {

struct Worker {
    int level = 0;
    std::size_t slot = 0;  // index in the answer
    pid_t pid = -1;
    int out = -1;  // read end of its standard output
    std::string text;
};

std::string SelfPath() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) throw std::runtime_error("cannot find this program (/proc/self/exe)");
    return std::string(buffer.data(), std::size_t(n));
}

Worker Spawn(const std::string& self, const Options& options, int level, std::size_t slot) {
    std::vector<std::string> args{self,       "report",
                                  "--levels", std::to_string(level),
                                  "--runs",   std::to_string(options.reportRuns),
                                  "--seed",   std::to_string(options.reportSeed),
                                  "--jobs",   "1",
                                  "--json"};
    if (!options.assets.empty()) {
        args.push_back("--assets");
        args.push_back(options.assets);
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy, so only the worker's standard output stays open.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    Worker w;
    w.level = level;
    w.slot = slot;
    const int rc = posix_spawn(&w.pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start a worker: " + std::string(std::strerror(rc)));
    }
    w.out = pipeFds[0];
    return w;
}

// Waits for the worker and turns its answer into its level's report.
LevelReport Finish(Worker& w) {
    close(w.out);
    w.out = -1;
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string name = "the worker for level " + std::to_string(w.level);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(name + " failed" +
                                 (WIFEXITED(status) ? " with exit code " + std::to_string(WEXITSTATUS(status))
                                                    : std::string(" (killed by a signal)")));
    try {
        const auto answer = nlohmann::json::parse(w.text);
        return LevelReportFromJson(answer.at("levels").at(0));
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error(name + " gave no report");
    }
}

}  // namespace

std::vector<LevelReport> PlayReportInWorkers(const Options& options, const std::vector<int>& levels,
                                             int jobs) {
    const std::string self = SelfPath();
    std::vector<LevelReport> reports(levels.size());
    std::vector<Worker> running;
    std::size_t next = 0;
    auto stopAll = [&] {
        for (Worker& w : running) {
            if (w.out >= 0) close(w.out);
            kill(w.pid, SIGTERM);
            waitpid(w.pid, nullptr, 0);
        }
        running.clear();
    };
    try {
        while (next < levels.size() || !running.empty()) {
            while (next < levels.size() && int(running.size()) < jobs) {
                running.push_back(Spawn(self, options, levels[next], next));
                ++next;
            }
            std::vector<pollfd> fds;
            for (const Worker& w : running)
                fds.push_back({w.out, POLLIN, 0});
            if (poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
            }
            for (std::size_t i = running.size(); i-- > 0;) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buffer[4096];
                const ssize_t n = read(running[i].out, buffer, sizeof buffer);
                if (n > 0) {
                    running[i].text.append(buffer, std::size_t(n));
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                Worker done = std::move(running[i]);
                running.erase(running.begin() + std::ptrdiff_t(i));
                reports[done.slot] = Finish(done);
            }
        }
    } catch (...) {
        stopAll();
        throw;
    }
    return reports;
}
