#pragma once
// `hueblocks report`: plays levels with the autoplayer from fresh saves and tabulates how they go.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.hpp"
#include "core/Types.hpp"

struct ConfigBundle;

// Every run is cut off after this much game time; a run still going then counts as a loss.
constexpr double kReportRunSeconds = 5 * 60;

// One level played `runs` times; sums, so reports of parts merge exactly.
struct LevelReport {
    int level = 0;  // 1-based
    Int2 grid{0};
    int targetScore = 0;
    int runs = 0;
    int wins = 0;
    long moves = 0;
    long score = 0;
    long boosters = 0;  // every booster: switches, hammers and brushes
    long switches = 0;
    long hammers = 0;
    long brushes = 0;
    int stuck = 0;    // runs where no move was left and the level did not end (counted as losses)
    int timeout = 0;  // runs cut off (counted as losses)
};

struct RunResult {
    bool won = false;
    bool stuck = false;
    bool timeout = false;
    int moves = 0;
    int score = 0;
    int switches = 0;
    int hammers = 0;
    int brushes = 0;
    Int2 grid{0};
    int targetScore = 0;
};

// "1-30", "7", "1-5,9": 1-based level numbers in the order given. Throws std::invalid_argument.
std::vector<int> ParseLevelList(const std::string& text);
// The seed of one run, derived from the report's seed, the level and the run's index.
unsigned RunSeed(unsigned seed, int level, int run);

// An asset folder read once; every run plays on a copy of it.
class ReportAssets {
  public:
    explicit ReportAssets(const std::filesystem::path& folder);  // throws AssetError
    ~ReportAssets();
    std::unique_ptr<ConfigBundle> Copy() const;

  private:
    std::unique_ptr<ConfigBundle> _loaded;
};

// One run of one level, in this process, from a fresh in-memory save.
RunResult PlayReportRun(const ReportAssets& assets, int level, unsigned seed);
LevelReport PlayReportLevel(const ReportAssets& assets, int level, int runs, unsigned seed);
// Runs firstRun .. firstRun + runs - 1 of a level: a part of its report, for MergeReport.
LevelReport PlayReportRuns(const ReportAssets& assets, int level, int firstRun, int runs, unsigned seed);
// Adds a part of a level's report (its other runs) to `into`.
void MergeReport(LevelReport& into, const LevelReport& part);

nlohmann::json ToJson(const LevelReport& report);
LevelReport LevelReportFromJson(const nlohmann::json& j);  // throws nlohmann::json::exception
// Means per level, as the command prints them.
std::string FormatReportTable(const std::vector<LevelReport>& levels);
nlohmann::json FormatReportJson(const std::vector<LevelReport>& levels, unsigned seed, int runs);

// Plays the levels in at most `jobs` worker processes (this program, serving runs), handing out one run at a
// time, and returns their reports in the order asked. A run starts from a fresh session whichever process
// plays it, so the reports do not depend on `jobs`. Throws std::runtime_error when a worker fails.
std::vector<LevelReport> PlayReportInWorkers(const Options& options, const std::vector<int>& levels,
                                             int jobs);
// A worker: reads "level firstRun runs" lines on standard input and answers each with one line of JSON
// (ToJson of that part) until the input ends. Returns the exit code.
int ServeReportRuns(const std::filesystem::path& assets, unsigned seed);

// The whole command; returns the exit code.
int RunReport(const Options& options);
