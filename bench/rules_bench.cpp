// Cost of the board rules in a whole headless game on an 8 × 8 level: one block generation pass, one idle
// frame of the update list, one placement with a five-cube explosion; and a check that steady frames
// allocate nothing.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.hpp"
#include "common/EightByEightGame.hpp"
#include "config/ConfigBundle.hpp"
#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/Physics.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "game/GameController.hpp"
#include "game/GameSession.hpp"
#include "game/SystemLists.hpp"
#include "systems/BlockGenerateSystem.hpp"

namespace {

using testing_support::BoardSide;
using testing_support::CubesInRow;
using testing_support::Game;
using testing_support::HoldFifthPink;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One generation pass that refills both slots, on a board 40 % full (26 of 64 cells).
void BM_BlockGenerate8x8(benchmark::State& state) {
    Game game;
    Contexts& contexts = game.contexts();
    for (int i = 0; i < 26; ++i)
        game.AddCube({(i * 5) % BoardSide, (i * 5) / BoardSide % BoardSide}, Int3(1 + i % 2, i % 3 == 0, 0));
    game.Frames(1);
    // The session's own offered blocks step aside; this pass regenerates on its own.
    std::vector<GameEntity*> offered;
    for (auto* e :
         contexts.game
             .GetGroup(
                 GameMatcher::AllOf({GameComponentsLookup::BlockColor}).NoneOf({GameComponentsLookup::Tile}))
             .entities())
        offered.push_back(static_cast<GameEntity*>(e));
    for (GameEntity* e : offered) {
        e->isMainBlock(false);
        e->isDestroyed(true);
    }
    BlockGenerateSystem generate(contexts);
    auto& fresh =
        contexts.game.GetGroup(GameMatcher::AllOf({GameComponentsLookup::BlockColor})
                                   .NoneOf({GameComponentsLookup::Tile, GameComponentsLookup::Destroyed}));
    std::vector<GameEntity*> made;
    for (auto _ : state) {
        generate.Execute();
        state.PauseTiming();
        fresh.GetEntities(made);
        for (GameEntity* e : made)
            e->Destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BlockGenerate8x8)->Unit(benchmark::kMicrosecond);

// The 28 entries of the update list and its cleanup on an idle level: nothing is touched, nothing moves.
void BM_IdleUpdateFrame8x8(benchmark::State& state) {
    Game game;
    for (int i = 0; i < 26; ++i)
        game.AddCube({(i * 5) % BoardSide, (i * 5) / BoardSide % BoardSide}, Int3(1, 0, 0));
    game.Frames(120);
    UpdateSystems& update = game.session->controller().updateSystems();
    for (auto _ : state) {
        update.Execute();
        update.Cleanup();
    }
}
BENCHMARK(BM_IdleUpdateFrame8x8)->Unit(benchmark::kMicrosecond);

// The whole headless frame of the same idle level: engine, tweens, views, UI and all three lists.
void BM_IdleSessionFrame8x8(benchmark::State& state) {
    Game game;
    game.Frames(120);
    for (auto _ : state)
        game.Frames(1);
}
BENCHMARK(BM_IdleSessionFrame8x8)->Unit(benchmark::kMicrosecond);

// One placement completing a run of five: thread CPU time of the frames from the release to the frame of
// the last explosion. Picking up and dragging happen before the clock starts.
void BM_PlacementWithFiveCubeExplosion(benchmark::State& state) {
    Game game;
    constexpr int row = 3;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HoldFifthPink(game, row);
        const double start = ThreadCpuSeconds();
        int n = 0;
        do {
            game.Frames(1);
            ++n;
        } while (CubesInRow(game, row) > 0 && n < 60);
        state.SetIterationTime(ThreadCpuSeconds() - start);
        frames += n;
        if (CubesInRow(game, row) > 0) state.SkipWithError("the run did not explode");
        game.Frames(90);  // combo update, fail check, effects run out; the slots refill
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlacementWithFiveCubeExplosion)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Heap allocations per frame of play between placements: a few placements first, so pools and buffers have
// seen explosions, effects and refills; then frames of the main block under a moving finger, a refused
// drop and its flight home, and idle frames. (Placement frames themselves create cubes and effects.)
double AllocationsPerSteadyFrame(int frames) {
    Game game;
    for (int i = 0; i < 5; ++i) {
        HoldFifthPink(game, 1 + i % 4);
        game.Frames(200);
    }
    GameEntity* main = game.contexts().game.mainBlockEntity();
    const engine::Float2 from = game.ScreenOf(main->position().Value);
    const engine::Float2 to = game.FingerFor({6, 6});
    const engine::Float2 away = game.GroundScreenOf({-9.0f, 0.0f, 1.0f});
    game.Pointer(from, true);
    game.Frames(2);
    const long before = bench::AllocationCount();
    for (int i = 0; i < frames; ++i) {
        // Back and forth over the board: the held block's position changes every frame.
        game.Pointer(from + (to - from) * (float(i % 50) / 50.0f), true);
        game.Frames(1);
    }
    game.Pointer(away, true);
    game.Frames(1);
    game.Pointer(away, false);  // off the board: refused, it flies home
    game.Frames(frames);
    return double(bench::AllocationCount() - before) / double(2 * frames + 1);
}

// Heap allocations of one whole placement with a five-cube explosion, from the pick-up until everything it
// started has run out: for information; these are not steady frames.
double AllocationsPerPlacement(int placements) {
    Game game;
    for (int i = 0; i < 5; ++i) {
        HoldFifthPink(game, 1 + i % 4);
        game.Frames(200);
    }
    const long before = bench::AllocationCount();
    for (int i = 0; i < placements; ++i) {
        HoldFifthPink(game, 1 + i % 4);
        game.Frames(200);
    }
    return double(bench::AllocationCount() - before) / placements;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("allocations per steady frame: %g\n", AllocationsPerSteadyFrame(2000));
    std::printf("allocations per placement with a five-cube explosion: %g\n", AllocationsPerPlacement(20));
    return 0;
}
