// What the program says about itself and its set-up faults, as a packager or a new player meets them.

#include <gtest/gtest.h>

#include <string>

#include "common/ProgramRun.hpp"

namespace {

// Unsets the asset variable first, so a developer's own shell setting cannot change the outcome.
// The program's path is quoted against spaces, while `args` is left bare so the shell splits it
// into separate arguments.
std::pair<int, std::string> RunProgram(const std::string& args) {
    return testing_support::RunCommandLine(std::string("env -u HUEBLOCKS_ASSETS '") + HB_HUEBLOCKS_EXE +
                                           "' " + args);
}

TEST(Help, NamesTheKeysTheFilesAndTheEnvironment) {
    const auto [code, text] = RunProgram("--help");
    EXPECT_EQ(code, 0);
    for (const char* part : {"Keys:", "Escape", "F11", "Gamepad:", "Start", "Files:", "prefs.sqlite3",
                             "xdg-user-dir PICTURES", "share/hueblocks", "Environment:", "HUEBLOCKS_ASSETS",
                             "XDG_DATA_HOME", "--fullscreen", "--windowed"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// The message must repeat the folder that failed and name both ways to give another, the option
// and the environment variable.
TEST(Help, AMissingAssetFolderSaysHowToNameOne) {
    const auto [code, text] = RunProgram("--headless --assets /nonexistent/hueblocks-assets");
    EXPECT_EQ(code, 2);
    EXPECT_NE(text.find("/nonexistent/hueblocks-assets"), std::string::npos) << text;
    EXPECT_NE(text.find("--assets"), std::string::npos) << text;
    EXPECT_NE(text.find("HUEBLOCKS_ASSETS"), std::string::npos) << text;
}

// Any failing exit code will do; the word in the output shows that the clash of options caused it.
TEST(Help, FullscreenAndWindowedExcludeEachOther) {
    const auto [code, text] = RunProgram("--headless --fullscreen --windowed");
    EXPECT_NE(code, 0);
    EXPECT_NE(text.find("excludes"), std::string::npos) << text;
}

}  // namespace
