#pragma once
// What the command line asks of a run.

#include <optional>
#include <string>

struct Options {
    bool headless = false;
    bool render = false;  // headless clock and input, drawn by the window backend offscreen
    bool dev = false;     // development build: frame-rate readout and debug console
    bool printSchedule = false;
    std::string assets;               // asset folder; empty: the source tree's
    std::optional<std::string> save;  // preference store file
    std::optional<unsigned> seed;
    std::optional<std::string> analytics;
    std::optional<std::string> script;  // "-" reads standard input
    std::optional<std::string> record;
    std::optional<std::string> replay;
    bool autoplay = false;
    double seconds = 0;  // headless without a script: how long to run; windowed: stop after this long
    std::optional<bool> fullscreen;  // --fullscreen / --windowed; unset: as the last run left it
    int width = 0;  // --size: window size, or the drawn frame of --headless --render; 0: the default
    int height = 0;

    // `hueblocks report`
    bool report = false;
    std::string reportLevels = "1-30";
    int reportRuns = 10;
    unsigned reportSeed = 1;
    bool reportJson = false;
    int reportJobs = 0;        // 0: every core
    bool reportServe = false;  // a report's worker process: runs asked for on standard input
};

// Parses argv; returns the exit code to stop with (help, version, errors) or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);
