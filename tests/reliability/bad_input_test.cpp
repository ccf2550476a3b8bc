/*
 * Feeds the game broken assets, scripts and recordings and checks that it refuses each with one
 * short line and exit code 2. Cases builds the table, and the parameterized test runs each entry
 * in a folder of its own: it copies the fixture assets, writes the entry's files over or beside
 * them, puts real paths in for the placeholders and starts the game. A separate test plays on a
 * save whose stored numbers sit at the top of the int range.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Program.hpp"
#include "common/TempDir.hpp"
#include "engine/desktop/SqlitePreferenceStore.hpp"

using reliability::RunGame;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

// One hostile input: files written into a copy of the fixture assets or beside them, the arguments (ASSETS
// and WORK stand for those folders), and the one line the game must answer with.
struct BadInput {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // path under WORK, text
    std::vector<std::string> args;
    std::string message;
    int code = 2;
};

// Returns the text of a fixture asset with the first `from` exchanged for `to`; the fixture itself
// stays as it is. It throws when `from` is absent, since the case would otherwise run on an
// unspoiled file. Callers often end `to` with a spare key such as "x": which takes over the old
// value, so the JSON keeps its syntax and only the number put in is at fault.
std::string Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = reliability::ReadAll(fs::path(HB_FIXTURE_ASSETS_DIR) / file);
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error(file + " has no " + from);
    return text.replace(at, from.size(), to);
}

std::vector<BadInput> Cases() {
    const std::vector<std::string> script = {"--headless", "--assets", "ASSETS", "--script", "WORK/s.hbs"};
    auto scripted = [&](std::string name, std::string text, std::string message) {
        return BadInput{std::move(name), {{"s.hbs", std::move(text)}}, script, std::move(message)};
    };
    // These cases name WORK/s.hbs in their arguments but write no such file, so the game has to
    // complain about the asset before it misses the script.
    auto asset = [&](std::string name, std::string file, std::string text, std::string message) {
        return BadInput{std::move(name), {{"assets/" + file, std::move(text)}}, script, std::move(message)};
    };
    auto replay = [](std::string name, std::string text, std::string message) {
        return BadInput{std::move(name),
                        {{"r.jsonl", std::move(text)}},
                        {"--replay", "WORK/r.jsonl", "--assets", "ASSETS"},
                        std::move(message)};
    };
    // A valid recorded frame. The width case cuts off its closing brace to append a "w" field.
    const std::string frame = R"({"dt": 0.016, "x": 0, "y": 0, "down": false, "keys": []})";
    // Some numbers are picked to look valid once cut to 32 bits: the width 4294967297 is 2^32 + 1
    // and would become 1, and the key 1099511627787 is 2^40 + 11 and would become 11. Columns
    // count from 1: the text before the x's takes 21 characters and the x's 26000, so the raw
    // newline stands at column 26022; in the nesting case the 65th bracket is the first past the
    // limit of 64. Writes to /dev/full fail as on a full disk.
    return {
        // Assets.
        asset("NumberBeyondDouble", "block.json",
              Replace("block.json", "\"comboTime\": ", "\"comboTime\": 1e400, \"x\": "),
              "block.json: expected valid JSON with numbers in range"),
        asset("TargetBeyondDouble", "levels/place.json",
              Replace("levels/place.json", "\"targetScore\": ", "\"targetScore\": 1e309, \"x\": "),
              "expected valid JSON with numbers in range"),
        asset("LongTokenWithARawNewline", "block.json",
              "{\"rainbowMaterial\": \"" + std::string(26000, 'x') + "\n" + std::string(10, 'y') + "\"}",
              "block.json: line 1, column 26022: expected valid JSON (syntax error"),
        asset("DeepNesting", "game.json", std::string(100000, '['),
              "game.json: line 1, column 65: expected at most 64"),
        asset("BoardLimitsFarOff", "game.json",
              Replace("game.json", "\"cameraSpeed\": ", "\"topRightLimit\": [3e38, 3e38], \"cameraSpeed\": "),
              "game.json: topRightLimit: expected [x, y] with two numbers, each from -20 to 20"),
        asset("TinyTileScale", "game.json",
              Replace("game.json", "\"cameraSpeed\": ", "\"minimumTileScale\": 1e-38, \"cameraSpeed\": "),
              "game.json: minimumTileScale: expected a number from 0.2 to 5"),
        asset("HugeFingerOffset", "game.json",
              Replace("game.json", "\"fingerOffset\": [0, 3, 0.6]", "\"fingerOffset\": [0, 1e30, 0]"),
              "game.json: fingerOffset: expected [x, y, z] with three numbers, each from -20 to 20"),
        asset("CubeScoreNearIntMax", "block.json",
              Replace("block.json", "\"comboTime\": ", "\"pinkScore\": 2147483647, \"comboTime\": "),
              "block.json: pinkScore: expected a whole number from 0 to 1000"),
        // Scripts.
        scripted("SecondsBeyondFloat", "seconds 3e38\n", "WORK/s.hbs:1: seconds needs at most 86400"),
        scripted("SecondsBeyondADay", "frames 1\nseconds 71582788.3\n",
                 "WORK/s.hbs:2: seconds needs at most 86400"),
        scripted("HugeBadToken", "frames " + std::string(2 << 20, '7') + "x\n",
                 "WORK/s.hbs:1: expected a frame count, got '777"),
        scripted("DeepExpectation", "expect frame == " + std::string(100000, '[') + "\n",
                 "WORK/s.hbs:1: expected a value nested at most 64 deep"),
        BadInput{"ShotToAFullDisk",
                 {{"s.hbs", "frames 2\nshot /dev/full\n"}},
                 {"--headless", "--render", "--size", "64x64", "--assets", HB_SOURCE_ASSETS_DIR, "--script",
                  "WORK/s.hbs"},
                 "WORK/s.hbs:2: shot /dev/full was not written"},
        // Recordings.
        replay("OnlyBlankLines", "\n\n\n", "WORK/r.jsonl: empty recording"),
        replay("NegativeSeed", "{\"seed\": -1}\n", "WORK/r.jsonl:1: expected the seed from 0 to 4294967295"),
        replay("FractionalSeed", "{\"seed\": 5.5}\n", "WORK/r.jsonl:1: expected the seed as a whole number"),
        replay("KeyBeyondInt",
               "{\"seed\": 1}\n{\"dt\": 0.016, \"x\": 0, \"y\": 0, \"down\": false, \"keys\": "
               "[1099511627787]}\n",
               "WORK/r.jsonl:2: expected a key number from 1 to"),
        replay("WidthBeyondInt",
               "{\"seed\": 1}\n" + frame.substr(0, frame.size() - 1) + ", \"w\": 4294967297}\n",
               "WORK/r.jsonl:2: expected the screen width \"w\" from 1 to 16384"),
        replay("PointerAtInfinity",
               "{\"seed\": 1}\n{\"dt\": 0.016, \"x\": 1e300, \"y\": 0, \"down\": false, \"keys\": []}\n",
               "WORK/r.jsonl:2: expected \"x\" from"),
        BadInput{"RecordToAFullDisk",
                 {{"s.hbs", "frames 5\n"}},
                 {"--headless", "--assets", "ASSETS", "--script", "WORK/s.hbs", "--record", "/dev/full"},
                 "recording /dev/full not written"},
        // The level report checks its folder once, not once per worker.
        BadInput{"ReportOnBrokenAssets",
                 {{"assets/block.json", "{"}},
                 {"report", "--levels", "1-3", "--runs", "1", "--assets", "ASSETS"},
                 "block.json: line 1"},
    };
}

class BadInputs : public testing::TestWithParam<BadInput> {};

// Replaces every ASSETS, then every WORK, so with /tmp/a as the folder "WORK/s.hbs" becomes
// "/tmp/a/s.hbs". The search goes on behind the text just put in, so a path that contains the
// placeholder's own name can't loop forever. Expected messages pass through here too, because the
// game prints the real path.
std::string Substitute(std::string text, const fs::path& work) {
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"ASSETS", (work / "assets").string()}, {"WORK", work.string()}})
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

TEST_P(BadInputs, AnswerWithOneShortLineAndExitCode2) {
    const BadInput& c = GetParam();
    TempDir work;
    // The copy comes first: the case's files then replace their namesakes in it, and the shared
    // fixtures stay intact for the other cases.
    fs::copy(HB_FIXTURE_ASSETS_DIR, work / "assets", fs::copy_options::recursive);
    for (const auto& [path, text] : c.files)
        reliability::WriteAll(work / path, text);
    std::vector<std::string> args;
    for (const auto& a : c.args)
        args.push_back(Substitute(a, work.Path()));
    const auto r = RunGame(work.Path(), args);
    // A crash fails here as well, since a death by signal is reported as 128 plus its number, such
    // as 139 for a segmentation fault.
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(reliability::Lines(r.err), 1) << r.err.substr(0, 2000);
    // Keeps the game from echoing its input whole: the bad frame count alone is over two million
    // characters long. The failure texts are cut to 2000 characters for the same reason.
    EXPECT_LT(r.err.size(), 400u) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find(Substitute(c.message, work.Path())), std::string::npos) << r.err.substr(0, 2000);
}

// The case's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Table, BadInputs, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Stored numbers at the very top of the int range: winning, buying, upgrading and the screenshot counter
// all stop at the limit; the sanitizers (halting on any overflow) stay silent.
TEST(ExtremeSave, NumbersAtIntMaxPlayWithoutOverflow) {
    TempDir work;
    const auto save = work / "prefs.sqlite3";
    {
        // The block closes the store before the game starts, because the game has to open the same
        // file itself.
        engine::SqlitePreferenceStore store(save);
        // One below the maximum: the first step up lands on 2147483647 and a second would
        // overflow. The values below start at the maximum, where a single step is enough.
        store.SetInt("LevelNoKey", 2147483646);
        store.SetInt("CoinCountKey", 2147483647);
        store.SetInt("ScreenShotIndexKey", 2147483647);
        store.SetString("IncrementalButtonLevelKey", "2147483647,2147483647,2147483647,2147483647");
    }
    // The script "-" is read from standard input, which is the last argument here.
    const auto r = RunGame(
        work.Path(),
        {"--headless", "--assets", HB_FIXTURE_ASSETS_DIR, "--save", save.string(), "--script", "-"},
        "frames 2\nsettle\nkey K\nseconds 3\nautoplay 30\ndebug ProgressGame\nsettle\nseconds 5\ndump\n");
    // The undefined behaviour sanitizer prints these words in its reports. They are looked for
    // apart from the exit code, so a report fails the test even if the run goes on to end with 0.
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    // Counted on or held at a ceiling, never wrapped.
    EXPECT_GT(engine::SqlitePreferenceStore(save).GetInt("ScreenShotIndexKey"), 0);
}

}  // namespace
