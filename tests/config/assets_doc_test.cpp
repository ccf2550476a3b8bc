// docs/assets.md stays true: its example level loads, and every field the shipped files use is described.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/TempDir.hpp"
#include "config/AssetLoader.hpp"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string and no error, so callers have to notice the
// empty result themselves.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string& Doc() {
    // Read once on first use and kept, since the second test searches the text once per key.
    static const std::string text = ReadText(fs::path(HB_DOCS_DIR) / "assets.md");
    return text;
}

// The JSON between the example markers, without its code fence.
std::string ExampleLevel() {
    const std::string begin = "<!-- example-level:begin -->", end = "<!-- example-level:end -->";
    const auto from = Doc().find(begin), to = Doc().find(end);
    // Missing or swapped markers give an empty string, which the test reports with its own
    // message.
    if (from == std::string::npos || to == std::string::npos || to < from) return "";
    std::string block = Doc().substr(from + begin.size(), to - from - begin.size());
    // With a single fence both searches land on the same spot, so close <= open also catches a
    // block that is never closed.
    const auto open = block.find("```json"), close = block.rfind("```");
    if (open == std::string::npos || close <= open) return "";
    // 7 is the length of the opening fence: three backticks and the four letters of json.
    return block.substr(open + 7, close - open - 7);
}

TEST(AssetsDoc, ExampleLevelLoads) {
    const std::string example = ExampleLevel();
    ASSERT_FALSE(example.empty()) << "no ```json block between the example-level markers";
    testing_support::TempDir dir;
    std::ofstream(dir / "example.json") << example;
    const ScriptableLevelConfig level = AssetLoader::LoadLevel(dir / "example.json");

    // What the prose around the example promises.
    EXPECT_EQ(level.GridSize(), Int2(5, 4));
    // A 5×4 grid has 20 cells, so 18 tiles leave two holes.
    EXPECT_EQ(level.Tiles().size(), 18u);
    EXPECT_EQ(level.LevelBlocks().size(), 2u);
    int wooden = 0, locks = 0, cubes = 0, rainbows = 0;
    for (const Tile& t : level.Tiles()) {
        // Each condition adds 0 or 1, so the sums count matching tiles; a lock counts only if it
        // is a score target of exactly 20.
        wooden += t.IsWooden;
        locks += t.IsTarget && t.TargetType == TargetType::Score && t.TargetValue == 20;
        cubes += t.HasBlock && t.BlockColor == Int3(1, 1, 0);
        rainbows += t.IsRainbow;
    }
    EXPECT_EQ(wooden, 1);
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(cubes, 1);
    EXPECT_EQ(rainbows, 1);
    EXPECT_TRUE(level.UseSelectedBlockTypes());
    EXPECT_EQ(level.SelectedTypes(), BlockType(int(BlockType::Single) | int(BlockType::Double)));
}

// Gathers object keys at any depth, through arrays too. The set keeps a name once, however many
// files use it.
void CollectKeys(const nlohmann::json& value, std::set<std::string>& keys) {
    if (value.is_object())
        for (const auto& [key, child] : value.items()) {
            keys.insert(key);
            CollectKeys(child, keys);
        }
    else if (value.is_array())
        for (const auto& child : value)
            CollectKeys(child, keys);
}

TEST(AssetsDoc, DescribesEveryFieldTheShippedFilesUse) {
    std::set<std::string> keys;
    const fs::path assets = HB_ASSETS_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(assets))
        if (entry.path().extension() == ".json")
            CollectKeys(nlohmann::json::parse(ReadText(entry.path())), keys);
    // Without this check a folder with no JSON files would pass, as the loop below would have
    // nothing to test.
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys)
        EXPECT_NE(Doc().find("`" + key + "`"), std::string::npos)
            << "docs/assets.md does not describe " << key;
}

}  // namespace
