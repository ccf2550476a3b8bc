/*
 * Checks that static calls on Analytics reach the sink currently set, and what two kinds of sink
 * do with them: one appends JSON lines to a file, the other keeps events in memory. The sinks are
 * locals handed over by address, so each test that sets one clears it again before the sink goes
 * out of scope.
 */
#include "engine/Analytics.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "common/TempDir.hpp"

using engine::Analytics;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Each line must be a complete JSON value, as parse throws otherwise. A file that cannot be opened
// gives an empty list, which the caller's size check catches.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace

TEST(Analytics, JsonLinesSinkAppendsOneObjectPerEvent) {
    TempDir dir;
    const auto file = dir / "analytics.jsonl";
    // Written beforehand to show that the sink appends: one old line plus four events makes five.
    std::ofstream(file) << R"({"event":"earlier run"})" << '\n';
    {
        engine::JsonLinesAnalyticsSink sink(file);
        Analytics::SetSink(&sink);
        Analytics::LevelStarted(1);
        Analytics::LevelCompleted();
        Analytics::LevelFailed("regular", 0.01f);
        // The byte 0xff never occurs in valid UTF-8. The event must still come out as parseable
        // JSON; only its completion is checked, so the form its reason takes is left open.
        Analytics::LevelFailed("bad \xff utf8", 0.5f);
        Analytics::SetSink(nullptr);
    }
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["event"], "earlier run");
    EXPECT_EQ(lines[1]["event"], "level_started");
    EXPECT_EQ(lines[1]["level"], 1);
    EXPECT_TRUE(lines[1]["time_ms"].is_number_integer());
    EXPECT_EQ(lines[2]["event"], "level_completed");
    EXPECT_EQ(lines[3]["event"], "level_failed");
    EXPECT_EQ(lines[3]["reason"], "regular");
    // Widened to double, 0.01f is about 0.0099999998, so exact equality holds only if the number
    // is written in its short decimal form.
    EXPECT_EQ(lines[3]["completion"].get<double>(), 0.01);
    EXPECT_EQ(lines[4]["completion"].get<double>(), 0.5);
}

TEST(Analytics, UnwritableFileWarnsOnceAndCarriesOn) {
    TempDir dir;
    // The parent folder does not exist, so the file cannot be opened; two events must still give
    // just one line of warning.
    engine::JsonLinesAnalyticsSink sink(dir / "missing-folder" / "a.jsonl");
    testing::internal::CaptureStderr();
    sink.LevelStarted(1);
    sink.LevelCompleted();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(Analytics, RecordingSinkAndNoSink) {
    using Event = engine::RecordingAnalyticsSink::Event;
    using Kind = engine::RecordingAnalyticsSink::Kind;
    engine::RecordingAnalyticsSink sink;
    Analytics::SetSink(&sink);
    Analytics::LevelStarted(3);
    Analytics::LevelFailed("restart", 0.01f);
    Analytics::SetSink(nullptr);
    Analytics::LevelCompleted();
    EXPECT_EQ(sink.events,
              (std::vector<Event>{{Kind::Started, 3, "", 0}, {Kind::Failed, 0, "restart", 0.01f}}));
}

TEST(Analytics, DefaultPathFollowsStateHome) {
    TempDir dir;
    {
        ScopedEnv state("XDG_STATE_HOME", (dir / "state").c_str());
        EXPECT_EQ(engine::JsonLinesAnalyticsSink::DefaultPath(), dir / "state/hueblocks/analytics.jsonl");
    }
    ScopedEnv home("HOME", dir.Path().c_str());
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(engine::JsonLinesAnalyticsSink::DefaultPath(), dir / ".local/state/hueblocks/analytics.jsonl");
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".local/state/hueblocks"));
}
