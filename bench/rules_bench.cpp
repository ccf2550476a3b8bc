// Cost of the board rules in a whole headless game on an 8 × 8 level: one block generation pass, one idle
// frame of the update list, one placement with a five-cube explosion; and a check that steady frames
// allocate nothing.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.hpp"
#include "common/TestConfigs.hpp"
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

constexpr int Size = 8;

std::unique_ptr<ConfigBundle> EightByEight() {
    auto configs = std::make_unique<ConfigBundle>();
    std::vector<ScriptableLevelConfig> levels(1);
    ScriptableLevelConfig& level = levels[0];
    level.GridSize({Size, Size});
    level.TargetScore(1 << 30);  // never won: the level goes on for the whole run
    std::vector<Tile> tiles;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            Tile t;
            t.Position = {x, y};
            tiles.push_back(t);
        }
    level.Tiles(std::move(tiles));
    level.LevelDifficultyCurve(engine::AnimationCurve({{0.0f, 0.3f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}));
    configs->levelSet.LevelConfigs(std::move(levels));

    testing_support::PlayableScene(configs->gameConfig);
    ScriptableBlockConfig& block = configs->blockConfig;
    block.PinkScore(1);
    block.ComboTime(3.0f);
    testing_support::NamedBlockMaterials(block);
    return configs;
}

// A running game on the headless engine, in play on the 8 × 8 level.
struct Game {
    engine::MemoryPreferenceStore store;
    engine::HeadlessBackend* headless = nullptr;
    std::unique_ptr<GameSession> session;

    explicit Game(std::unique_ptr<ConfigBundle> configs = EightByEight()) {
        SessionSettings settings;
        settings.configs = std::move(configs);
        settings.store = &store;
        auto backend = std::make_unique<engine::HeadlessBackend>();
        headless = backend.get();
        settings.backend = std::move(backend);
        session = std::make_unique<GameSession>(std::move(settings));
        Frames(40);  // menu, board, both slots filled and grown
    }
    Contexts& contexts() { return session->contexts(); }
    void Frames(int n) { session->RunFrames(n); }

    GameEntity* AddCube(Int2 cell, Int3 composition) {
        GameEntity* tile = contexts().GetEntityWithTilePosition(cell);
        tile->isEmpty(false);
        GameEntity* e = contexts().game.CreateEntity();
        e->AddBlockColor(composition);
        e->AddTile(cell);
        e->AddPosition(tile->position().Value);
        e->AddScale(tile->scale().Value);
        e->AddAsset("Block");
        return e;
    }
    engine::Float2 ScreenOf(Float3 world) {
        return engine::Float2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    // The screen point whose ground lies under the world point.
    engine::Float2 GroundScreenOf(Float3 world) {
        const IGameConfig& config = *contexts().config.gameConfig().value;
        engine::RaycastHit hit;
        engine::Physics::Raycast(engine::Ray({world.x, 50.0f, world.z}, {0.0f, -1.0f, 0.0f}), hit,
                                 config.GroundLayerMask());
        return ScreenOf(hit.point);
    }
    // The screen point that puts the held block's cube over the cell.
    engine::Float2 FingerFor(Int2 cell) {
        const IGameConfig& config = *contexts().config.gameConfig().value;
        const Float3 p = contexts().GetEntityWithTilePosition(cell)->position().Value;
        engine::RaycastHit hit;
        const engine::Ray down({p.x - config.FingerOffset().x, 50.0f, p.z - config.FingerOffset().z},
                               {0.0f, -1.0f, 0.0f});
        engine::Physics::Raycast(down, hit, config.GroundLayerMask());
        return ScreenOf(hit.point);
    }
    void Pointer(engine::Float2 at, bool down) { headless->SetPointer(at.x, at.y, down); }
};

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
        game.AddCube({(i * 5) % Size, (i * 5) / Size % Size}, Int3(1 + i % 2, i % 3 == 0, 0));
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
        game.AddCube({(i * 5) % Size, (i * 5) / Size % Size}, Int3(1, 0, 0));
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

// Lays four pinks in the row and picks the main block up, recoloured pink, over the fifth cell; the next
// pointer release completes a run of five.
void HoldFifthPink(Game& game, int row) {
    Contexts& contexts = game.contexts();
    for (int x = 0; x < 4; ++x)
        game.AddCube({x, row}, Int3(1, 0, 0));
    GameEntity* main = contexts.game.mainBlockEntity();
    // As a pink single draw would have made it.
    main->ReplaceBlockColor(Int3(1, 0, 0));
    if (main->hasBlockGroup()) main->RemoveBlockGroup();
    main->isRainbow(false);
    game.Frames(1);
    game.Pointer(game.ScreenOf(main->position().Value), true);
    game.Frames(1);
    const engine::Float2 finger = game.FingerFor({4, row});
    game.Pointer(finger, true);
    game.Frames(1);
    game.Pointer(finger, false);
}

int CubesInRow(Game& game, int row) {
    int cubes = 0;
    for (int x = 0; x < 5; ++x)
        cubes += game.contexts().GetEntityWithBlockInTile({x, row}) ? 1 : 0;
    return cubes;
}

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
