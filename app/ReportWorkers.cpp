// The report's worker processes. The game's contexts are process-wide, so parallel runs need processes:
// each worker is this program, started with an argument vector (no shell), serving runs asked for on its
// standard input and answering each in one line of JSON on a pipe.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Report.hpp"

extern char** environ;

namespace {

// Runs of one level handed to a worker in one go.
struct Unit {
    std::size_t slot = 0;  // index in the answer
    int level = 0;
    int firstRun = 0;
    int runs = 0;
};

struct Worker {
    pid_t pid = -1;
    int in = -1;   // our end of its standard input (a socket, so a dead worker cannot raise SIGPIPE)
    int out = -1;  // read end of its standard output
    std::string text;
    bool busy = false;
    Unit unit;
};

std::string SelfPath() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) throw std::runtime_error("cannot find this program (/proc/self/exe)");
    return std::string(buffer.data(), std::size_t(n));
}

Worker Spawn(const std::string& self, const Options& options) {
    std::vector<std::string> args{self, "report", "--serve", "--seed", std::to_string(options.reportSeed)};
    if (!options.assets.empty()) {
        args.push_back("--assets");
        args.push_back(options.assets);
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int outFds[2];
    if (pipe2(outFds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    int inFds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inFds) != 0) {
        close(outFds[0]);
        close(outFds[1]);
        throw std::runtime_error(std::string("socketpair: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies, so only the worker's standard input and output stay open.
    posix_spawn_file_actions_adddup2(&actions, inFds[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outFds[1], STDOUT_FILENO);
    Worker w;
    const int rc = posix_spawn(&w.pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outFds[1]);
    close(inFds[1]);
    if (rc != 0) {
        close(outFds[0]);
        close(inFds[0]);
        throw std::runtime_error("cannot start a worker: " + std::string(std::strerror(rc)));
    }
    w.out = outFds[0];
    w.in = inFds[0];
    return w;
}

void Hand(Worker& w, const Unit& unit) {
    const std::string line = std::to_string(unit.level) + " " + std::to_string(unit.firstRun) + " " +
                             std::to_string(unit.runs) + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = send(w.in, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error("a worker stopped taking runs (level " + std::to_string(unit.level) +
                                     ")");
        sent += std::size_t(n);
    }
    w.busy = true;
    w.unit = unit;
}

// Waits for a worker whose output ended; it must have exited cleanly with nothing left to answer.
void Finish(Worker& w) {
    close(w.out);
    w.out = -1;
    if (w.in >= 0) close(w.in);
    w.in = -1;
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string name = w.busy ? "the worker for level " + std::to_string(w.unit.level) : "a worker";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(name + " failed" +
                                 (WIFEXITED(status) ? " with exit code " + std::to_string(WEXITSTATUS(status))
                                                    : std::string(" (killed by a signal)")));
    if (w.busy) throw std::runtime_error(name + " gave no report");
}

}  // namespace

std::vector<LevelReport> PlayReportInWorkers(const Options& options, const std::vector<int>& levels,
                                             int jobs) {
    const std::string self = SelfPath();
    std::vector<LevelReport> reports(levels.size());
    // One run per unit: the last runs to finish are single runs, so the cores stay busy to the end. Later
    // levels are bigger and slower, so they go first.
    std::vector<Unit> units;
    for (std::size_t slot = levels.size(); slot-- > 0;) {
        reports[slot].level = levels[slot];
        for (int run = 0; run < options.reportRuns; ++run)
            units.push_back({slot, levels[slot], run, 1});
    }
    std::stable_sort(units.begin(), units.end(),
                     [](const Unit& a, const Unit& b) { return a.level > b.level; });
    std::vector<Worker> running;
    std::size_t next = 0;
    auto stopAll = [&] {
        for (Worker& w : running) {
            if (w.out >= 0) close(w.out);
            if (w.in >= 0) close(w.in);
            kill(w.pid, SIGTERM);
            waitpid(w.pid, nullptr, 0);
        }
        running.clear();
    };
    auto handNext = [&](Worker& w) {
        if (next < units.size()) {
            Hand(w, units[next++]);
        } else if (w.in >= 0) {
            close(w.in);  // nothing more: the worker exits when its input ends
            w.in = -1;
        }
    };
    try {
        const std::size_t count = std::min(units.size(), std::size_t(std::max(jobs, 1)));
        for (std::size_t i = 0; i < count; ++i) {
            running.push_back(Spawn(self, options));
            handNext(running.back());
        }
        std::vector<pollfd> fds;
        while (!running.empty()) {
            fds.clear();
            for (const Worker& w : running)
                fds.push_back({w.out, POLLIN, 0});
            if (poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
            }
            for (std::size_t i = running.size(); i-- > 0;) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                Worker& w = running[i];
                char buffer[4096];
                const ssize_t n = read(w.out, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n > 0) {
                    w.text.append(buffer, std::size_t(n));
                    std::size_t end;
                    while (w.busy && (end = w.text.find('\n')) != std::string::npos) {
                        const std::string line = w.text.substr(0, end);
                        w.text.erase(0, end + 1);
                        LevelReport part;
                        try {
                            part = LevelReportFromJson(nlohmann::json::parse(line));
                        } catch (const nlohmann::json::exception&) {
                            throw std::runtime_error("the worker for level " + std::to_string(w.unit.level) +
                                                     " gave no report");
                        }
                        MergeReport(reports[w.unit.slot], part);
                        w.busy = false;
                        handNext(w);
                    }
                    continue;
                }
                Worker done = std::move(running[i]);
                running.erase(running.begin() + std::ptrdiff_t(i));
                Finish(done);
            }
        }
    } catch (...) {
        stopAll();
        throw;
    }
    return reports;
}
