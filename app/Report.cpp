/*
 * Plays levels with the autoplayer, adds up how the runs went and prints the sums as a table or
 * JSON. RunReport expands the level list, then either plays a single level in this process or
 * hands the runs to worker processes. A worker enters through the same command, reads requests in
 * ServeReportRuns and answers with the JSON of a partial report, which the parent reads back and
 * merges. Both ways end in PlayReportRun with a seed made from the report's seed, the level and
 * the run index, so the results do not depend on how the runs were split.
 */
#include "app/Report.hpp"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "automation/Autoplayer.hpp"
#include "automation/ScriptRunner.hpp"
#include "config/AssetError.hpp"
#include "config/AssetLoader.hpp"
#include "config/ConfigBundle.hpp"
#include "config/LevelConfig.hpp"
#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "game/GameSession.hpp"

namespace {

// Bounds a single level number as well as the length of the list, and is checked again on a
// worker's input.
constexpr int kMaxLevels = 10000;

// The whole text must be a number: from_chars skips no blanks and takes no plus sign, so "", " 7",
// "+7" and "7a" are all refused. A value too big for int is reported through `ec`.
int LevelNumber(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxLevels)
        throw std::invalid_argument("expected a level number from 1 to " + std::to_string(kMaxLevels) +
                                    ", got '" + text + "'");
    return value;
}

double Mean(long sum, int count) {
    return count > 0 ? double(sum) / double(count) : 0.0;
}

}  // namespace

// "1-3,9" gives 1, 2, 3, 9. Repeats are kept, so "3,3" makes two rows. An empty part, as in
// "1,,2", fails in LevelNumber.
std::vector<int> ParseLevelList(const std::string& text) {
    std::vector<int> levels;
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) {
        const auto dash = part.find('-');
        // Without a dash, find returns npos and substr takes the whole part. With two dashes, as
        // in "1-5-9", the second half is "5-9", which LevelNumber refuses.
        const int first = LevelNumber(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : LevelNumber(part.substr(dash + 1));
        if (last < first) throw std::invalid_argument("level range '" + part + "' runs backwards");
        for (int level = first; level <= last; ++level)
            levels.push_back(level);
        // Tested after each part, not each level: a part adds at most 10000 entries, so the list
        // stays bounded even when it ends up refused.
        if (levels.size() > std::size_t(kMaxLevels)) throw std::invalid_argument("too many levels");
    }
    if (levels.empty()) throw std::invalid_argument("no levels given");
    return levels;
}

// The level starts at bit 20, so for one report seed no two pairs of level and run share an input
// while run stays below 1048576. Seed 1, level 2, run 3 gives 0x100200003. Changing any step here
// changes the results of every report.
unsigned RunSeed(unsigned seed, int level, int run) {
    // splitmix64 over the three numbers: neighbouring runs and levels get unrelated seeds.
    std::uint64_t x = (std::uint64_t(seed) << 32) ^ (std::uint64_t(std::uint32_t(level)) << 20) ^
                      std::uint64_t(std::uint32_t(run));
    // Unsigned arithmetic wraps by definition, and the mixing relies on that.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    // Folds the upper half into the lower, so all 64 mixed bits influence the 32 that are kept.
    return unsigned(x ^ (x >> 32));
}

ReportAssets::ReportAssets(const std::filesystem::path& folder) : _loaded(AssetLoader::Load(folder)) {}

// Defined here because the header only declares ConfigBundle, and unique_ptr needs the complete
// type to delete it.
ReportAssets::~ReportAssets() = default;

// Playing changes the configuration, so each run gets its own copy and the loaded one stays as
// read.
std::unique_ptr<ConfigBundle> ReportAssets::Copy() const {
    return _loaded->Copy();
}

// The session keeps its state in process-wide contexts, so runs within one process must follow
// each other. The store is declared before the session, which is given a plain pointer to it, and
// is therefore destroyed after it.
RunResult PlayReportRun(const ReportAssets& assets, int level, unsigned seed) {
    engine::MemoryPreferenceStore store;
    // The saved level number counts from 0: level 7 is stored as 6.
    store.SetInt(Registry::LevelNoKey, level - 1);
    SessionSettings settings;
    settings.configs = assets.Copy();
    settings.store = &store;
    settings.seed = seed;
    GameSession session(std::move(settings));

    // Takes the runner's output and errors, as standard output is reserved for the report or, in a
    // worker, for the JSON answers.
    std::ostringstream quiet;
    ScriptRunner runner(session, quiet, quiet);
    Autoplayer::Settings playerSettings;
    playerSettings.playOn = false;
    playerSettings.seed = seed;
    Autoplayer player(session, runner, playerSettings);

    Contexts& contexts = session.contexts();
    RunResult result;
    // Read before the end: a win moves the configuration on to the next level.
    if (const ILevelConfig* config = contexts.config.levelConfig().value) {
        result.grid = config->GridSize();
        result.targetScore = config->TargetScore();
    }
    // 300 seconds at 60 frames each: 18000 frames.
    const long cap = long(kReportRunSeconds * 60.0);
    for (;;) {
        // Until the level stage exists, MainMenu stands in, which matches neither ending, so the
        // loop goes on stepping.
        const Stage stage =
            contexts.level.hasLevelStage() ? contexts.level.levelStage().Stage : Stage::MainMenu;
        if (stage == Stage::FinishComplete) {
            result.won = true;
            break;
        }
        // A plain loss sets no flag. Each of the other exits sets exactly one of won, timeout and
        // stuck.
        if (stage == Stage::FinishFail) break;
        // Checked after both endings, so a level that finishes on the last allowed frames still
        // counts as finished.
        if (player.FramesRun() >= cap) {
            result.timeout = true;
            break;
        }
        player.Step();
        if (player.Stuck()) {
            result.stuck = true;
            break;
        }
    }
    result.moves = player.GetStats().moves;
    result.switches = player.GetStats().switches;
    result.hammers = player.GetStats().hammers;
    result.brushes = player.GetStats().brushes;
    result.score = contexts.game.hasScore() ? contexts.game.score().Value : 0;
    return result;
}

// Starts at run 0, so it gives the same sums as merging parts that cover the same runs.
LevelReport PlayReportLevel(const ReportAssets& assets, int level, int runs, unsigned seed) {
    return PlayReportRuns(assets, level, 0, runs, seed);
}

// Seeds use the run's absolute index: firstRun 4 with runs 3 plays runs 4, 5 and 6, whichever
// process asks.
LevelReport PlayReportRuns(const ReportAssets& assets, int level, int firstRun, int runs, unsigned seed) {
    LevelReport report;
    report.level = level;
    for (int run = firstRun; run < firstRun + runs; ++run) {
        const RunResult r = PlayReportRun(assets, level, RunSeed(seed, level, run));
        report.grid = r.grid;
        report.targetScore = r.targetScore;
        ++report.runs;
        // A bool adds 1 or 0, here and for stuck and timeout below. Losses have no field; they are
        // runs minus wins.
        report.wins += r.won;
        report.moves += r.moves;
        report.score += r.score;
        report.boosters += r.switches + r.hammers + r.brushes;
        report.switches += r.switches;
        report.hammers += r.hammers;
        report.brushes += r.brushes;
        report.stuck += r.stuck;
        report.timeout += r.timeout;
    }
    return report;
}

// Both sides must belong to the same level, since the level is overwritten without a check. The
// order of merging does not affect the sums.
void MergeReport(LevelReport& into, const LevelReport& part) {
    into.level = part.level;
    // An empty part has no grid or target, and copying its zeros would wipe known values.
    if (part.runs > 0) {
        into.grid = part.grid;
        into.targetScore = part.targetScore;
    }
    into.runs += part.runs;
    into.wins += part.wins;
    into.moves += part.moves;
    into.score += part.score;
    into.boosters += part.boosters;
    into.switches += part.switches;
    into.hammers += part.hammers;
    into.brushes += part.brushes;
    into.stuck += part.stuck;
    into.timeout += part.timeout;
}

int ServeReportRuns(const std::filesystem::path& folder, unsigned seed) {
    // Optional, so that loading can fail inside the try while the assets live on for every
    // request.
    std::optional<ReportAssets> assets;
    try {
        assets.emplace(folder);
    } catch (const AssetError& e) {
        std::fprintf(stderr, "hueblocks: %s\n", e.what());
        return 2;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        int level = 0, firstRun = 0, runs = 0;
        char rest = 0;
        // " %c" skips trailing blanks and catches anything else: "12 0 1" converts 3 values, "12 0
        // 1 5" converts 4 and is refused.
        if (std::sscanf(line.c_str(), "%d %d %d %c", &level, &firstRun, &runs, &rest) != 3 || level < 1 ||
            level > kMaxLevels || firstRun < 0 || runs < 1 || runs > 100000) {
            std::fprintf(stderr, "hueblocks report: expected 'level firstRun runs' on the input, got '%s'\n",
                         line.c_str());
            return 2;
        }
        try {
            // dump() without an indent stays on one line, which the parent needs to split answers.
            // endl flushes: the parent sends the next request only after this answer, so a
            // buffered one would leave both waiting.
            std::cout << ToJson(PlayReportRuns(*assets, level, firstRun, runs, seed)).dump() << std::endl;
        } catch (const AssetError& e) {
            std::fprintf(stderr, "hueblocks: %s\n", e.what());
            return 2;
        }
    }
    // The end of input is the normal stop: the parent closes its end once no runs are left.
    return 0;
}

// Carries raw sums, not means, so parts can be merged without rounding. The keys must match those
// in LevelReportFromJson.
nlohmann::json ToJson(const LevelReport& r) {
    return {{"level", r.level},
            {"grid", {r.grid.x, r.grid.y}},
            {"targetScore", r.targetScore},
            {"runs", r.runs},
            {"wins", r.wins},
            {"moves", r.moves},
            {"score", r.score},
            {"boosters", r.boosters},
            {"switches", r.switches},
            {"hammers", r.hammers},
            {"brushes", r.brushes},
            {"stuck", r.stuck},
            {"timeout", r.timeout}};
}

// at() throws on a missing key and get() on a wrong type; the parent turns either into a failed
// worker.
LevelReport LevelReportFromJson(const nlohmann::json& j) {
    LevelReport r;
    r.level = j.at("level").get<int>();
    r.grid = {j.at("grid").at(0).get<int>(), j.at("grid").at(1).get<int>()};
    r.targetScore = j.at("targetScore").get<int>();
    r.runs = j.at("runs").get<int>();
    r.wins = j.at("wins").get<int>();
    r.moves = j.at("moves").get<long>();
    r.score = j.at("score").get<long>();
    r.boosters = j.at("boosters").get<long>();
    r.switches = j.at("switches").get<long>();
    r.hammers = j.at("hammers").get<long>();
    r.brushes = j.at("brushes").get<long>();
    r.stuck = j.at("stuck").get<int>();
    r.timeout = j.at("timeout").get<int>();
    return r;
}

std::string FormatReportTable(const std::vector<LevelReport>& levels) {
    std::string out = fmt::format("{:>5}  {:>5}  {:>6}  {:>8}  {:>6}  {:>7}  {:>8}\n", "level", "grid",
                                  "target", "win rate", "moves", "score", "boosters");
    for (const LevelReport& r : levels) {
        // 3 wins in 10 runs give 30. The 100.0 comes first so the division is not done in
        // integers.
        const double rate = r.runs > 0 ? 100.0 * r.wins / r.runs : 0.0;
        // The grid is formatted on its own first so that the padding applies to "8x8" as a whole.
        out += fmt::format("{:>5}  {:>5}  {:>6}  {:>6.0f} %  {:>6.1f}  {:>7.1f}  {:>8.2f}\n", r.level,
                           fmt::format("{}x{}", r.grid.x, r.grid.y), r.targetScore, rate,
                           Mean(r.moves, r.runs), Mean(r.score, r.runs), Mean(r.boosters, r.runs));
    }
    return out;
}

nlohmann::json FormatReportJson(const std::vector<LevelReport>& levels, unsigned seed, int runs) {
    // An explicit array, so that no levels would print as [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const LevelReport& r : levels) {
        nlohmann::json j = ToJson(r);
        // A share from 0 to 1, unlike the table's percentage: 3 wins in 10 runs give 0.3.
        j["winRate"] = r.runs > 0 ? double(r.wins) / r.runs : 0.0;
        j["meanMoves"] = Mean(r.moves, r.runs);
        j["meanScore"] = Mean(r.score, r.runs);
        j["meanBoosters"] = Mean(r.boosters, r.runs);
        list.push_back(std::move(j));
    }
    return {{"seed", seed}, {"runs", runs}, {"levels", std::move(list)}};
}

int RunReport(const Options& options) {
    std::vector<int> levels;
    try {
        levels = ParseLevelList(options.reportLevels);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "hueblocks report: --levels: %s\n", e.what());
        return 2;
    }
    // hardware_concurrency may return 0 when the count is unknown; the next line makes that one
    // job.
    int jobs = options.reportJobs > 0 ? options.reportJobs : int(std::thread::hardware_concurrency());
    if (jobs < 1) jobs = 1;
    const std::filesystem::path assets =
        options.assets.empty() ? GameSession::DefaultAssetFolder() : std::filesystem::path(options.assets);
    // A worker leaves here, before anything else can write to the standard output that carries its
    // answers.
    if (options.reportServe) return ServeReportRuns(assets, options.reportSeed);
    std::vector<LevelReport> reports;
    try {
        // One level on one job is played here; otherwise worker processes take a run at a time.
        // Checked once here, so a broken folder is one message and not one per worker.
        if (levels.size() == 1 && jobs == 1) {
            reports.push_back(PlayReportLevel(ReportAssets(assets), levels.front(), options.reportRuns,
                                              options.reportSeed));
        } else {
            AssetLoader::Load(assets);
            reports = PlayReportInWorkers(options, levels, jobs);
        }
    } catch (const AssetError& e) {
        std::fprintf(stderr, "hueblocks: %s\n", e.what());
        return 2;
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "hueblocks report: %s\n", e.what());
        return 2;
    }
    // Reached only when every run succeeded, so a failure prints no partial report.
    if (options.reportJson) {
        std::cout << FormatReportJson(reports, options.reportSeed, options.reportRuns).dump() << "\n";
    } else {
        std::cout << FormatReportTable(reports);
    }
    return 0;
}
