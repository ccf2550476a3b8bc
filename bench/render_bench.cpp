// The window backend drawing through SDL's offscreen driver on software GL (llvmpipe, two threads): frame
// time and draw calls of a full 8 x 8 board while an explosion plays out at 1080 x 1920, time to the first
// drawn frame, and the peak memory of a long autoplayed run that draws every frame.
//
//   render_bench [--benchmark_...]    HB_RENDER_BENCH_MINUTES (default 10): length of the long run
//                                     HB_RENDER_BENCH_SHOT=FILE: a picture of the explosion frames
//                                     HB_RENDER_BENCH_FRAMES=DIR: every timed frame of the last round as
//                                     DIR/frame-NN.png, with frames.txt listing each one's figures

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/RenderedGame.hpp"
#include "config/AssetLoader.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/sdl/SdlBackend.hpp"
#include "game/GameSession.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kExplosionFrames = 45;  // the row's bursts, particles and texts last about this long

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of every thread of the process (the software rasteriser's too), in milliseconds.
double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Every cell of an 8 x 8 board filled with cubes of mixed colours except (7, 0), which a pink block completes
// into a row of eight pinks: the explosion then runs along the whole bottom row.
std::unique_ptr<ConfigBundle> FullBoard() {
    return testing_support::RowToBurst(8, {{3, 5}, {5, 6}});
}

// A game session drawing offscreen at the benchmark's size.
struct RenderedGame : testing_support::RenderedGame {
    explicit RenderedGame(std::unique_ptr<ConfigBundle> configs,
                          const engine::sdl::WindowSettings& window = {})
        : testing_support::RenderedGame(std::move(configs), kWidth, kHeight, window) {}
};

// Start-up: assets, window, GL context and shaders, the game's first frame drawn and finished. It runs first
// in the program, so its first round is the cold start (driver and fonts loaded for the first time); later
// rounds are warm.
void BM_TimeToFirstFrame(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        RenderedGame game(AssetLoader::Load(GameSession::DefaultAssetFolder()));
        game.session->RunFrames(1);
        game.sdl->Finish();
        state.counters[round++ == 0 ? "cold_ms" : "warm_ms"] = Milliseconds(Clock::now() - start);
        state.PauseTiming();
        game.runner.reset();
        game.session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TimeToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// Plays the last round's explosion again, untimed, keeping each frame's picture and figures.
void SaveFrames(RenderedGame& game, const std::string& dir) {
    game.runner->Execute("debug Restart");
    game.runner->Frames(2);
    game.runner->Settle();
    game.runner->Drag({7, 0});
    std::FILE* list = std::fopen((dir + "/frames.txt").c_str(), "w");
    if (!list) return;
    std::fprintf(list, "frame ms cpu_ms redrawn_pct rects draw_calls\n");
    for (int i = 0; i < kExplosionFrames; ++i) {
        const auto start = Clock::now();
        const double cpuStart = ProcessCpuMilliseconds();
        game.session->RunFrames(1);
        game.sdl->Finish();
        const double ms = Milliseconds(Clock::now() - start);
        const double cpu = ProcessCpuMilliseconds() - cpuStart;
        const auto& f = game.sdl->LastFrame();
        std::fprintf(list, "%d %.2f %.2f %.1f %d %d\n", i, ms, cpu, 100.0 * f.redrawnShare, f.redrawnRects,
                     f.drawCalls);
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%02d.png", i);
        game.sdl->SaveScreenshot(dir + name);
    }
    std::fclose(list);
}

// The explosion frames: after the drop, the row bursts cube by cube with particles, smoke and "+N" texts.
// Argument 1 draws every pixel of every frame instead of only what changed.
void BM_FullBoardExplosionFrame(benchmark::State& state) {
    engine::sdl::WindowSettings window;
    window.redrawWholeFrames = state.range(0) != 0;
    RenderedGame game(FullBoard(), window);
    game.runner->Frames(2);
    game.runner->Settle();
    std::vector<double> times;
    long calls = 0, frames = 0;
    double redrawn = 0.0, cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round drops the pink block and then times the frames while the row explodes.
        game.runner->Execute("debug Restart");
        game.runner->Frames(2);
        game.runner->Settle();
        game.runner->Drag({7, 0});
        state.ResumeTiming();
        const double cpuStart = ProcessCpuMilliseconds();
        for (int i = 0; i < kExplosionFrames; ++i) {
            const auto start = Clock::now();
            game.session->RunFrames(1);
            game.sdl->Finish();
            times.push_back(Milliseconds(Clock::now() - start));
            calls += game.sdl->LastFrame().drawCalls;
            redrawn += game.sdl->LastFrame().redrawnShare;
            ++frames;
        }
        cpu += ProcessCpuMilliseconds() - cpuStart;
    }
    if (const char* dir = std::getenv("HB_RENDER_BENCH_FRAMES")) SaveFrames(game, dir);
    // HB_RENDER_BENCH_SHOT=FILE keeps a picture of the last timed frame, to see what was measured.
    if (const char* shot = std::getenv("HB_RENDER_BENCH_SHOT")) game.sdl->SaveScreenshot(shot);
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters["p95_ms"] = times.empty() ? 0.0 : times[times.size() * 95 / 100];
    state.counters["draw_calls"] = frames ? double(calls) / double(frames) : 0.0;
    // Less moved by other work on the machine than the wall-clock times, for comparing changes.
    state.counters["cpu_ms"] = frames ? cpu / double(frames) : 0.0;
    state.counters["redrawn_pct"] = frames ? 100.0 * redrawn / double(frames) : 0.0;
}
BENCHMARK(BM_FullBoardExplosionFrame)
    ->ArgName("whole")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

// The autoplayer plays the shipped levels for simulated minutes, every frame drawn; the process's peak
// resident size (which includes the GL driver's) is read before and after.
void BM_LongPlayPeakMemory(benchmark::State& state) {
    const char* minutesText = std::getenv("HB_RENDER_BENCH_MINUTES");
    const double minutes = minutesText ? std::max(0.1, std::atof(minutesText)) : 10.0;
    for (auto _ : state) {
        RenderedGame game(AssetLoader::Load(GameSession::DefaultAssetFolder()));
        game.runner->Frames(2);
        const long before = PeakKilobytes();
        const long target = long(minutes * 60.0 * 60.0);
        long moves = 0;
        const long first = game.session->engine().GetClock().frameCount;
        while (game.session->engine().GetClock().frameCount - first < target) {
            game.runner->Execute("autoplay 1");
            ++moves;
        }
        state.counters["minutes"] = minutes;
        state.counters["moves"] = double(moves);
        state.counters["peak_mb_at_start"] = double(before) / 1024.0;
        state.counters["peak_mb"] = double(PeakKilobytes()) / 1024.0;
    }
}
BENCHMARK(BM_LongPlayPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The goal is stated for two cores; software GL otherwise takes every core it finds.
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
