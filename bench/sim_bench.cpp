// The whole game headless: frames per second in play, autoplayer decisions per second, the level report of
// 30 levels × 20 runs on two worker processes, and the heap allocations of frames in real play.
// The allocation run starts at level 8 with seed 20261223; HB_SIM_LEVEL (1-based) and HB_SIM_SEED start it
// elsewhere, to check other starts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "automation/Autoplayer.hpp"
#include "automation/InputRecording.hpp"
#include "automation/ScriptRunner.hpp"
#include "bench/AllocationCounter.hpp"
#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/Ui.hpp"
#include "game/GameSession.hpp"
#include "views/PoolController.hpp"

namespace {

// A session on the shipped assets, started at a mid-sized level (1-based), with its autoplayer.
struct Game {
    explicit Game(int level, unsigned seed = 20261223, std::filesystem::path assets = {}) {
        store.SetInt(Registry::LevelNoKey, level - 1);
        SessionSettings settings;
        settings.assets = std::move(assets);
        settings.store = &store;
        settings.seed = seed;
        session = std::make_unique<GameSession>(std::move(settings));
        runner = std::make_unique<ScriptRunner>(*session, quiet, quiet);
        Autoplayer::Settings autoplay;
        autoplay.seed = seed;
        player = std::make_unique<Autoplayer>(*session, *runner, autoplay);
        session->RunFrames(3);
    }
    engine::MemoryPreferenceStore store;
    std::ostringstream quiet;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<Autoplayer> player;
};

// Frames of a level in play with nobody touching it: the board, views, UI and timers.
void BM_FramesInPlay(benchmark::State& state) {
    Game game(12);
    game.player->PlayMoves(4, 60 * 60);
    for (auto _ : state)
        game.session->RunFrames(1);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("frames");
}
BENCHMARK(BM_FramesInPlay)->MinTime(2.0);

// Frames of the game in play, moves and all: an autoplayed minute from level 8 on, recorded once and
// replayed on fresh sessions, so only the game's own frame work is timed.
void BM_FramesOfPlay(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "hueblocks_sim_bench.jsonl";
    const unsigned seed = 20261223;
    int recordedLevel = 0;
    {
        Game game(8, seed);
        InputRecorder recorder(game.session->engine(), file.string(), seed);
        game.player->PlayFrames(60 * 60);
        recordedLevel = game.session->contexts().data.levelNumber().Number + 1;
    }
    const Recording recording = LoadRecording(file.string());
    std::filesystem::remove(file);
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(8, seed);
        state.ResumeTiming();
        for (const auto& frame : recording.frames)
            ReplayFrame(game->session->engine(), frame);
        frames += long(recording.frames.size());
        state.PauseTiming();
        if (game->session->contexts().data.levelNumber().Number + 1 != recordedLevel)
            state.SkipWithError("the replay went another way than the recorded run");
        game.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(frames);
    state.counters["level"] = recordedLevel;
    state.SetLabel("frames");
}
BENCHMARK(BM_FramesOfPlay)->MinTime(2.0)->Unit(benchmark::kMillisecond);

// Frames while the autoplayer plays on through levels, rewards and retries (its decisions included).
void BM_FramesWhileAutoplaying(benchmark::State& state) {
    Game game(8);
    const long start = game.player->FramesRun();
    for (auto _ : state)
        game.player->PlayFrames(60);
    state.SetItemsProcessed(game.player->FramesRun() - start);
    state.counters["moves"] = game.player->GetStats().moves;
    state.SetLabel("frames");
}
BENCHMARK(BM_FramesWhileAutoplaying)->MinTime(2.0);

// Times decisions a few moves into the game's level, after one warm decision; allocations per decision.
void TimeDecisions(benchmark::State& state, Game& game) {
    game.player->PlayMoves(6, 60 * 60);
    while (!game.player->Ready())
        game.session->RunFrames(1);
    benchmark::DoNotOptimize(game.player->Decide());  // warm
    const long before = bench::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.player->Decide());
    state.counters["allocations"] = double(bench::AllocationCount() - before) / double(state.iterations());
}

// One decision on a board a few moves into a level: every placement, the switch and the look-ahead;
// allocations per decision once warm.
void BM_AutoplayerDecision(benchmark::State& state) {
    Game game(int(state.range(0)));
    TimeDecisions(state, game);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("decisions");
}
BENCHMARK(BM_AutoplayerDecision)->Arg(5)->Arg(30);

// UI hit testing on the shipped canvas in play: a point over the board (nothing hit, every object tried)
// and one over a button; allocations per call in the label.
void BM_UiHitTest(benchmark::State& state) {
    Game game(12);
    game.player->PlayMoves(2, 60 * 60);
    engine::UiSystem* ui = engine::UiSystem::Current();
    const auto button = engine::Ui::FindControl("switch");
    const engine::Float2 point = state.range(0) == 0 || !button ? engine::Float2(540.f, 1000.f) : *button;
    const long before = bench::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui->ControlAt(point));
    state.counters["allocations"] = double(bench::AllocationCount() - before) / double(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "over the board" : "over a button");
}
BENCHMARK(BM_UiHitTest)->Arg(0)->Arg(1);

// The shipped assets with the first level replaced by an open side × side board and a target out of reach.
std::filesystem::path AssetsWithOpenBoard(int side) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("hueblocks_sim_bench_" + std::to_string(side));
    std::filesystem::remove_all(folder);
    std::filesystem::copy(GameSession::DefaultAssetFolder(), folder,
                          std::filesystem::copy_options::recursive);
    std::ofstream level(folder / "levels" / "level_01.json");
    level << "{\"targetScore\": 1000000, \"gridSize\": [" << side << ", " << side
          << "], \"levelDifficultyCurve\": [[0, 0.4], [1, 0.9]], \"tiles\": [";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            level << (x || y ? ", " : "") << "{\"position\": [" << x << ", " << y << "]}";
    level << "]}\n";
    return folder;
}

// How a decision grows with the board: open boards of 4 to 20 cells a side, a few moves in; allocations
// per decision once warm.
void BM_AutoplayerDecisionScaling(benchmark::State& state) {
    const int side = int(state.range(0));
    const auto assets = AssetsWithOpenBoard(side);
    {
        Game game(1, 20261223, assets);
        TimeDecisions(state, game);
    }
    std::filesystem::remove_all(assets);
    state.counters["cells"] = side * side;
    state.SetLabel("decisions");
}
BENCHMARK(BM_AutoplayerDecisionScaling)
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond);

// `hueblocks report` of 30 levels × 20 runs with two workers.
void BM_Report30LevelsTwoJobs(benchmark::State& state) {
    const std::string command = std::string("'") + HB_HUEBLOCKS_EXE +
                                "' report --levels 1-30 --runs 20 --seed 1 --jobs 2 > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("the report failed");
    }
}
BENCHMARK(BM_Report30LevelsTwoJobs)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// The same report on every core.
void BM_Report30LevelsAllCores(benchmark::State& state) {
    const std::string command = std::string("'") + HB_HUEBLOCKS_EXE +
                                "' report --levels 1-30 --runs 20 --seed 1 --jobs 0 > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("the report failed");
    }
}
BENCHMARK(BM_Report30LevelsAllCores)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);

struct AllocationFigure {
    long frames = 0;
    long allocations = 0;
    long worst = 0;
    long worstFrame = -1;
    long allocating = 0;  // frames (steps) that allocated at all
    long topUps = 0;      // of them, level starts of a bigger board than any before, which fill the reserves
    long worstElse = 0;   // the worst frame that is not one of those
    long allocationsElse = 0;
    void Add(long frame, long count, long framesRun = 1, bool poolsGrew = false) {
        frames += framesRun;
        allocations += count;
        if (count > 0) ++allocating;
        if (poolsGrew) ++topUps;
        if (!poolsGrew) {
            worstElse = std::max(worstElse, count);
            allocationsElse += count;
        }
        if (count > worst) {
            worst = count;
            worstFrame = frame;
        }
    }
    void Print(const char* what) const {
        std::printf(
            "allocations per frame, %s: mean %.3f, worst %ld (frame %ld), %ld allocating, over %ld frames; "
            "%ld top-ups at level starts; apart from them mean %.4f, worst frame %ld\n",
            what, frames ? double(allocations) / double(frames) : 0.0, worst, worstFrame, allocating, frames,
            topUps, frames ? double(allocationsElse) / double(frames) : 0.0, worstElse);
    }
};

// What the level start's reserves have made so far: the view pools' copies made ahead and the game
// context's reserves that grew. A frame in which it changes is a top-up (a level start of a board bigger
// than any before).
std::size_t ReservesMade(Game& game) {
    return PoolController::ObjectsMadeAhead() + std::size_t(game.session->contexts().game.reserveGrowths());
}

// A whole number of at least `least` from the environment, or `fallback` when unset or not one.
long FromEnvironment(const char* name, long fallback, long least) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end || value < least) {
        std::fprintf(stderr, "sim_bench: %s=%s is not a whole number of at least %ld; using %ld\n", name,
                     text, least, fallback);
        return fallback;
    }
    return value;
}

// Ten minutes of autoplay from level 8 on (or HB_SIM_LEVEL, seed HB_SIM_SEED), counted step by step; then the
// same run recorded (the recorder writes every frame, so it is not counted) and replayed on a fresh session,
// counted frame by frame. The frames before the first level has been built and played a little are warm-up.
void PrintAllocationsPerFrame() {
    const auto file = std::filesystem::temp_directory_path() / "hueblocks_sim_bench_alloc.jsonl";
    const int level = int(std::min(FromEnvironment("HB_SIM_LEVEL", 8, 1), 1000L));
    const auto seed = unsigned(std::min(FromEnvironment("HB_SIM_SEED", 20261223, 0), 0xffffffffL));
    const long frames = 10 * 60 * 60;
    const long warmUp = 60;
    // HB_ALLOC_SITES=N prints the N most frequent call stacks of the counted allocations outside top-ups
    // (needs a build with debug information, e.g. RelWithDebInfo, to name files and lines).
    const char* sites = std::getenv("HB_ALLOC_SITES");
    auto& siteLog = bench::AllocationSites::Instance();
    AllocationFigure autoplayed;
    {
        Game game(level, seed);
        const long start = game.player->FramesRun();
        while (game.player->FramesRun() - start < frames) {
            const long frame = game.player->FramesRun() - start;
            if (sites && frame >= warmUp) siteLog.Start();
            const std::size_t made = ReservesMade(game);
            const long before = bench::AllocationCount();
            game.player->Step();
            const long count = bench::AllocationCount() - before;
            const bool topUp = ReservesMade(game) != made;
            siteLog.Stop(!topUp);
            // A step is one frame, or a decision and the frames of its gesture; the worst is per step.
            if (frame >= warmUp)
                autoplayed.Add(frame, count, game.player->FramesRun() - start - frame, topUp);
        }
    }
    {
        Game game(level, seed);
        InputRecorder recorder(game.session->engine(), file.string(), seed);
        game.player->PlayFrames(frames);
    }
    AllocationFigure replayed;
    {
        const Recording recording = LoadRecording(file.string());
        Game game(level, seed);
        for (std::size_t i = 0; i < recording.frames.size(); ++i) {
            if (sites && long(i) >= warmUp) siteLog.Start();
            const std::size_t made = ReservesMade(game);
            const long before = bench::AllocationCount();
            ReplayFrame(game.session->engine(), recording.frames[i]);
            const long count = bench::AllocationCount() - before;
            const bool topUp = ReservesMade(game) != made;
            siteLog.Stop(!topUp);
            if (long(i) >= warmUp) replayed.Add(long(i), count, 1, topUp);
        }
    }
    std::filesystem::remove(file);
    std::printf("allocation run from level %d, seed %u\n", level, seed);
    replayed.Print("replayed play");
    autoplayed.Print("autoplayed play (worst: one step)");
    if (sites) siteLog.Print(std::atoi(sites));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintAllocationsPerFrame();
    return 0;
}
