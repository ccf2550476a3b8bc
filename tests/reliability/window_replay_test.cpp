#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Program.hpp"
#include "common/TempDir.hpp"
#include "common/VirtualDisplay.hpp"
#include "engine/desktop/SqlitePreferenceStore.hpp"

using testing_support::ScopedEnv;
using testing_support::TempDir;

// A real window (on an X server of its own) records its run, whose first frame lasts 0 s; the headless
// replay accepts it and reaches the state the window saved.
TEST(WindowRecording, ReplaysHeadlessToTheStateTheWindowSaved) {
    testing_support::VirtualDisplay display(1280, 1024);
    if (!display.ok()) GTEST_SKIP() << "Xvfb is not installed (tools/bootstrap installs it)";
    TempDir dir;
    const auto recording = dir / "window.jsonl", save = dir / "prefs.sqlite3";
    ScopedEnv x("DISPLAY", display.Name().c_str());
    ScopedEnv video("SDL_VIDEODRIVER", nullptr);
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    reliability::Result window;
    {
        // The system's D-Bus library leaks a buffer in every window process; not ours to chase.
        ScopedEnv leaks("ASAN_OPTIONS", "detect_leaks=0");
        window = reliability::RunGame(dir.Path(), {"--record", recording.string(), "--seconds", "1", "--save",
                                                   save.string(), "--size", "540x960"});
    }
    ASSERT_EQ(window.code, 0) << window.err;
    const std::string text = reliability::ReadAll(recording);
    ASSERT_NE(text.find("\"dt\":0.0,"), std::string::npos) << text.substr(0, 300);
    const int frames = reliability::Lines(text) - 1;

    const auto replay = reliability::RunGame(dir.Path(), {"--replay", recording.string()});
    ASSERT_EQ(replay.code, 0) << replay.err;
    const auto dump = nlohmann::json::parse(replay.out);
    EXPECT_EQ(dump["frame"], frames);
    engine::SqlitePreferenceStore saved(save);
    for (const auto& [key, value] : dump["registry"].items()) {
        if (value.is_null()) {
            EXPECT_FALSE(saved.HasKey(key)) << key;
        } else if (value.is_string()) {
            EXPECT_EQ(saved.GetString(key), value.get<std::string>()) << key;
        } else {
            EXPECT_EQ(saved.GetInt(key), value.get<int>()) << key;
        }
    }
}
