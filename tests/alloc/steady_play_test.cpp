// Frames of real play allocate nothing once warm: placements with their explosions, effects, sounds,
// score toasts, combos and refills, and the pause panel opened and closed, played again and again on the
// same board; a restart of it; and play on a board bigger than any before, once its level has started. A
// failure lists where the allocations came from.
#include <gtest/gtest.h>

#include "bench/AllocationCounter.hpp"
#include "common/EightByEightGame.hpp"
#include "common/TestConfigs.hpp"
#include "engine/Input.hpp"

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

}  // namespace
