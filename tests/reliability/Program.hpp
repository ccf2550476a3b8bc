/*
 * Runs the executable that HB_HUEBLOCKS_EXE names and gathers how it ended. The constructor writes
 * the input to a file and starts the child with its three standard streams on files. Wait reaps
 * the child once and then reads both output files; Kill and the destructor also end in Wait, so a
 * started child is not left as a zombie. RunGame does the whole round in one call.
 */
#pragma once
// The built game as a child process: arguments, standard input, exit code, output, and kill -9.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace reliability {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct Result {
    int code = -1;  // exit code; 128 + signal when killed
    std::string out, err;
};

// One run of the game; its output goes to files in `work`, so nothing blocks on a full pipe.
class Program {
  public:
    Program(const std::filesystem::path& work, std::vector<std::string> args, const std::string& input = "")
        : _work(work) {
        // Shared by all runs in this process, so two games in one folder get run1.* and run2.* and
        // don't overwrite each other's files.
        static int runs = 0;
        const std::string stem = (work / ("run" + std::to_string(++runs))).string();
        _outFile = stem + ".out";
        _errFile = stem + ".err";
        const std::string inFile = stem + ".in";
        WriteAll(inFile, input);
        args.insert(args.begin(), HB_HUEBLOCKS_EXE);
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so they are taken only after the insert
        // above, which moves those strings.
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, _outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, _errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // With _pid at -1, Kill and Wait leave the child alone and the result keeps code -1.
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        if (_pid > 0 && !_done) Kill();
    }

    void Kill() {
        // Once the child is reaped its number may belong to another process, hence the check of
        // _done.
        if (_pid > 0 && !_done) ::kill(_pid, SIGKILL);
        Wait();
    }

    Result Wait() {
        if (!_done && _pid > 0) {
            int status = 0;
            // A signal that interrupts the wait is no exit, so the call is repeated.
            while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
            }
            _result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            _done = true;
        }
        _result.out = ReadAll(_outFile);
        _result.err = ReadAll(_errFile);
        return _result;
    }

  private:
    std::filesystem::path _work;
    std::string _outFile, _errFile;
    pid_t _pid = -1;
    bool _done = false;
    Result _result;
};

inline Result RunGame(const std::filesystem::path& work, std::vector<std::string> args,
                      const std::string& input = "") {
    return Program(work, std::move(args), input).Wait();
}

// Counts newlines, so a last line without one is not counted: "a\nb" gives 1.
inline int Lines(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

}  // namespace reliability
