/*
 * Checks the report command from two sides: its functions are called directly for parsing, seeds,
 * merging and formatting, and the built program is run through a shell for exit codes and printed
 * text. Most comparisons rest on runs being repeatable: the same level, run and seed must give the
 * same result however the work is split or ordered. The tests that play levels use the source
 * asset folder, so they compare two results with each other and avoid fixed scores.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/Report.hpp"
#include "common/ProgramRun.hpp"

namespace {

// Runs the program with the arguments (and `input` on its standard input); returns its exit code and output.
std::pair<int, std::string> Program(const std::string& args, const std::string& input = "") {
    // Without input no pipe is made. With input, printf turns a written backslash-n into a line
    // end, so callers pass "\\n"; a percent sign or single quote in the input would be misread.
    // The asset option comes last so that `args` can start with the subcommand.
    return testing_support::RunCommandLine((input.empty() ? std::string() : "printf '" + input + "' | ") +
                                           "'" + HB_HUEBLOCKS_EXE + "' " + args + " --assets '" +
                                           HB_SOURCE_ASSETS_DIR + "'");
}

// The written order is kept, not sorted: "2,5-6,1" gives 2, 5, 6, 1. Levels count from 1, so "0"
// is refused, as are empty items, open or backwards ranges and a huge one.
TEST(Report, LevelListsReadAsAPlayerWritesThem) {
    EXPECT_EQ(ParseLevelList("1-3"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ParseLevelList("7"), (std::vector<int>{7}));
    EXPECT_EQ(ParseLevelList("2,5-6,1"), (std::vector<int>{2, 5, 6, 1}));
    for (const char* bad : {"", "0", "3-1", "a-b", "1-", "-4", "1,,2", "2.5", "1-99999"})
        EXPECT_THROW(ParseLevelList(bad), std::invalid_argument) << bad;
}

// Equal arguments must repeat the seed, and changing any one of the three must change it.
TEST(Report, EveryRunHasItsOwnSeed) {
    EXPECT_EQ(RunSeed(1, 3, 4), RunSeed(1, 3, 4));
    EXPECT_NE(RunSeed(1, 3, 4), RunSeed(1, 3, 5));
    EXPECT_NE(RunSeed(1, 3, 4), RunSeed(1, 4, 4));
    EXPECT_NE(RunSeed(1, 3, 4), RunSeed(2, 3, 4));
}

// The report holds sums over its runs and the table divides them: with 4 runs, 3 wins give 75 %,
// 50 moves 12.5, a score of 190 gives 47.5 and 3 boosters 0.75.
TEST(Report, TableShowsTheMeansOfEachLevel) {
    LevelReport r;
    r.level = 4;
    r.grid = {5, 6};
    r.targetScore = 45;
    r.runs = 4;
    r.wins = 3;
    r.moves = 50;
    r.score = 190;
    r.boosters = 3;
    EXPECT_EQ(FormatReportTable({r}),
              "level   grid  target  win rate   moves    score  boosters\n"
              "    4    5x6      45      75 %    12.5     47.5      0.75\n");
    // The JSON form carries the sum of 50 moves, not the mean, so that partial reports can still
    // be added up.
    EXPECT_EQ(LevelReportFromJson(ToJson(r)).moves, 50);
}

// The whole output is compared as text, so neither the job count nor the order in which jobs
// finish may show in it.
TEST(Report, SameTableWhateverTheNumberOfJobs) {
    const auto [oneCode, one] = Program("report --levels 1-3 --runs 2 --seed 9 --json --jobs 1");
    const auto [threeCode, three] = Program("report --levels 1-3 --runs 2 --seed 9 --json --jobs 3");
    ASSERT_EQ(oneCode, 0) << one;
    ASSERT_EQ(threeCode, 0) << three;
    EXPECT_EQ(one, three);

    const auto report = nlohmann::json::parse(one);
    EXPECT_EQ(report["seed"], 9);
    EXPECT_EQ(report["runs"], 2);
    ASSERT_EQ(report["levels"].size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& level = report["levels"][std::size_t(i)];
        EXPECT_EQ(level["level"], i + 1);
        EXPECT_EQ(level["runs"], 2);
        EXPECT_GE(level["winRate"].get<double>(), 0.0);
        EXPECT_LE(level["winRate"].get<double>(), 1.0);
        for (const char* field : {"grid", "targetScore", "meanMoves", "meanScore", "meanBoosters"})
            EXPECT_TRUE(level.contains(field)) << field;
    }
}

// With one level and two jobs, the three runs themselves have to be divided, which a split by
// level would not test.
TEST(Report, OneLevelSplitOverWorkersGivesTheSameTable) {
    const auto [oneCode, one] = Program("report --levels 2 --runs 3 --seed 4 --json --jobs 1");
    const auto [twoCode, two] = Program("report --levels 2 --runs 3 --seed 4 --json --jobs 2");
    ASSERT_EQ(oneCode, 0) << one;
    ASSERT_EQ(twoCode, 0) << two;
    EXPECT_EQ(one, two);
}

TEST(Report, PartsOfALevelAddUpToTheWhole) {
    const ReportAssets assets(HB_SOURCE_ASSETS_DIR);
    const LevelReport whole = PlayReportLevel(assets, 1, 3, 5);
    LevelReport merged;
    // The arguments after the level are the first run and the number of runs: runs 0 and 1, then
    // run 2, make up the three of the whole. Merging starts from an empty report, so the level's
    // own fields must be taken over too.
    MergeReport(merged, PlayReportRuns(assets, 1, 0, 2, 5));
    MergeReport(merged, PlayReportRuns(assets, 1, 2, 1, 5));
    EXPECT_EQ(ToJson(merged), ToJson(whole));
}

// Runs play on copies of the folder read once: a run after others must go as on a folder just read, the
// tutorial level included.
TEST(Report, RunsOnOneReadingOfTheAssetsGoAsOnFreshOnes) {
    const ReportAssets shared(HB_SOURCE_ASSETS_DIR);
    // Played only to put the shared assets to use first; its result does not matter.
    PlayReportRun(shared, 3, 11);
    for (const int level : {1, 2, 6}) {
        const RunResult later = PlayReportRun(shared, level, 7);
        const RunResult fresh = PlayReportRun(ReportAssets(HB_SOURCE_ASSETS_DIR), level, 7);
        EXPECT_EQ(std::tie(later.won, later.stuck, later.timeout, later.moves, later.score, later.switches,
                           later.hammers, later.brushes, later.targetScore),
                  std::tie(fresh.won, fresh.stuck, fresh.timeout, fresh.moves, fresh.score, fresh.switches,
                           fresh.hammers, fresh.brushes, fresh.targetScore))
            << "level " << level;
        EXPECT_EQ(later.grid, fresh.grid) << "level " << level;
    }
}

TEST(Report, WorkerRefusesMalformedRequests) {
    // In turn: no number, too few, level 0, a negative first run, no runs at all, and one number
    // too many.
    for (const char* line : {"x", "1 0", "0 0 1", "1 -1 1", "1 0 0", "1 0 1 9"}) {
        const auto [code, out] = Program("report --serve", std::string(line) + "\\n");
        EXPECT_EQ(code, 2) << line;
        EXPECT_NE(out.find("expected 'level firstRun runs'"), std::string::npos) << out;
    }
}

// The list parser's refusal must reach the user as exit code 2, with the option and the faulty
// range named.
TEST(Report, BadLevelsAreRefused) {
    const auto [code, out] = Program("report --levels 5-2 --runs 1");
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("--levels: level range '5-2' runs backwards"), std::string::npos) << out;
}

}  // namespace
