#pragma once
// Runs the built game (or any command line) the way a user's shell would, for tests of the program itself.

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace testing_support {

// The exit code (-1 when it did not exit) and everything written to standard output and error.
inline std::pair<int, std::string> RunCommandLine(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace testing_support
