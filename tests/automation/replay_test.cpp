#include <gtest/gtest.h>

#include <sstream>

#include "automation/InputRecording.hpp"
#include "automation/ScriptRunner.hpp"
#include "common/SessionFixture.hpp"
#include "common/TempDir.hpp"

namespace {

using nlohmann::json;

class ReplayTest : public testing_support::SessionFixture {};

TEST_F(ReplayTest, ReplayReachesTheRecordedStateFrameForFrame) {
    testing_support::TempDir dir;
    const std::string file = (dir / "run.jsonl").string();
    json recorded;
    Start();
    {
        InputRecorder recorder(session->engine(), file, 1);
        ASSERT_TRUE(recorder.ok());
        std::ostringstream out, err;
        ScriptRunner runner(*session, out, err);
        std::istringstream script("frames 5\ndrag 0 0\nsettle\ndrag 2 1\nsettle\nkey K\nframes 7\n");
        ASSERT_EQ(runner.Run(script, "record"), 0) << err.str();
        DumpCursor cursor;
        recorded = DumpState(*session, cursor);
    }
    session.reset();
    auto recording = LoadRecording(file);
    ASSERT_GT(recording.frames.size(), 20u);
    store.DeleteAll();
    Start();
    for (const auto& frame : recording.frames)
        ReplayFrame(session->engine(), frame);
    DumpCursor cursor;
    json replayed = DumpState(*session, cursor);
    EXPECT_EQ(replayed, recorded) << "recorded: " << recorded.dump() << "\nreplayed: " << replayed.dump();
}

TEST(Recording, MalformedFilesNameTheLine) {
    testing_support::TempDir dir;
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", ": empty recording"},
        {"{\"seed\": 3}\nnot json\n", ":2: expected one JSON object"},
        {"{\"seed\": 3}\n{\"dt\": 5, \"x\": 0, \"y\": 0, \"down\": false, \"keys\": []}\n",
         ":2: frame length out of range"},
        {"{\"seed\": 3}\n{\"dt\": 0.016}\n", ":2: bad field"},
    };
    for (const auto& c : cases) {
        const auto path = (dir / "bad.jsonl").string();
        { std::ofstream(path) << c.text; }
        try {
            LoadRecording(path);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(path) + c.message), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
