// Frames of real play allocate nothing once warm: placements with their explosions, effects, sounds,
// score toasts, combos and refills, and the pause panel opened and closed, played again and again on the
// same board. A failure lists where the allocations came from.
#include <gtest/gtest.h>

#include "bench/AllocationCounter.hpp"
#include "common/EightByEightGame.hpp"
#include "engine/Input.hpp"

namespace {

using testing_support::CubesInRow;
using testing_support::Game;
using testing_support::HoldFifthPink;

// One round: a run of five completed in each of four rows in turn, each followed by its explosion, combo
// and refill running out, then the pause menu opened and closed from the keyboard.
void PlayRound(Game& game) {
    for (int row = 1; row <= 4; ++row) {
        HoldFifthPink(game, row);
        game.Frames(200);
        EXPECT_EQ(CubesInRow(game, row), 0) << "row " << row << " did not explode";
    }
    for (int i = 0; i < 2; ++i) {
        game.headless->PressKey(engine::Key::Escape);
        game.Frames(60);
    }
}

TEST(SteadyPlay, RoundsOfPlacementsExplosionsAndCombosAllocateNothingOnceWarm) {
    Game game;
    // The first rounds fill the pools and buffers that a round needs at most.
    PlayRound(game);
    PlayRound(game);

    auto& sites = bench::AllocationSites::Instance();
    sites.Start();
    const long before = bench::AllocationCount();
    PlayRound(game);
    PlayRound(game);
    const long allocations = bench::AllocationCount() - before;
    sites.Stop();
    EXPECT_EQ(allocations, 0);
    if (allocations != 0) sites.Print(8);
}

}  // namespace
