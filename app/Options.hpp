#pragma once
// What the command line asks of a run.

#include <optional>
#include <string>

struct Options {
    bool headless = false;
    bool printSchedule = false;
    std::string assets;               // asset folder; empty: the installed or source-tree one
    std::optional<std::string> save;  // preference store file
    std::optional<unsigned> seed;
    double seconds = 0;  // headless: how long to run; 0 runs until closed
};

// Parses argv; returns the exit code to stop with (help, version, errors) or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);
