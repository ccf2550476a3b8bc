// The assets the game ships with: they load, and they make a sound level set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "config/AssetLoader.hpp"
#include "config/Registry.hpp"
#include "engine/MemoryPreferenceStore.hpp"

namespace {

namespace fs = std::filesystem;

// The macro has to be defined as a path string when this is compiled; the paths of icons and
// sounds below are built from it.
const fs::path kAssets = HB_ASSETS_DIR;

// Loads the shipped assets once for all tests of the suite. Sharing them is possible because the
// tests get only const access and so cannot affect one another.
class ShippedAssets : public ::testing::Test {
  protected:
    // Ownership passes from the smart pointer to the raw static member, so the matching delete has
    // to stay in TearDownTestSuite.
    static void SetUpTestSuite() { _bundle = AssetLoader::Load(kAssets).release(); }
    static void TearDownTestSuite() {
        delete _bundle;
        _bundle = nullptr;
    }
    static const ConfigBundle& Bundle() { return *_bundle; }
    static const std::vector<ScriptableLevelConfig>& Levels() { return _bundle->levelSet.LevelConfigs(); }
    // Takes a level number from 1 to the number of levels; level 1 is index 0. The range is not
    // checked here.
    static const ScriptableLevelConfig& Level(int number) { return Levels()[std::size_t(number - 1)]; }

  private:
    static inline ConfigBundle* _bundle = nullptr;
};

// The predicate is a plain function pointer, so only lambdas without captures can be passed.
int CountTiles(const ILevelConfig& level, bool (*has)(const Tile&)) {
    return int(std::count_if(level.Tiles().begin(), level.Tiles().end(), has));
}

// The colour family a cube shows, as a bit per positive unit count: 7 is a dead black cube.
int Family(Int3 c) {
    // Amounts are ignored: {2, 0, 1} gives 1 + 4 = 5, the same as {1, 0, 1}. Two cubes match when
    // these numbers are equal.
    return (c.x > 0 ? 1 : 0) | (c.y > 0 ? 2 : 0) | (c.z > 0 ? 4 : 0);
}

// Gives the units one block of a colour adds to a cube. A mix counts as both of its primaries, so
// red is {1, 1, 0}; any colour not listed gets one unit of each and alone makes the dead family 7.
Int3 Units(BlockColor color) {
    const int bits = int(color);
    switch (bits) {
        case int(BlockColor::Pink):
            return {1, 0, 0};
        case int(BlockColor::Yellow):
            return {0, 1, 0};
        case int(BlockColor::Blue):
            return {0, 0, 1};
        case int(BlockColor::Red):
            return {1, 1, 0};
        case int(BlockColor::Purple):
            return {1, 0, 1};
        case int(BlockColor::Green):
            return {0, 1, 1};
        default:
            return {1, 1, 1};
    }
}

TEST_F(ShippedAssets, ThirtyLevelsOrMoreWithAReplayCycleOfTheLaterOnes) {
    ASSERT_GE(Levels().size(), 30u);
    const int start = Bundle().levelSet.RandomStartLevel();
    // Replays skip the teaching levels but keep a good share of the set.
    EXPECT_GT(start, 10);
    EXPECT_LE(start, int(Levels().size()) - 10);

    // Past the last level the first replay is one of the later levels, and the stored cycle holds them all.
    engine::MemoryPreferenceStore store;
    // The store is empty, so the lookup below has to draw a new cycle and save it here, where the
    // test can read it.
    Registry::Use(&store);
    const int count = int(Levels().size());
    // Indices end at count - 1, so count is the first one past the authored levels.
    const ILevelConfig* replay = Bundle().levelSet.GetLevelConfig(count);
    // Compares addresses because the lookup returns a pointer to an element of the set, not a
    // copy; this turns it back into an index.
    const auto first = std::find_if(Levels().begin(), Levels().end(),
                                    [replay](const ScriptableLevelConfig& l) { return &l == replay; });
    EXPECT_GE(first - Levels().begin(), start - 1);
    const std::string cycle = store.GetString("RandomLevelsKey", "");
    // There is one more entry than there are commas. With 30 levels and a start of 11, the cycle
    // would hold 30 - 11 + 1 = 20 entries.
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), ',') + 1, count - start + 1) << cycle;
    // The comma in front makes the whole last entry match, so 29 cannot be mistaken for the end of
    // 129.
    EXPECT_TRUE(cycle.ends_with("," + std::to_string(count - 1))) << cycle;
    Registry::Use(nullptr);
}

TEST_F(ShippedAssets, TutorialsTeachInOrderAndBoostersOpenWhereTheyAreTaught) {
    const std::map<int, TutorialType> expected{
        {1, TutorialType::Placement}, {2, TutorialType::Merge},         {3, TutorialType::Merge2},
        {4, TutorialType::ColorSum},  {5, TutorialType::HammerBooster}, {10, TutorialType::BrushBooster}};
    std::map<int, TutorialType> steps;
    for (const TutorialStep& step : Bundle().tutorialConfig.TutorialSteps()) {
        // Inserting fails when the level already has a step. A second step would not be reached,
        // as the active step is the first one found for the level.
        EXPECT_TRUE(steps.emplace(step.TutorialLevel, step.Type).second)
            << "two steps on " << step.TutorialLevel;
        EXPECT_TRUE(step.ShowTutorialPanel) << "level " << step.TutorialLevel;
        EXPECT_FALSE(step.TutorialPanelHeaderText.empty());
        EXPECT_FALSE(step.TutorialPanelDescriptionText.empty());
        EXPECT_TRUE(step.ShowScorePanel) << "level " << step.TutorialLevel;
    }
    // Comparing the whole maps finds missing and extra lessons as well as wrong types.
    EXPECT_EQ(steps, expected);

    const auto& boosters = Bundle().boosterConfig;
    // The opening levels 5 and 10 match the levels of the two booster lessons in the table above,
    // so moving a lesson means moving its booster as well.
    EXPECT_EQ(boosters.GetOpeningLevel(BoosterType::Hammer), 5);
    EXPECT_EQ(boosters.GetPrice(BoosterType::Hammer), 200);
    EXPECT_EQ(boosters.GetOpeningLevel(BoosterType::ColorfulPaint), 10);
    EXPECT_EQ(boosters.GetPrice(BoosterType::ColorfulPaint), 350);
}

// Following the hand with the level's scripted blocks must end in a burst, or the lesson teaches nothing.
TEST_F(ShippedAssets, PlacementTutorialsEndInARunOfThree) {
    for (const TutorialStep& step : Bundle().tutorialConfig.TutorialSteps()) {
        // Without a target tile the step has no drops to play through.
        if (!step.HasTargetTile) continue;
        SCOPED_TRACE("level " + std::to_string(step.TutorialLevel));
        const ILevelConfig& level = Level(step.TutorialLevel);
        // Drop i uses scripted block i. The assertion leaves the test here, before the loop could
        // read past the end of the blocks.
        ASSERT_GE(level.LevelBlocks().size(), step.TargetTilePositions.size())
            << "every tutorial drop uses a scripted block";
        EXPECT_TRUE(step.MoveHand);

        // A map needs an ordering for its keys, so cells are sorted by x and then by y. The order
        // itself does not matter to the result.
        std::map<Int2, Int3, bool (*)(const Int2&, const Int2&)> cubes(
            [](const Int2& a, const Int2& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
        for (const Tile& tile : level.Tiles())
            if (tile.HasBlock) cubes[tile.Position] = tile.BlockColor;
        Int2 last{};
        for (std::size_t i = 0; i < step.TargetTilePositions.size(); ++i) {
            const BlockSettings& block = level.LevelBlocks()[i];
            Int2 cell = step.TargetTilePositions[i];
            // In a Merge lesson, the third and later drops are counted in column 2 whatever column
            // the step names; the row stays as given.
            if (step.Type == TutorialType::Merge && i >= 2) cell.x = 2;
            std::vector<Int2> cells{cell};
            // A double block fills a second cell, the next one in y when vertical and the next one
            // in x otherwise. Both cells receive the block's colour.
            if (block.BlockType == BlockType::Double)
                cells.push_back(
                    cell + (block.DoubleBlockType == DoubleBlockType::Vertical ? Int2{0, 1} : Int2{1, 0}));
            for (const Int2& c : cells) {
                // An empty cell gets a new cube with zero units, so a drop there shows its own
                // colour, while a drop on a cube adds to it: pink {1, 0, 0} on yellow {0, 1, 0}
                // gives {1, 1, 0}, which is red.
                Int3& units = cubes[c];
                units = units + Units(block.BlockColor);
                EXPECT_NE(Family(units), 7) << "a tutorial drop makes a dead cube";
            }
            last = cell;
        }
        // Counts the cubes of the same family in a line through the last drop, walking both ways
        // until a gap or another family. The presence of a cube is tested before its units are
        // read, because reading a missing cell through the map would create one.
        auto run = [&](Int2 step2) {
            const int family = Family(cubes[last]);
            int count = 1;
            for (int sign : {-1, 1})
                for (Int2 c = last + step2 * sign; cubes.count(c) && Family(cubes[c]) == family;
                     c = c + step2 * sign)
                    ++count;
            return count;
        };
        // One direction is enough: three in a row pass even if the column holds only the dropped
        // cube.
        EXPECT_GE(std::max(run({1, 0}), run({0, 1})), 3);
    }
}

TEST_F(ShippedAssets, BoardsGrowAndBringWoodLocksHolesAndScriptedStarts) {
    auto area = [](const ILevelConfig& l) { return l.GridSize().x * l.GridSize().y; };
    EXPECT_LE(area(Level(1)), 9);
    EXPECT_LE(area(Level(4)), 16);
    // The first three hold the level number where a feature first appears, and 0 means it was not
    // found. As the lower bounds below are above 0, a feature that is missing altogether fails
    // too.
    int firstWood = 0, firstScoreLock = 0, firstCoinLock = 0, holed = 0, widest = 0;
    for (int n = 1; n <= int(Levels().size()); ++n) {
        const ILevelConfig& level = Level(n);
        // Keeps the earliest level: once a number is set, later finds leave it alone.
        auto first = [n](int& at, bool found) {
            if (found && at == 0) at = n;
        };
        first(firstWood, CountTiles(level, [](const Tile& t) { return t.IsWooden; }) > 0);
        first(firstScoreLock, CountTiles(level, [](const Tile& t) {
                                  return t.IsTarget && t.TargetType == TargetType::Score;
                              }) > 0);
        first(firstCoinLock, CountTiles(level, [](const Tile& t) {
                                 return t.IsTarget && t.TargetType == TargetType::Money;
                             }) > 0);
        // A grid of 5 by 5 with 23 tiles has two holes; each such level counts once, however many
        // cells it lacks.
        if (int(level.Tiles().size()) < area(level)) ++holed;
        // Measured by the shorter side, so a board of 7 by 3 counts as 3. The check below
        // therefore needs a level of at least 7 both ways.
        widest = std::max(widest, std::min(level.GridSize().x, level.GridSize().y));
        // A level needs room to play: most of its tiles start free.
        const int free = CountTiles(
            level, [](const Tile& t) { return !t.IsWooden && !t.IsTarget && !t.HasBlock && !t.IsRainbow; });
        // Doubling the free tiles avoids rounding: of 25 tiles, 13 free ones pass (26) and 12 do
        // not (24).
        EXPECT_GE(free * 2, int(level.Tiles().size())) << "level " << n;
        // A curve with a single key is constant and could not rise during a level.
        EXPECT_GT(level.LevelDifficultyCurve().Keys().size(), 1u) << "level " << n;
    }
    EXPECT_GE(firstWood, 5);
    EXPECT_LE(firstWood, 7);
    EXPECT_GE(firstScoreLock, 7);
    EXPECT_LE(firstScoreLock, 9);
    EXPECT_GE(firstCoinLock, 11);
    EXPECT_LE(firstCoinLock, 13);
    EXPECT_GE(holed, 5);
    EXPECT_GE(widest, 7);
    // Early levels narrow the colours and shapes; later ones use them all.
    EXPECT_TRUE(Level(1).UseSelectedColors());
    EXPECT_TRUE(Level(1).UseSelectedBlockTypes());
    EXPECT_FALSE(Levels().back().UseSelectedColors());
    EXPECT_FALSE(Levels().back().UseSelectedBlockTypes());
}

// Each level is compared with the one five before it, which leaves room for dips in between: level
// 6 has to reach level 1's target but may lie below level 5's.
TEST_F(ShippedAssets, TargetsAndDifficultyRiseFromLevelToLevel) {
    // Tutorials with boosters may dip; over any five levels the target does not fall.
    for (std::size_t i = 5; i < Levels().size(); ++i)
        EXPECT_GE(Levels()[i].TargetScore(), Levels()[i - 5].TargetScore()) << "level " << i + 1;
    for (int n = 1; n <= int(Levels().size()); ++n) {
        const auto& curve = Level(n).LevelDifficultyCurve();
        // Harder shapes and colours as the player nears the target.
        EXPECT_LT(curve.Evaluate(0.0f), curve.Evaluate(1.0f)) << "level " << n;
    }
    // Compares the ends of the two curves, so the last level has to finish harder than the first
    // one does.
    EXPECT_LT(Level(1).LevelDifficultyCurve().Evaluate(1.0f),
              Levels().back().LevelDifficultyCurve().Evaluate(1.0f));
}

TEST_F(ShippedAssets, EveryNamedMaterialAndSpriteResolves) {
    const auto& b = Bundle().blockConfig;
    const auto& p = Bundle().particleConfig.ExplodeParticleMaterials();
    const auto& t = Bundle().tileConfig;
    // The set built from this list drops repeats, so a smaller size means that two roles share a
    // name. Two names left empty would count as shared too.
    const std::vector<std::string> materials{
        b.RainbowMaterial(), b.BlackMaterial(),  b.PinkMaterial(),  b.YellowMaterial(), b.BlueMaterial(),
        b.RedMaterial(),     b.PurpleMaterial(), b.GreenMaterial(), t.LockedMaterial(), t.UnlockedMaterial(),
        t.WoodMaterial(),    p.DeadMaterial,     p.PinkMaterial,    p.YellowMaterial,   p.BlueMaterial,
        p.RedMaterial,       p.PurpleMaterial,   p.GreenMaterial};
    // Views tell looks apart by material, so no two roles share one.
    EXPECT_EQ(std::set<std::string>(materials.begin(), materials.end()).size(), materials.size());

    // A copy, so the tutorial images can be appended without touching the shared bundle.
    std::vector<std::string> sprites = Bundle().gameConfig.IncrementalButtonSprites();
    for (const TutorialStep& step : Bundle().tutorialConfig.TutorialSteps())
        if (step.ShowTutorialPanel) sprites.push_back(step.TutorialPanelImage);
    for (const std::string& sprite : sprites)
        EXPECT_TRUE(fs::is_regular_file(kAssets / "icons" / (sprite + ".svg"))) << sprite;

    // Every colour a combo can draw has its own entry.
    for (BlockColor c : {BlockColor::Pink, BlockColor::Yellow, BlockColor::Blue, BlockColor::Red,
                         BlockColor::Purple, BlockColor::Green})
        EXPECT_TRUE(std::any_of(b.ComboColorInfos().begin(), b.ComboColorInfos().end(),
                                [c](const ComboColorInfo& i) { return i.BlockColor == c; }));
    // The shortest combo with a message is two bursts, so the table must have an entry for 2 and
    // none for 1.
    ASSERT_NE(b.GetComboMessageTextInfo(2), nullptr);
    EXPECT_EQ(b.GetComboMessageTextInfo(1), nullptr) << "a single burst is no combo";
}

TEST_F(ShippedAssets, TheBoardFitsTheScreenAtEverySize) {
    const auto& g = Bundle().gameConfig;
    // The camera sees about 7.1 world units across a 1080 × 1920 portrait screen.
    constexpr float VisibleWidth = 7.1f;
    for (int n = 1; n <= int(Levels().size()); ++n) {
        const Int2 grid = Level(n).GridSize();
        const float spacing = g.TileSpacing();
        // The largest tile that fits is the space between the limits, less the gaps, divided by
        // the number of tiles, taking the tighter direction. A width of 5.6 with five tiles and
        // gaps of 0.1 gives (5.6 - 0.4) / 5 = 1.04.
        const float fit =
            std::min((g.TopRightLimit().x - g.BottomLeftLimit().x - spacing * float(grid.x - 1)) / grid.x,
                     (g.TopRightLimit().y - g.BottomLeftLimit().y - spacing * float(grid.y - 1)) / grid.y);
        const float scale = std::clamp(fit, g.MinimumTileScale(), g.MaximumTileScale());
        // The width is worked out again from the bounded scale, because raising a tile to the
        // minimum can make the board wider than the fit allowed.
        EXPECT_LE(scale * float(grid.x) + spacing * float(grid.x - 1), VisibleWidth) << "level " << n;
        // Below the smallest tile the board would spill over the limits into the HUD and the slots.
        EXPECT_GE(fit, g.MinimumTileScale()) << "level " << n;
    }
}

// The background track loops as it is: a plain 16-bit WAV, small enough for the browser's download.
TEST(ShippedMusic, IsASmallSixteenBitLoop) {
    const fs::path file = kAssets / "sounds" / "BackgroundMusic.wav";
    // The checks below read the file, so the test stops here when it is absent and says how to
    // create it.
    ASSERT_TRUE(fs::is_regular_file(file)) << file << ": run tools/make_sounds.py";
    EXPECT_LT(fs::file_size(file), 1'000'000u);
    std::ifstream in(file, std::ios::binary);
    // A plain PCM WAV file has a header of 44 bytes, which puts the fields read below at fixed
    // positions.
    char header[44] = {};
    in.read(header, sizeof header);
    // A shorter file would leave zeros in the rest of the buffer, and the fields would be compared
    // with bytes never read.
    ASSERT_EQ(in.gcount(), 44);
    const auto u16 = [&](int at) {
        // WAV numbers are stored with the low byte first. The bytes are made unsigned before they
        // are joined, since a negative char would spread its sign over the upper bits; 16 followed
        // by 0 gives 16.
        return unsigned((unsigned char)header[at] | (unsigned char)header[at + 1] << 8);
    };
    EXPECT_EQ(std::string(header, 4), "RIFF");
    EXPECT_EQ(std::string(header + 8, 4), "WAVE");
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), 1u) << "mono";
    EXPECT_EQ(u16(34), 16u) << "bits per sample";
}

}  // namespace
