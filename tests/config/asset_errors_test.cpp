// Broken asset folders: each stops loading with one message naming the file, the field and what was expected.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "common/TempDir.hpp"
#include "config/AssetLoader.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The smallest folder the loader accepts: two 3×3 levels, a placement step on the first.
std::map<std::string, json> ValidFolder() {
    // Keys are paths relative to the asset folder. The map is returned by value, so each case
    // edits a copy of its own. Many expected messages quote numbers that follow from this data,
    // such as two levels, a 3×3 grid and a target score of 20, so a change here has to be carried
    // through to the table.
    std::map<std::string, json> files;
    // Pink is the one colour here that keeps comboColorInfos acceptable, as the list needs an
    // entry for None, Pink, Yellow or Blue.
    files["block.json"] = json::parse(R"({
        "rainbowMaterial": "R", "blackMaterial": "K", "pinkMaterial": "P", "yellowMaterial": "Y",
        "blueMaterial": "B", "redMaterial": "Rd", "purpleMaterial": "Pu", "greenMaterial": "G",
        "comboTime": 3,
        "comboMessageTextsInfos": [{"count": 2, "text": "Nice"}],
        "comboColorInfos": [{"blockColor": "Pink", "comboColor": [1, 0, 0.5]}]})");
    files["tile.json"] =
        json::parse(R"({"lockedMaterial": "L", "unlockedMaterial": "U", "woodMaterial": "W"})");
    files["particle.json"] = json::parse(R"({"explodeParticleMaterials": {
        "deadMaterial": "D", "pinkMaterial": "P", "yellowMaterial": "Y", "blueMaterial": "B",
        "redMaterial": "R", "purpleMaterial": "Pu", "greenMaterial": "G"}})");
    // With the hammer opening at level 2, a hammer step on level 1 is too early and one on level 2
    // is in time; two cases below rest on this.
    files["booster.json"] = json::parse(R"({"hammerOpeningLevel": 2})");
    // Each mask is a single bit: 256 is 1 << 8, 512 is 1 << 9 and 1024 is 1 << 10.
    files["game.json"] = json::parse(R"({
        "incrementalButtonSprites": ["a", "b", "c", "d"],
        "groundLayerMask": 256, "blockLayerMask": 512, "tileLayerMask": 1024,
        "mainBlockGenerationAreaPosition": [-1, 0, -3], "secondBlockGenerationAreaPosition": [1, 0, -3]})");
    // Tutorial levels count from 1 through this list, so level 1 is levels/a.json and level 2 is
    // levels/b.json. Its length is also the upper bound for randomStartLevel and tutorialLevel.
    files["level_set.json"] = json::parse(R"({"levelConfigs": ["a", "b"], "randomStartLevel": 1})");
    json level = json::parse(R"({"targetScore": 20, "gridSize": [3, 3], "tiles": []})");
    // Tiles are added row by row, so the tile at [x, y] has index y * 3 + x. The cases rely on it:
    // tiles[1] is [1, 0], tiles[3] is [0, 1] and tiles[8] is [2, 2].
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            level["tiles"].push_back({{"position", {x, y}}});
    // Index 4 is 1 * 3 + 1, the centre cell, which keeps its position and gains a starting cube.
    // That makes [1, 1] a target the hammer accepts, while [0, 0] stays a free tile it refuses.
    level["tiles"][4] = {{"position", {1, 1}}, {"hasBlock", true}, {"blockColor", "Pink"}};
    // Both files get the same content, but as separate copies, so a case can break one level and
    // leave the other whole.
    files["levels/a.json"] = level;
    files["levels/b.json"] = level;
    // Since hasTargetTile and moveHand are set, the step must name at least one target; both
    // targets given are tiles of level 1.
    files["tutorial.json"] = json::parse(R"({"tutorialSteps": [
        {"tutorialLevel": 1, "type": "Placement", "hasTargetTile": true, "moveHand": true,
         "targetTilePositions": [[0, 0], [1, 0]]}]})");
    return files;
}

// Creates the parent folder first, which the names under levels/ need. Binary mode writes the
// bytes as they are, so the garbage bytes and the line and column numbers in the expected messages
// hold on any platform.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A case breaks the valid folder through change, through rawFiles, or both. Use change for JSON
// that parses but has a wrong value, and rawFiles for text that a json value could not hold, such
// as a truncated file.
struct BrokenCase {
    const char* name;
    std::function<void(std::map<std::string, json>&)> change;  // edits the parsed files
    std::map<std::string, std::string> rawFiles;               // written as given after the change
    std::string message;                                       // the whole what()
};

// The test body below runs once for each BrokenCase in the table.
class BrokenAssetTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenAssetTest, StopsWithItsMessage) {
    const BrokenCase& c = GetParam();
    testing_support::TempDir dir;
    // Starting from the valid folder leaves only the case's own edit to complain about, so the
    // message cannot come from something else.
    auto files = ValidFolder();
    // Cases that only use rawFiles pass nullptr; calling an empty std::function would throw.
    if (c.change) c.change(files);
    for (const auto& [name, value] : files)
        Write(dir / name, value.dump(2));
    // Done after the parsed files are written, so that a raw text replaces the valid version of
    // the same file.
    for (const auto& [name, text] : c.rawFiles) {
        // An empty text stands for a missing file and removes the one just written. A case
        // therefore cannot ask for a file of zero bytes this way.
        if (text.empty())
            fs::remove(dir / name);
        else
            Write(dir / name, text);
    }
    try {
        AssetLoader::Load(dir.Path());
        // Reached only when Load returns; a broken folder that loads quietly must fail the test
        // too.
        ADD_FAILURE() << "loaded without an error";
    } catch (const AssetError& e) {
        // The whole message is compared, not a part of it, so rewording an error in the loader
        // means changing the table as well. Any other exception type is not caught here and fails
        // the test through gtest.
        EXPECT_EQ(e.what(), c.message);
    }
}

// Checks the base that every case starts from. If this test fails, look here first, because the
// cases in the table then may be reporting the base instead of their own edit.
TEST(BrokenAssets, TheValidFolderLoads) {
    testing_support::TempDir dir;
    for (const auto& [name, value] : ValidFolder())
        Write(dir / name, value.dump());
    const auto bundle = AssetLoader::Load(dir.Path());
    EXPECT_EQ(bundle->levelSet.LevelConfigs().size(), 2u);
    EXPECT_EQ(bundle->tutorialConfig.TutorialSteps().size(), 1u);
}

// Shared by the case below the range, 0, and the one above it, 3. The upper bound of 2 is the
// number of names in levelConfigs.
const std::string kBadStart = "level_set.json: randomStartLevel: expected a whole number from 1 to 2";

// The lambda at the end turns each case's name into the last part of its test name. Gtest
// therefore needs the names to be unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenAssetTest,
    ::testing::Values(
        // The file itself.
        BrokenCase{"MissingFile", nullptr, {{"tile.json", ""}}, "tile.json: expected this file to exist"},
        BrokenCase{"MalformedJson",
                   nullptr,
                   {{"block.json", "{\n  \"comboTime\": 3,\n  \"pinkMaterial\" \"P\"\n}"}},
                   "block.json: line 3, column 20: expected valid JSON (syntax error while parsing object "
                   "separator - unexpected string literal; expected ':')"},
        BrokenCase{
            "TruncatedJson",
            nullptr,
            {{"levels/b.json", "{\"targetScore\": 20, \"gridSize\": [3,"}},
            "levels/b.json: line 1, column 36: expected valid JSON (syntax error while parsing value - "
            "unexpected end of input; expected '[', '{', or a literal)"},
        BrokenCase{
            "NotAnObject", nullptr, {{"game.json", "[1, 2]"}}, "game.json: expected an object { ... }"},
        BrokenCase{"OversizedFile",
                   nullptr,
                   {{"booster.json", std::string(AssetLoader::MaxFileBytes + 1, ' ')}},
                   "booster.json: expected a file of at most 1048576 bytes"},
        BrokenCase{"BinaryGarbage",
                   nullptr,
                   {{"particle.json", std::string("\xff\xfe\x00\x01", 4)}},
                   "particle.json: line 1, column 1: expected valid JSON (syntax error while parsing value - "
                   "invalid literal; last read: '\\xff')"},
        // The level set.
        BrokenCase{"EmptyLevelSet",
                   [](auto& f) { f["level_set.json"]["levelConfigs"] = json::array(); },
                   {},
                   "level_set.json: levelConfigs: expected at least one level name"},
        BrokenCase{"RandomStartBelowOne",
                   [](auto& f) { f["level_set.json"]["randomStartLevel"] = 0; },
                   {},
                   kBadStart},
        BrokenCase{"RandomStartPastTheLevels",
                   [](auto& f) { f["level_set.json"]["randomStartLevel"] = 3; },
                   {},
                   kBadStart},
        BrokenCase{"LevelFileMissing",
                   [](auto& f) { f["level_set.json"]["levelConfigs"][1] = "c"; },
                   {},
                   "level_set.json: levelConfigs[1]: expected levels/c.json to exist"},
        BrokenCase{
            "LevelNameLeavesTheFolder",
            [](auto& f) { f["level_set.json"]["levelConfigs"][1] = "../block"; },
            {},
            "level_set.json: levelConfigs[1]: expected a level name of letters, digits, '_' or '-' (the "
            "file levels/<name>.json)"},
        // Levels.
        BrokenCase{"TargetScoreZero",
                   [](auto& f) { f["levels/b.json"]["targetScore"] = 0; },
                   {},
                   "levels/b.json: targetScore: expected a whole number from 1 to 1000000"},
        BrokenCase{"TargetScoreAsText",
                   [](auto& f) { f["levels/b.json"]["targetScore"] = "20"; },
                   {},
                   "levels/b.json: targetScore: expected a whole number from 1 to 1000000"},
        BrokenCase{"TargetScoreTooLarge",
                   [](auto& f) { f["levels/b.json"]["targetScore"] = 1ll << 40; },
                   {},
                   "levels/b.json: targetScore: expected a whole number from 1 to 1000000"},
        BrokenCase{"GridWithNoColumns",
                   [](auto& f) {
                       // The nine tiles no longer fit such a grid either, yet the message names
                       // gridSize, so the size has to be judged before the tile positions.
                       f["levels/a.json"]["gridSize"] = {0, 3};
                   },
                   {},
                   "levels/a.json: gridSize: expected [columns, rows], each a whole number from 1 to 20"},
        BrokenCase{"TileOutsideTheGrid",
                   [](auto& f) {
                       // Moves the last tile from [2, 2] to [3, 2]. Columns run from 0 to 2, so x
                       // is one too far while y stays valid.
                       f["levels/a.json"]["tiles"][8]["position"] = {3, 2};
                   },
                   {},
                   "levels/a.json: tiles[8].position: expected [x, y] inside the 3×3 grid (x from 0 to 2, y "
                   "from 0 to 2)"},
        BrokenCase{"TwoTilesInOneCell",
                   [](auto& f) {
                       // Moves the tile from [0, 1] onto the cell of tiles[0]. The error is placed
                       // at the later tile and names the earlier one.
                       f["levels/a.json"]["tiles"][3]["position"] = {0, 0};
                   },
                   {},
                   "levels/a.json: tiles[3].position: expected a cell no other tile uses; tiles[0] is "
                   "already at [0, 0]"},
        BrokenCase{"UnknownField",
                   [](auto& f) { f["levels/a.json"]["targetScor"] = 5; },
                   {},
                   "levels/a.json: targetScor: unknown field; expected one of: note, targetScore, gridSize, "
                   "tiles, obstacles, levelDifficultyCurve, levelBlocks, useSelectedColors, selectedColors, "
                   "useSelectedTypes, selectedTypes"},
        BrokenCase{
            "UnknownBlockColour",
            [](auto& f) { f["levels/a.json"]["levelBlocks"] = json::parse(R"([{"blockColor": "Orange"}])"); },
            {},
            "levels/a.json: levelBlocks[0].blockColor: expected one of \"None\", \"Pink\", \"Yellow\", "
            "\"Blue\", \"Red\", \"Purple\", \"Green\", \"Black\""},
        BrokenCase{
            "ScoreLockAtTheTarget",
            [](auto& f) {
                // Replaces the whole tile; nlohmann reads a brace list of pairs that each start
                // with a string as an object. The value 20 equals the level's targetScore, and 19
                // is the highest a score lock may have.
                f["levels/a.json"]["tiles"][0] = {
                    {"position", {0, 0}}, {"isTarget", true}, {"targetType", "Score"}, {"targetValue", 20}};
            },
            {},
            "levels/a.json: tiles[0].targetValue: expected a whole number from 1 to 19: a score lock opens "
            "before the level's targetScore of 20"},
        BrokenCase{"CurveKeysOutOfOrder",
                   [](auto& f) {
                       // Both keys have the time 0.5. Times must rise strictly, so an equal one is
                       // refused, and the error is placed at the second key, index 1.
                       f["levels/a.json"]["levelDifficultyCurve"] = {{0.5, 0.2}, {0.5, 0.9}};
                   },
                   {},
                   "levels/a.json: levelDifficultyCurve[1]: expected a time after the previous key's 0.5"},
        // Block, game and tutorial configurations.
        BrokenCase{
            "NoDrawableComboColour",
            [](auto& f) {
                // Red is a known block colour and the entry is well formed, so only the rule about
                // None, Pink, Yellow and Blue is broken.
                f["block.json"]["comboColorInfos"] =
                    json::parse(R"([{"blockColor": "Red", "comboColor": [1, 0, 0]}])");
            },
            {},
            "block.json: comboColorInfos: expected a list with an entry for at least one of None, Pink, "
            "Yellow, Blue"},
        BrokenCase{"NoComboMessages",
                   [](auto& f) { f["block.json"]["comboMessageTextsInfos"] = json::array(); },
                   {},
                   "block.json: comboMessageTextsInfos: expected at least one combo message"},
        BrokenCase{
            "ColourChannelAboveOne",
            [](auto& f) {
                // Only the second channel, 2, is out of range; three channels without an alpha are
                // allowed.
                f["block.json"]["comboColorInfos"][0]["comboColor"] = {1, 2, 0};
            },
            {},
            "block.json: comboColorInfos[0].comboColor: expected a colour [r, g, b] or [r, g, b, a], each "
            "from 0 to 1"},
        BrokenCase{"EmptyLayerMask",
                   [](auto& f) { f["game.json"]["tileLayerMask"] = 0; },
                   {},
                   "game.json: tileLayerMask: expected a layer mask with at least one layer bit set"},
        BrokenCase{
            "UnknownTutorialType",
            [](auto& f) { f["tutorial.json"]["tutorialSteps"][0]["type"] = "Swipe"; },
            {},
            "tutorial.json: tutorialSteps[0].type: expected one of \"Placement\", \"Merge\", \"Merge2\", "
            "\"ColorSum\", \"HammerBooster\", \"BrushBooster\""},
        BrokenCase{"FlagAsNumber",
                   [](auto& f) { f["tutorial.json"]["tutorialSteps"][0]["moveHand"] = 1; },
                   {},
                   "tutorial.json: tutorialSteps[0].moveHand: expected true or false"},
        BrokenCase{
            "HandStepWithoutTargets",
            [](auto& f) { f["tutorial.json"]["tutorialSteps"][0].erase("targetTilePositions"); },
            {},
            "tutorial.json: tutorialSteps[0].targetTilePositions: expected at least one [x, y] target, "
            "since hasTargetTile or moveHand is set"},
        BrokenCase{
            "TargetOnAHole",
            [](auto& f) {
                // Index 1 is the tile at [1, 0]. Only levels/a.json loses it, which is the level
                // the step plays on.
                f["levels/a.json"]["tiles"].erase(1);
                // The valid folder already has this target; setting it again ties the case to the
                // hole made above, even if the base step changes.
                f["tutorial.json"]["tutorialSteps"][0]["targetTilePositions"][1] = {1, 0};
            },
            {},
            "tutorial.json: tutorialSteps[0].targetTilePositions[1]: expected [x, y] of a tile of level 1; "
            "levels/a.json has no tile at [1, 0]"},
        BrokenCase{"StepPastTheLastLevel",
                   [](auto& f) { f["tutorial.json"]["tutorialSteps"][0]["tutorialLevel"] = 3; },
                   {},
                   "tutorial.json: tutorialSteps[0].tutorialLevel: expected a whole number from 1 to 2"},
        BrokenCase{
            "MergeDropOutsideColumnTwo",
            [](auto& f) {
                // A reference into the map's json, so the two assignments below edit the file
                // itself; a plain auto would change a copy.
                auto& step = f["tutorial.json"]["tutorialSteps"][0];
                step["type"] = "Merge";
                // The first two drops may lie outside column 2, but the third, index 2, has x = 1.
                // Level 1 does have a tile at [1, 1], so nothing but the column is wrong.
                step["targetTilePositions"] = {{0, 0}, {1, 0}, {1, 1}};
            },
            {},
            "tutorial.json: tutorialSteps[0].targetTilePositions[2]: expected [2, y]: a merge step takes "
            "its third and later drops in column 2"},
        BrokenCase{"HammerStepBeforeTheButtonOpens",
                   [](auto& f) {
                       // The target [1, 1] holds the starting cube and would suit the hammer,
                       // which leaves only the level wrong: 1 is below the hammerOpeningLevel of
                       // 2.
                       f["tutorial.json"]["tutorialSteps"][0] = json::parse(
                           R"({"tutorialLevel": 1, "type": "HammerBooster", "showHammerBoosterButton": true,
                               "targetTilePositions": [[1, 1]]})");
                   },
                   {},
                   "tutorial.json: tutorialSteps[0].tutorialLevel: expected a level of at least 2, where the "
                   "hammer button opens"},
        BrokenCase{
            "HammerAimedAtAFreeTile",
            [](auto& f) {
                // The counterpart of the case above: level 2 is late enough for the button, but
                // [0, 0] has neither wood nor a cube. The message names levels/b.json because it
                // is the second level in the set.
                f["tutorial.json"]["tutorialSteps"][0] = json::parse(
                    R"({"tutorialLevel": 2, "type": "HammerBooster", "showHammerBoosterButton": true,
                               "targetTilePositions": [[0, 0]]})");
            },
            {},
            "tutorial.json: tutorialSteps[0].targetTilePositions[0]: expected a wooden tile or one with a "
            "starting cube; the hammer refuses the free tile at [0, 0] of levels/b.json"},
        BrokenCase{
            "PanelWithoutHeader",
            [](auto& f) { f["tutorial.json"]["tutorialSteps"][0]["showTutorialPanel"] = true; },
            {},
            "tutorial.json: tutorialSteps[0].tutorialPanelHeaderText: expected this field; it is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
