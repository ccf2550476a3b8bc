/*
 * Checks that input written by InputRecorder can be read back and fed through ReplayFrame to the
 * same effect. The parameterized test plays a script while recording, keeps a dump of the state,
 * then replays the file's frames into a fresh session and compares the two dumps. The other tests
 * stay with the file format: texts that must be refused, a first frame of zero length, and the
 * pointer kind kept with a frame. A recording is loaded only after its recorder has gone out of
 * scope.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "automation/InputRecording.hpp"
#include "automation/ScriptRunner.hpp"
#include "common/SessionFixture.hpp"
#include "common/TempDir.hpp"
#include "config/AssetLoader.hpp"
#include "config/Registry.hpp"

namespace {

using nlohmann::json;

class ReplayTest : public testing_support::SessionFixture,
                   public testing::WithParamInterface<std::pair<int, int>> {
  protected:
    // A shipped level past the lessons, so every drag places a block.
    void StartShipped() {
        // Set before Start so the new session finds it; the recorded and the replayed run both
        // begin here, on the same level.
        store.SetInt(Registry::LevelNoKey, 10);
        Start(AssetLoader::Load(HB_ASSETS_DIR));
    }
};

// A window's recording is replayed on the headless default screen: the pointer must land where it did.
TEST_P(ReplayTest, ReplayReachesTheRecordedStateFrameForFrame) {
    const auto [width, height] = GetParam();
    testing_support::TempDir dir;
    const std::string file = (dir / "run.jsonl").string();
    json recorded;
    StartShipped();
    headless->SetScreen(width, height);
    {
        // The recorder lives in this block so that it is gone before the file is read and before
        // session.reset() destroys the engine it was given.
        InputRecorder recorder(session->engine(), file, 1);
        ASSERT_TRUE(recorder.ok());
        std::ostringstream out, err;
        ScriptRunner runner(*session, out, err);
        std::istringstream script("frames 5\nsettle\ndrag 0 0\nsettle\ndrag 2 1\nsettle\nkey K\nframes 7\n");
        ASSERT_EQ(runner.Run(script, "record"), 0) << err.str();
        DumpCursor cursor;
        recorded = DumpState(*session, cursor);
    }
    int cubes = 0;
    for (const auto& tile : recorded["tiles"])
        cubes += !tile["cube"].is_null();
    // Drags that missed would replay to an equal state too, so without a placed cube the final
    // comparison would prove little.
    ASSERT_GE(cubes, 1) << "the recorded drags must place their blocks: " << recorded.dump();
    session.reset();
    auto recording = LoadRecording(file);
    // The script's own frame commands add up to only 5 + 7 = 12, so more than 20 shows that frames
    // run by settle and drag were recorded as well.
    ASSERT_GT(recording.frames.size(), 20u);
    // The first run may have saved progress; clearing it lets the replay start from the same
    // stored values.
    store.DeleteAll();
    StartShipped();
    for (const auto& frame : recording.frames)
        ReplayFrame(session->engine(), frame);
    // A new cursor, as for the first dump, so both dumps begin from the same point.
    DumpCursor cursor;
    json replayed = DumpState(*session, cursor);
    EXPECT_EQ(replayed, recorded) << "recorded: " << recorded.dump() << "\nreplayed: " << replayed.dump();
}

// Both sizes have the same 9:16 shape and differ only in scale.
INSTANTIATE_TEST_SUITE_P(Screens, ReplayTest, testing::Values(std::pair{1080, 1920}, std::pair{540, 960}));

TEST(Recording, MalformedFilesNameTheLine) {
    testing_support::TempDir dir;
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string frame = R"("dt": 0.016, "x": 0, "y": 0, "down": false, "keys": [])";
    const auto frameWith = [&](const std::string& field) {
        return "{\"seed\": 3}\n{" + frame + ", " + field + "}\n";
    };
    // Some numbers would look valid if narrowed to 32 bits before the range check: 4294967297
    // becomes 1, 1099511627776 becomes 0 and 1099511627787 becomes 11.
    const std::vector<Case> cases = {
        {"", ": empty recording"},
        {"\n\n  \n", ": empty recording"},
        {"{\"seed\": 3}\nnot json\n", ":2: expected one JSON object"},
        {"{\"seed\": 3}\n{\"dt\": 5, \"x\": 0, \"y\": 0, \"down\": false, \"keys\": []}\n",
         ":2: expected the frame length \"dt\" from 0 to 1"},
        {"{\"seed\": 3}\n{\"dt\": 0.016}\n", ":2: expected a field \"x\""},
        {"{\"seed\": -1}\n", ":1: expected the seed from 0 to 4294967295"},
        {"{\"seed\": 1099511627776}\n", ":1: expected the seed from 0 to 4294967295"},
        {"{\"seed\": 5.5}\n", ":1: expected the seed as a whole number"},
        {"{\"seed\": 3}\n{\"dt\": -0.1, \"x\": 0, \"y\": 0, \"down\": false, \"keys\": []}\n",
         ":2: expected the frame length \"dt\" from 0 to 1"},
        {"{\"seed\": 3}\n{\"dt\": 0.016, \"x\": 1e300, \"y\": 0, \"down\": false, \"keys\": []}\n",
         ":2: expected \"x\" from -1000000 to 1000000"},
        {"{\"seed\": 3}\n{\"dt\": 0.016, \"x\": 0, \"y\": 0, \"down\": 1, \"keys\": []}\n",
         ":2: expected \"down\" as true or false"},
        {"{\"seed\": 3}\n{\"dt\": 0.016, \"x\": 0, \"y\": 0, \"down\": false, \"keys\": [1099511627787]}\n",
         ":2: expected a key number from 1 to"},
        {frameWith("\"w\": 4294967297"), ":2: expected the screen width \"w\" from 1 to 16384"},
        {frameWith("\"w\": 100.7"), ":2: expected the screen width \"w\" as a whole number"},
        {frameWith("\"h\": 0"), ":2: expected the screen height \"h\" from 1 to 16384"},
        {frameWith("\"pointer\": \"finger\""), ":2: expected \"pointer\" as \"mouse\" or \"pen\""},
        {frameWith("\"pointer\": 1"), ":2: expected \"pointer\" as \"mouse\" or \"pen\""},
        {"{\"seed\": 3}\n{\"dt\": 0.016, \"x\": [[[[[[1]]]]]], \"y\": 0, \"down\": false, \"keys\": []}\n",
         ":2: expected one flat JSON object"},
    };
    for (const auto& c : cases) {
        // The same file is overwritten for each case; the stream below is a temporary, so it is
        // closed and flushed before loading.
        const auto path = (dir / "bad.jsonl").string();
        { std::ofstream(path) << c.text; }
        try {
            LoadRecording(path);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            // A substring match, since the message may go on, as after "from 1 to".
            EXPECT_NE(std::string(e.what()).find(std::string(path) + c.message), std::string::npos)
                << e.what();
        }
    }
}

// A window's first frame has no frame before it and lasts 0 seconds; its recording must still replay.
TEST(Recording, AcceptsTheZeroLengthFirstFrameOfAWindow) {
    // The blank second line must be skipped, not taken for a frame.
    std::istringstream in(
        "{\"seed\": 7}\n\n{\"f\": 1, \"dt\": 0.0, \"x\": 5, \"y\": 6, \"down\": false, \"keys\": [], \"w\": "
        "540, "
        "\"h\": 960}\n");
    const Recording r = ParseRecording(in, "window.jsonl");
    EXPECT_EQ(r.seed, 7u);
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0].dt, 0.0);
    EXPECT_EQ(r.frames[0].width, 540);
}

// A mouse drag holds the block closer than a finger's, so a window's recording keeps which pointer moved and
// its replay moves the same one; touch, what scripts are, is left unnamed as in older files.
TEST(Recording, KeepsThePointersKindForItsReplay) {
    testing_support::TempDir dir;
    const std::string file = (dir / "kinds.jsonl").string();
    using engine::PointerKind;
    const PointerKind kinds[] = {PointerKind::Touch, PointerKind::Mouse, PointerKind::Pen};
    {
        engine::Engine engine;
        auto* headless = engine.BackendAs<engine::HeadlessBackend>();
        InputRecorder recorder(engine, file, 1);
        for (PointerKind kind : kinds) {
            // One pointer change per RunFrame gives one recorded line per kind, in the order of
            // kinds.
            headless->SetPointer(10.0f, 20.0f, false, kind);
            engine.RunFrame();
        }
        ASSERT_TRUE(recorder.Finish());
    }
    std::ifstream in(file);
    // The seed takes the first line, so frame i is on line i + 2.
    std::string seed, touch, mouse, pen;
    std::getline(in, seed);
    std::getline(in, touch);
    std::getline(in, mouse);
    std::getline(in, pen);
    EXPECT_EQ(touch.find("pointer"), std::string::npos) << touch;
    EXPECT_NE(mouse.find("\"pointer\":\"mouse\""), std::string::npos) << mouse;
    EXPECT_NE(pen.find("\"pointer\":\"pen\""), std::string::npos) << pen;

    const Recording recording = LoadRecording(file);
    ASSERT_EQ(recording.frames.size(), 3u);
    // One engine takes all three frames, so the kind has to change from frame to frame, not just
    // be set once.
    engine::Engine replay;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recording.frames[i].pointer, kinds[i]) << i;
        ReplayFrame(replay, recording.frames[i]);
        EXPECT_EQ(replay.GetInput().Kind(), kinds[i]) << i;
    }
}

}  // namespace
