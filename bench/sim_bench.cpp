// The whole game headless: frames per second in play, autoplayer decisions per second, and the level report
// of 30 levels × 20 runs on two worker processes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "automation/Autoplayer.hpp"
#include "automation/InputRecording.hpp"
#include "automation/ScriptRunner.hpp"
#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "game/GameSession.hpp"

namespace {

// A session on the shipped assets, started at a mid-sized level (1-based), with its autoplayer.
struct Game {
    explicit Game(int level, unsigned seed = 20261223) {
        store.SetInt(Registry::LevelNoKey, level - 1);
        SessionSettings settings;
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

// One decision on a board a few moves into a level: every placement, the switch and the look-ahead.
void BM_AutoplayerDecision(benchmark::State& state) {
    Game game(int(state.range(0)));
    game.player->PlayMoves(6, 60 * 60);
    while (!game.player->Ready())
        game.session->RunFrames(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.player->Decide());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("decisions");
}
BENCHMARK(BM_AutoplayerDecision)->Arg(5)->Arg(30);

// `hueblocks report` of 30 levels × 20 runs with two workers.
void BM_Report30LevelsTwoJobs(benchmark::State& state) {
    const std::string command = std::string("'") + HB_HUEBLOCKS_EXE +
                                "' report --levels 1-30 --runs 20 --seed 1 --jobs 2 > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("the report failed");
    }
}
BENCHMARK(BM_Report30LevelsTwoJobs)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
