/*
 * Checks what the config objects answer when they are asked for levels, combo messages and
 * colours, scores, defaults, particle materials, tutorial steps and editor tile previews. Tests
 * that may reach saved data use a fixture that points the static Registry at an in-memory store
 * before each test and detaches it afterwards; the plain tests fill a config through its setters
 * and query it directly. Random draws are seeded first where the spread of results is checked, and
 * the preview rules run as a parameterised table.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "config/BlockConfig.hpp"
#include "config/BoosterConfig.hpp"
#include "config/GameConfig.hpp"
#include "config/LevelEditorTile.hpp"
#include "config/LevelSetConfig.hpp"
#include "config/ParticleConfig.hpp"
#include "config/Registry.hpp"
#include "config/TileConfig.hpp"
#include "config/TutorialConfig.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/Random.hpp"

namespace {

// Registry is static and keeps using the store it was given, so the store is attached before a
// test and detached while this member still exists. Without the detach, the next test would start
// with a pointer to a destroyed object.
class ConfigLookupTest : public ::testing::Test {
  protected:
    void SetUp() override { Registry::Use(&store); }
    void TearDown() override { Registry::Use(nullptr); }

    // Levels told apart by their target score: level index i has target i + 1.
    static ScriptableLevelSetConfig LevelSet(int count, int randomStartLevel = 1) {
        std::vector<ScriptableLevelConfig> levels(count);
        for (int i = 0; i < count; ++i)
            levels[i].TargetScore(i + 1);
        ScriptableLevelSetConfig set;
        set.LevelConfigs(std::move(levels));
        // The start is a level number counted from 1, while lookups use indices counted from 0: a
        // start of 2 makes index 1 the lowest one a new cycle can hold.
        set.RandomStartLevel(randomStartLevel);
        return set;
    }

    engine::MemoryPreferenceStore store;
};

// A set this short wraps round by remainder, so index 7 lands on index 1, whose target is 2. The
// absent key shows that neither lookup drew and stored a random cycle.
TEST_F(ConfigLookupTest, ShortLevelSetRepeatsFromItsStartWithoutTheRegistry) {
    const auto set = LevelSet(3);
    EXPECT_EQ(set.GetLevelConfig(2)->TargetScore(), 3);
    EXPECT_EQ(set.GetLevelConfig(7)->TargetScore(), 2);  // 7 mod 3
    EXPECT_FALSE(store.HasKey(Registry::RandomLevelsKey));
}

TEST_F(ConfigLookupTest, PastTheLastLevelTheRandomCycleChooses) {
    const auto set = LevelSet(6, 2);
    // A queue stored beforehand makes the choice predictable: its head 3 is an index, so the level
    // with target 4 comes back. Index 40 gives the same level as index 6, because a lookup reads
    // the head without removing it.
    store.SetString(Registry::RandomLevelsKey, "3,1,5");
    EXPECT_EQ(set.GetLevelConfig(5)->TargetScore(), 6);  // still authored
    EXPECT_EQ(set.GetLevelConfig(6)->TargetScore(), 4);
    EXPECT_EQ(set.GetLevelConfig(40)->TargetScore(), 4);
}

// A negative index is raised to 0, but an empty set has no level to fall back on and gives a null
// pointer, which callers have to check for.
TEST_F(ConfigLookupTest, NegativeLevelIndexGivesTheFirstLevelAndAnEmptySetGivesNone) {
    // The pointer leads into the temporary set, which lives until the end of the full expression,
    // so the score can still be read here. Keeping the pointer for a later line would leave it
    // dangling.
    EXPECT_EQ(LevelSet(6).GetLevelConfig(-4)->TargetScore(), 1);
    EXPECT_EQ(LevelSet(0).GetLevelConfig(0), nullptr);
}

// Each text repeats its count, so a returned text tells which entry was picked.
ScriptableBlockConfig BlockConfigWithMessages(std::vector<int> counts) {
    std::vector<ComboMessageTextsInfo> messages;
    for (int c : counts)
        messages.push_back({c, "x" + std::to_string(c)});
    ScriptableBlockConfig config;
    config.ComboMessageTextsInfos(messages);
    return config;
}

// The limit is the number of entries, not the largest count listed. With four entries, 6 is past
// the limit and gets the last message, although 8 is listed and 6 is not; 3 is within the limit,
// has no exact entry and gets null.
TEST(ComboMessages, PastTheTableLengthTheLastMessageElseAnExactCount) {
    const auto config = BlockConfigWithMessages({2, 4, 5, 8});
    ASSERT_NE(config.GetComboMessageTextInfo(6), nullptr);
    EXPECT_EQ(config.GetComboMessageTextInfo(6)->Text, "x8");
    EXPECT_EQ(config.GetComboMessageTextInfo(3), nullptr);
    ASSERT_NE(config.GetComboMessageTextInfo(4), nullptr);
    EXPECT_EQ(config.GetComboMessageTextInfo(4)->Text, "x4");
    EXPECT_EQ(config.GetComboMessageTextInfo(1), nullptr);
    // Here 3 is past the length of 0, yet there is no last entry to return, so the answer must be
    // null.
    EXPECT_EQ(BlockConfigWithMessages({}).GetComboMessageTextInfo(3), nullptr);
}

// The first three colours have one full channel each and the others use half strengths, so the
// channels alone show whether a draw came from the first three.
ScriptableBlockConfig SixColourTable() {
    ScriptableBlockConfig config;
    config.ComboColorInfos({{BlockColor::Pink, {1, 0, 0, 1}},
                            {BlockColor::Yellow, {0, 1, 0, 1}},
                            {BlockColor::Blue, {0, 0, 1, 1}},
                            {BlockColor::Red, {0.5f, 0, 0, 1}},
                            {BlockColor::Purple, {0.5f, 0, 0.5f, 1}},
                            {BlockColor::Green, {0, 0.5f, 0, 1}}});
    return config;
}

TEST(ComboColors, ListedColourIsLookedUpAndAnUnlistedOneDrawsAPrimary) {
    const auto config = SixColourTable();
    EXPECT_EQ(config.GetComboColor(BlockColor::Purple), (Color{0.5f, 0, 0.5f, 1}));
    // The fixed seed gives the same draws at each run, so the check of the collected set below
    // cannot fail now and then by chance.
    engine::Random::InitState(3);
    std::set<std::tuple<float, float, float>> seen;
    for (int i = 0; i < 300; ++i) {
        const Color c = config.GetComboColor(BlockColor::Black);
        seen.insert({c.r, c.g, c.b});
        const Color r = config.GetRandomComboColor();
        seen.insert({r.r, r.g, r.b});
    }
    // Equality checks both sides: all three primaries turn up within the 600 draws, and no mixed
    // colour ever does, though the table lists three of them.
    EXPECT_EQ(seen, (std::set<std::tuple<float, float, float>>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
}

// With no primary to draw, the listed red is returned even for black; with no entries at all, the
// answer is opaque white.
TEST(ComboColors, TableWithoutADrawableColourStillAnswers) {
    ScriptableBlockConfig config;
    config.ComboColorInfos({{BlockColor::Red, {0.5f, 0, 0, 1}}});
    EXPECT_EQ(config.GetComboColor(BlockColor::Black), (Color{0.5f, 0, 0, 1}));
    EXPECT_EQ(ScriptableBlockConfig().GetRandomComboColor(), (Color{1, 1, 1, 1}));
}

// Only which channels are positive matters: one gives a primary's score, two give a mix's score,
// and none or all three give 0. So {3, 0, 0} scores 2 like {1, 0, 0}, while {2, 0, 1} is purple
// and keeps its default of 3.
TEST(ColorScores, ByColourFamilyWhateverTheAmounts) {
    ScriptableBlockConfig config;
    config.PinkScore(2);
    config.GreenScore(7);
    EXPECT_EQ(config.GetColorScore({1, 0, 0}), 2);
    EXPECT_EQ(config.GetColorScore({3, 0, 0}), 2);
    EXPECT_EQ(config.GetColorScore({0, 1, 0}), 1);
    EXPECT_EQ(config.GetColorScore({0, 0, 2}), 1);
    EXPECT_EQ(config.GetColorScore({1, 1, 0}), 3);
    EXPECT_EQ(config.GetColorScore({2, 0, 1}), 3);
    EXPECT_EQ(config.GetColorScore({0, 1, 1}), 7);
    EXPECT_EQ(config.GetColorScore({1, 1, 1}), 0);
    EXPECT_EQ(config.GetColorScore({0, 0, 0}), 0);
    EXPECT_EQ(config.GetColorScore({-1, 1, 0}), 1);  // negative counts clamp to 0
}

// The objects are const and never configured, so these are the values an asset holds when a field
// is not set. ChangeSlots can be asked for as well and answers -1 and 0.
TEST(NewAssets, HoldTheirDefaults) {
    const ScriptableBoosterConfig booster;
    EXPECT_EQ(booster.GetOpeningLevel(BoosterType::Hammer), 5);
    EXPECT_EQ(booster.GetPrice(BoosterType::Hammer), 200);
    EXPECT_EQ(booster.GetOpeningLevel(BoosterType::ColorfulPaint), 10);
    EXPECT_EQ(booster.GetPrice(BoosterType::ColorfulPaint), 350);
    EXPECT_EQ(booster.GetOpeningLevel(BoosterType::ChangeSlots), -1);
    EXPECT_EQ(booster.GetPrice(BoosterType::ChangeSlots), 0);

    const ScriptableGameConfig game;
    EXPECT_EQ(game.TopRightLimit(), (Float2{2.8f, 4}));
    EXPECT_EQ(game.BottomLeftLimit(), (Float2{-2.8f, -1.8f}));
    EXPECT_FLOAT_EQ(game.MinimumTileScale(), 1);
    EXPECT_FLOAT_EQ(game.MaximumTileScale(), 1.8f);
    EXPECT_FLOAT_EQ(game.TileSpacing(), 0.1f);

    const ScriptableBlockConfig block;
    EXPECT_EQ(std::vector<int>({block.PinkScore(), block.YellowScore(), block.BlueScore(), block.RedScore(),
                                block.PurpleScore(), block.GreenScore()}),
              (std::vector<int>{1, 1, 1, 3, 3, 3}));
}

// The struct is filled in member order, so moving a member would shift these names. Index 0 is the
// dead material itself, and both 7 and -1 fall back to it.
TEST(ParticleMaterials, IndexOutsideTheSevenPicksTheDeadMaterial) {
    ExplodeParticleMaterials m{"dead", "pink", "yellow", "blue", "red", "purple", "green"};
    EXPECT_EQ(m.MaterialAt(0), "dead");
    EXPECT_EQ(m.MaterialAt(3), "blue");
    EXPECT_EQ(m.MaterialAt(6), "green");
    EXPECT_EQ(m.MaterialAt(7), "dead");
    EXPECT_EQ(m.MaterialAt(-1), "dead");
}

class TutorialQueryTest : public ConfigLookupTest {
  protected:
    void SetUp() override {
        // The base attaches the store, which has to happen before a query such as HasTutorial
        // looks up completed types in Registry.
        ConfigLookupTest::SetUp();
        TutorialStep merge;
        merge.TutorialLevel = 2;
        merge.Type = TutorialType::Merge;
        merge.TargetTilePositions = {{1, 1}};
        TutorialStep secondOnLevel2;
        secondOnLevel2.TutorialLevel = 2;
        secondOnLevel2.Type = TutorialType::ColorSum;
        TutorialStep hammer;
        hammer.TutorialLevel = 5;
        hammer.Type = TutorialType::HammerBooster;
        config.TutorialSteps({merge, secondOnLevel2, hammer});
        // The source is called again at each query, so a test moves to another level by assigning
        // levelIndex. It counts from 0 while TutorialLevel counts from 1: an index of 1 selects
        // the steps of level 2.
        config.UseLevelNumber([this] { return levelIndex; });
    }

    ScriptableTutorialConfig config;
    int levelIndex = 0;
};

TEST_F(TutorialQueryTest, FirstStepOfTheCurrentLevelIsActive) {
    levelIndex = 1;
    EXPECT_EQ(config.GetActiveTutorialStep().Type, TutorialType::Merge);
    EXPECT_EQ(config.GetActiveTutorialStep().TargetTilePositions, (std::vector<Int2>{{1, 1}}));
    EXPECT_TRUE(config.HasTutorial());
    EXPECT_TRUE(config.HasAnyTutorial());

    // Only the first step's type counts.
    Registry::SetTutorialComplete(TutorialType::Merge);
    // ColorSum on the same level is still open but does not take over from the completed Merge.
    // HasAnyTutorial ignores completion and only asks whether the level has a step.
    EXPECT_FALSE(config.HasTutorial());
    EXPECT_TRUE(config.HasAnyTutorial());
}

TEST_F(TutorialQueryTest, AnswersFollowTheLevelNumberAtEveryCall) {
    levelIndex = 4;
    EXPECT_EQ(config.GetActiveTutorialStep().Type, TutorialType::HammerBooster);
    levelIndex = 2;
    // Index 2 means level 3, which has no step. The result is a reference to a step with default
    // values, not a null, so the caller needs HasTutorial or HasAnyTutorial to tell the two cases
    // apart.
    const TutorialStep& none = config.GetActiveTutorialStep();
    EXPECT_EQ(none.TutorialLevel, 0);
    EXPECT_EQ(none.Type, TutorialType::Placement);
    EXPECT_TRUE(none.TargetTilePositions.empty());
    EXPECT_FALSE(none.MoveHand || none.HasTargetTile || none.ShowTutorialPanel);
    EXPECT_FALSE(config.HasTutorial());
    EXPECT_FALSE(config.HasAnyTutorial());
}

// Only the steps are copied, not the level source. The saved number also counts from 0, so 4
// selects the hammer step of level 5.
TEST_F(TutorialQueryTest, WithoutALevelSourceTheSavedLevelNumberIsUsed) {
    ScriptableTutorialConfig unbound;
    unbound.TutorialSteps(config.TutorialSteps());
    Registry::LevelNo(4);
    EXPECT_EQ(unbound.GetActiveTutorialStep().Type, TutorialType::HammerBooster);
}

struct PreviewCase {
    LevelEditorTile tile;
    LevelEditorTilePreview expected;
};

class LevelEditorTilePreviewTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(LevelEditorTilePreviewTest, MaterialTextAndLock) {
    // Each material gets a name of its own, so the preview shows which rule won.
    ScriptableTileConfig tiles;
    tiles.LockedMaterial("locked");
    tiles.UnlockedMaterial("unlocked");
    tiles.WoodMaterial("wood");
    ScriptableBlockConfig blocks;
    blocks.RainbowMaterial("rainbow");
    blocks.BlackMaterial("black");
    blocks.RedMaterial("red");
    const auto preview = PreviewLevelEditorTile(GetParam().tile, tiles, blocks);
    EXPECT_EQ(preview.Material, GetParam().expected.Material);
    EXPECT_EQ(preview.ValueText, GetParam().expected.ValueText);
    EXPECT_EQ(preview.ShowLock, GetParam().expected.ShowLock);
}

// The defaults explain the "S: 0" in rows that are not targets: the value text is made for them
// too.
LevelEditorTile EditorTile(bool wooden, bool target, bool rainbow, bool block, BlockColor color,
                           TargetType type = TargetType::Score, int value = 0) {
    return {wooden, target, rainbow, block, color, type, value, {0, 0}};
}

// Together the rows fix the order of the rules: a target beats wood, and rainbow beats the locked
// material while the lock stays visible. A block shows its colour's material, but one with colour
// None leaves the tile's own look, here wood. The text starts with S for a score and M for money.
INSTANTIATE_TEST_SUITE_P(
    Rules, LevelEditorTilePreviewTest,
    ::testing::Values(
        PreviewCase{EditorTile(false, false, false, false, BlockColor::None), {"unlocked", "S: 0", false}},
        PreviewCase{EditorTile(true, false, false, false, BlockColor::None), {"wood", "S: 0", false}},
        PreviewCase{EditorTile(true, true, false, false, BlockColor::None, TargetType::Money, 50),
                    {"locked", "M: 50", true}},
        PreviewCase{EditorTile(false, true, true, false, BlockColor::None, TargetType::Score, 30),
                    {"rainbow", "S: 30", true}},
        PreviewCase{EditorTile(false, false, false, true, BlockColor::Red), {"red", "S: 0", false}},
        PreviewCase{EditorTile(false, false, false, true, BlockColor::Black), {"black", "S: 0", false}},
        PreviewCase{EditorTile(true, false, false, true, BlockColor::None), {"wood", "S: 0", false}}));

}  // namespace
