// Frames of real play allocate nothing once warm: placements with their explosions, effects, sounds,
// score toasts, combos and refills, and the pause panel opened and closed, played again and again on the
// same board; a restart of it; and play on a board bigger than any before, once its level has started.
// Things that happen for the first time well into a session allocate nothing either: a preference key
// first written (a booster's first use), a sound first played, the first random level after the set's own.
// A failure lists where the allocations came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.hpp"
#include "common/EightByEightGame.hpp"
#include "common/TestConfigs.hpp"
#include "config/LevelSetConfig.hpp"
#include "config/Registry.hpp"
#include "engine/Audio.hpp"
#include "engine/Input.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/headless/HeadlessBackend.hpp"

namespace {

using testing_support::CubesInRow;
using testing_support::Game;
using testing_support::HoldFifthPink;

// One round: a run of five completed in each of four rows in turn, each followed by its explosion, combo
// and refill running out; the main block dragged over the board with its landing preview and dropped off
// it, so it flies home; then the pause menu opened and closed from the keyboard.
void PlayRound(Game& game) {
    for (int row = 1; row <= 4; ++row) {
        HoldFifthPink(game, row);
        game.Frames(200);
        EXPECT_EQ(CubesInRow(game, row), 0) << "row " << row << " did not explode";
    }
    GameEntity* main = game.contexts().game.mainBlockEntity();
    ASSERT_NE(main, nullptr);
    const engine::Float2 from = game.ScreenOf(main->position().Value);
    const engine::Float2 to = game.FingerFor({6, 6});
    const engine::Float2 away = game.GroundScreenOf({-9.0f, 0.0f, 1.0f});
    game.Pointer(from, true);
    game.Frames(2);
    for (int i = 0; i < 50; ++i) {
        game.Pointer(from + (to - from) * (float(i) / 50.0f), true);
        game.Frames(1);
    }
    game.Pointer(away, true);
    game.Frames(1);
    game.Pointer(away, false);
    game.Frames(90);
    for (int i = 0; i < 2; ++i) {
        game.headless->PressKey(engine::Key::Escape);
        game.Frames(60);
    }
}

// Counts the allocations of `play`; prints where they came from when there are any and none were expected.
template <class Play>
long AllocationsOf(Play&& play, bool expectNone = true) {
    auto& sites = bench::AllocationSites::Instance();
    sites.Start();
    const long before = bench::AllocationCount();
    play();
    const long allocations = bench::AllocationCount() - before;
    sites.Stop();
    if (allocations != 0 && expectNone) sites.Print(8);
    return allocations;
}

// A level start that goes through the whole level flow, as the level's buttons do.
void StartLevel(Game& game, int levelIndex) {
    game.contexts().data.ReplaceLevelNumber(levelIndex);
    game.contexts().level.ReplaceLevelStage(Stage::Restart);
    game.Frames(60);
}

TEST(SteadyPlay, RoundsOfPlacementsExplosionsAndCombosAllocateNothingOnceWarm) {
    Game game;
    // The first rounds fill the pools and buffers that a round needs at most.
    PlayRound(game);
    PlayRound(game);

    EXPECT_EQ(AllocationsOf([&] {
                  PlayRound(game);
                  PlayRound(game);
              }),
              0);
    EXPECT_EQ(AllocationsOf([&] { StartLevel(game, 0); }), 0) << "the same board again";
    EXPECT_EQ(AllocationsOf([&] { PlayRound(game); }), 0);
}

// Warm on a 7 × 7 board, then on to the 8 × 8 one: its level start makes room for it, so that its first
// rounds, with more tiles, cubes and effects alive than ever before, allocate nothing.
TEST(SteadyPlay, ABiggerBoardGrowsTheReservesAtItsLevelStartOnly) {
    auto configs = testing_support::EightByEight();
    std::vector<ScriptableLevelConfig> levels(2, configs->levelSet.LevelConfigs()[0]);
    levels[0].GridSize({7, 7});
    levels[0].Tiles(testing_support::FullGrid(7, 7));
    configs->levelSet.LevelConfigs(std::move(levels));
    Game game(std::move(configs));
    PlayRound(game);
    PlayRound(game);

    EXPECT_GT(AllocationsOf([&] { StartLevel(game, 1); }, false), 0) << "a bigger board fills the reserves";
    ASSERT_EQ(game.contexts().config.levelConfig().value->Tiles().size(), 64u);
    EXPECT_EQ(AllocationsOf([&] {
                  PlayRound(game);
                  PlayRound(game);
              }),
              0);
}

// Rounds of singles, then the first block of three, rainbow, dragged with its preview and placed: the
// drop's lists, the event's copy of the cells and the ghost's material name had their room made ahead.
TEST(SteadyPlay, TheFirstRainbowTripleAfterSinglesAllocatesNothing) {
    Game game;
    PlayRound(game);
    PlayRound(game);
    GameEntity* main = game.contexts().game.mainBlockEntity();
    ASSERT_NE(main, nullptr);
    main->ReplaceBlockGroup(std::vector<Int2>{{0, 1}, {1, 0}});
    main->isRainbow(true);
    game.Frames(1);
    const engine::Float2 from = game.ScreenOf(main->position().Value);
    const engine::Float2 to = game.FingerFor({5, 5});
    EXPECT_EQ(AllocationsOf([&] {
                  game.Pointer(from, true);
                  game.Frames(2);
                  for (int i = 1; i <= 30; ++i) {
                      game.Pointer(from + (to - from) * (float(i) / 30.0f), true);
                      game.Frames(1);
                  }
                  game.Pointer(to, false);
                  game.Frames(90);
              }),
              0);
    for (const Int2 cell : {Int2(5, 5), Int2(5, 6), Int2(6, 5)})
        EXPECT_NE(game.contexts().GetEntityWithBlockInTile(cell), nullptr)
            << "no cube at " << cell.x << ", " << cell.y;
}

}  // namespace

namespace {

TEST(FirstUses, TheMemoryStoreTakesNewKeysWithoutAllocatingAndKeepsThemApart) {
    engine::MemoryPreferenceStore store;
    const std::string coins = "CoinCountKey", hammer = "HammerBoosterCountKey", queue = "RandomLevelsKey",
                      text = "29,7,12,4,18,22,9,15,27,5,11,20,6,25,13,8,17,24,10,28,14,21,16,19,23,26,30";
    EXPECT_EQ(AllocationsOf([&] {
                  store.SetInt(hammer, 3);
                  store.SetInt(coins, 120);
                  store.SetString(queue, text);
                  store.SetInt(hammer, 2);
                  store.DeleteKey(coins);
                  store.SetInt(coins, 90);
              }),
              0);
    EXPECT_EQ(store.GetInt(hammer), 2);
    EXPECT_EQ(store.GetInt(coins), 90);
    EXPECT_EQ(store.GetString(queue), text);
    EXPECT_EQ(store.GetInt(queue, -1), -1) << "a text is not a number";

    // A key rewritten with the other kind loses the first; deleting keeps the others in order.
    store.SetString(hammer, "x");
    EXPECT_EQ(store.GetInt(hammer, -1), -1);
    EXPECT_EQ(store.GetString(hammer), "x");
    store.DeleteKey(hammer);
    EXPECT_FALSE(store.HasKey(hammer));
    EXPECT_TRUE(store.HasKey(coins));
    EXPECT_TRUE(store.HasKey(queue));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey(coins));
    EXPECT_EQ(store.GetString(queue, "none"), "none");
}

TEST(FirstUses, TheMemoryStoreKeepsManyKeysBeyondItsRoom) {
    engine::MemoryPreferenceStore store;
    for (int i = 0; i < 200; ++i)
        store.SetInt("key" + std::to_string((i * 37) % 200), i);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(store.GetInt("key" + std::to_string((i * 37) % 200), -1), i);
}

TEST(FirstUses, SoundsFirstPlayedKeepTheirNamesWithoutAllocating) {
    engine::HeadlessBackend backend;
    const engine::AudioClip first{"BlockPlaceSound", 0.1f, {}}, later{"BlockExplodeSoundLonger", 0.2f, {}};
    EXPECT_EQ(AllocationsOf([&] {
                  backend.Play(first, 1.0f, false);
                  backend.Play(later, 1.0f, false);
              }),
              0)
        << "the very first sound too";
    ASSERT_EQ(backend.PlayedAudio().size(), 2u);
    EXPECT_EQ(backend.PlayedAudio()[0].clip, "BlockPlaceSound");
    EXPECT_EQ(backend.PlayedAudio()[1].clip, "BlockExplodeSoundLonger");
}

TEST(FirstUses, TheFirstRandomLevelAllocatesNothingOnceTheSetsOwnWerePlayed) {
    engine::MemoryPreferenceStore store;
    Registry::Use(&store);
    Registry::CoinCount();  // a session reads its counts long before its first random level
    ScriptableLevelSetConfig levels;
    levels.LevelConfigs(std::vector<ScriptableLevelConfig>(30));
    levels.RandomStartLevel(10);
    ASSERT_NE(levels.GetLevelConfig(29), nullptr);
    const ScriptableLevelConfig* random = nullptr;
    EXPECT_EQ(AllocationsOf([&] { random = levels.GetLevelConfig(30); }), 0);
    ASSERT_NE(random, nullptr);
    const std::string queue = Registry::RandomisedLevels();
    EXPECT_FALSE(queue.empty());
    EXPECT_EQ(queue.substr(queue.rfind(',') + 1), "29") << "the last level closes every cycle";
    Registry::Use(nullptr);
}

}  // namespace
