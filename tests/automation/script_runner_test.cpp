/*
 * Feeds short scripts to ScriptRunner and checks the returned code, the error text and the JSON it
 * dumps: 0 for a script that ran through, 1 for an expectation that did not hold, 2 for a line
 * that could not be understood or carried out. RunScript starts a session only when there is none,
 * so scripts run one after another continue the same game, and tests that count frames from zero
 * reset the session first. LastDump reads the output of the latest run. Lookup, which finds values
 * in a dump by path, is tested on its own.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "automation/JsonPath.hpp"
#include "automation/ScriptRunner.hpp"
#include "common/SessionFixture.hpp"

namespace {

using nlohmann::json;

class ScriptRunnerTest : public testing_support::SessionFixture {
  protected:
    int RunScript(const std::string& text) {
        if (!session) Start();
        // Cleared so that messages and dumps of an earlier run are not mistaken for this one's.
        out.str("");
        err.str("");
        ScriptRunner runner(*session, out, err);
        std::istringstream in(text);
        return runner.Run(in, "test.script");
    }
    // Takes the last line that is not empty, so a dump must fit on one line. If the script printed
    // nothing, the parse throws.
    json LastDump() {
        std::string line, last;
        std::istringstream lines(out.str());
        while (std::getline(lines, line))
            if (!line.empty()) last = line;
        return json::parse(last);
    }
    std::ostringstream out, err;
};

TEST_F(ScriptRunnerTest, BadLinesStopWithTheLineNamed) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Comment and blank lines count towards the line number, hence 3 for Teleport. Several values
    // sit just past integer limits: 4294967296 would narrow to column 0, and 71582788.3 seconds at
    // 60 frames each is 4294967298, which would wrap to 2. The cap of 5184000 frames is the 86400
    // seconds times 60.
    const Case cases[] = {
        {"frames 2\njump 3\n", "test.script:2: unknown command 'jump'"},
        {"frames x\n", "test.script:1: expected a frame count, got 'x'"},
        {"frames -1\n", "test.script:1: frames needs a count of 0 or more"},
        {"press 10\n", "test.script:1: usage: press|move|release X Y"},
        {"# comment\n\ndebug Teleport\n", "test.script:3: unknown debug option 'Teleport'"},
        {"debug Coins\n", "test.script:1: debug Coins needs a value"},
        {"debug Coins lots\n", "test.script:1: expected a whole number, got 'lots'"},
        {"key Hyper\n", "test.script:1: unknown key 'Hyper'"},
        {"click NoSuchButton\n", "test.script:1: no visible control named 'NoSuchButton'"},
        {"expect score ~ 3\n", "test.script:1: unknown comparison '~'"},
        {"tap 99 99\n", "test.script:1: no tile at cell 99 99"},
        {"seconds 3e38\n", "test.script:1: seconds needs at most 86400"},
        {"seconds 71582788.3\n", "test.script:1: seconds needs at most 86400"},
        {"frames 2147483648\n", "test.script:1: frames needs a count of at most 5184000"},
        {"press 1e300 5\n", "test.script:1: expected X, got '1e300'"},
        {"press nan 5\n", "test.script:1: expected X, got 'nan'"},
        {"autoplay -3\n", "test.script:1: autoplay needs a count of 0 or more"},
        {"drag 4294967296 0\n", "test.script:1: expected a column, got '4294967296'"},
        {"expect frame == [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\n",
         "test.script:1: expected a value nested at most 64 deep"},
    };
    for (const auto& c : cases) {
        session.reset();
        EXPECT_EQ(RunScript(c.script), 2) << c.script;
        // The whole error output is compared, so nothing may be printed besides this one line.
        EXPECT_EQ(err.str(), std::string(c.message) + "\n") << c.script;
    }
}

// Floats are read without from_chars (the browser build lacks it) yet as strictly, and alike everywhere.
TEST_F(ScriptRunnerTest, SecondsReadDecimalNumbersOnly) {
    // The counts follow from 60 frames a second: 0.05 * 60 = 3 and 0.1 * 60 = 6.
    const std::pair<const char*, int> accepted[] = {{"0.05", 3}, {".05", 3}, {"5e-2", 3}, {"5E-2", 3},
                                                    {"0.1", 6},  {"1.", 60}, {"-0", 0}};
    for (auto [text, frames] : accepted) {
        // A new session for each text, since the dumped frame number counts from the session's
        // start.
        session.reset();
        ASSERT_EQ(RunScript(std::string("seconds ") + text + "\ndump\n"), 0) << text << ": " << err.str();
        EXPECT_EQ(LastDump()["frame"], frames) << text;
    }
    // Includes forms that strtod would take, such as a leading plus, hexadecimal, inf and nan, as
    // well as overflow and a decimal comma.
    for (const char* text :
         {"+1", "0x1p1", "1e", "inf", "nan", "1e999", "--1", "-", "1,5", ".", "e5", "1-"}) {
        session.reset();
        EXPECT_EQ(RunScript(std::string("seconds ") + text + "\n"), 2) << text;
        EXPECT_EQ(err.str(), std::string("test.script:1: expected seconds, got '") + text + "'\n") << text;
    }
    EXPECT_EQ(RunScript("press 10.5 -3e1\n"), 0) << err.str();
}

// A bad token is quoted as a short excerpt, never echoed whole.
TEST_F(ScriptRunnerTest, HugeBadTokensAreQuotedShort) {
    // Over a million characters, while the complete message, file and line included, must stay
    // under 200.
    EXPECT_EQ(RunScript("frames " + std::string(1 << 20, 'x') + "\n"), 2);
    EXPECT_LT(err.str().size(), 200u) << err.str().substr(0, 300);
    EXPECT_NE(err.str().find("xxx..."), std::string::npos);
    EXPECT_EQ(RunScript("expect frame == " + std::string(100000, '[') + "\n"), 2);
    EXPECT_LT(err.str().size(), 200u);
}

TEST_F(ScriptRunnerTest, ExpectationsCompareDumpFields) {
    EXPECT_EQ(
        RunScript(
            "frames 3\nexpect frame == 3\nexpect stage != Restart\nexpect frame >= 2\nexpect frame <= 3\n"),
        0)
        << err.str();
    // Runs on in the session of the script above, so the frame is still 3. The text after # is a
    // comment and not part of the value.
    EXPECT_EQ(RunScript("expect frame == 999  # wrong on purpose\n"), 1);
    EXPECT_NE(err.str().find("actual:   3"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("expect frame == 999"), std::string::npos);
}

TEST_F(ScriptRunnerTest, DumpCarriesTheStateOfTheGame) {
    ASSERT_EQ(RunScript("debug Coins 40\nframes 2\ndump\n"), 0) << err.str();
    auto d = LastDump();
    for (const char* field :
         {"frame",          "time",          "stage",   "panel",    "level",      "score",
          "targetScore",    "coins",         "combo",   "boosters", "boosterUse", "inputInterrupted",
          "levelCompleted", "lastEmptyTile", "grid",    "tiles",    "offered",    "tutorial",
          "toasts",         "analytics",     "haptics", "sounds",   "registry"})
        EXPECT_TRUE(d.contains(field)) << field;
    EXPECT_EQ(d["coins"], 40);
    EXPECT_EQ(d["registry"]["CoinCountKey"], 40);
    // The exact size means that a key added to the dumped registry has to be counted here too.
    EXPECT_EQ(d["registry"].size(), 19u);
    // A key without a stored value is still listed, as null.
    EXPECT_TRUE(d["registry"]["RandomLevelsKey"].is_null());
}

TEST(JsonPath, FollowsFieldsAndIndices) {
    json d = json::parse(R"({"tiles":[{"x":0},{"x":1,"cube":{"color":[1,0,0]}}],"combo":{"counter":2}})");
    EXPECT_EQ(Lookup(d, "tiles[1].cube.color"), json::parse("[1,0,0]"));
    EXPECT_EQ(Lookup(d, "combo.counter"), json(2));
    EXPECT_EQ(Lookup(d, "tiles[1].cube.color[0]"), json(1));
    // An index past the end, indices that are not numbers, absent fields and a field asked of an
    // array all give an empty result rather than an exception.
    for (const char* missing : {"tiles[2]", "tiles[x]", "tiles[]", "combo.timer", "tiles.x", "nothing"})
        EXPECT_FALSE(Lookup(d, missing)) << missing;
}

}  // namespace
