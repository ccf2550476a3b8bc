// Engine costs on a headless scene of 500 boxed objects: ray casts, 200 running tweens per frame, and the
// heap allocations of steady frames (global operator new is counted in this program).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/AllocationCounter.hpp"
#include "engine/BoxCollider.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Particles.hpp"
#include "engine/Physics.hpp"
#include "engine/Routines.hpp"
#include "engine/Tween.hpp"
#include "engine/VirtualCamera.hpp"
#include "engine/headless/HeadlessBackend.hpp"

namespace {

using namespace engine;

// 500 unit boxes on a 25 x 20 board in the x-z plane, every other one turned and stretched, a camera
// looking down on them, and 200 of them on endless tweens.
struct Board {
    // Made before the objects that need it. The raw pointers below are only borrowed: Board never
    // deletes them.
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    std::vector<Transform*> boxes;

    explicit Board(bool withTweens) {
        engine = std::make_unique<Engine>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        cam->GetTransform()->SetPosition({0, 30, 0});
        cam->GetTransform()->SetLocalEulerAngles({90, 0, 0});
        for (int z = 0; z < 20; ++z) {
            for (int x = 0; x < 25; ++x) {
                GameObject* go = GameObject::Create("Box");
                // Layers run 0, 1, 2 along the board, so the masks of the ray casts below each
                // take in or leave out about a third of the boxes.
                go->SetLayer((x + z) % 3);
                Transform* t = go->GetTransform();
                // Centres run from -14.4 to 14.4 in x and from -12 to 10.8 in z. The 1.2 step
                // leaves a gap of 0.2 between unit boxes, so rays can also miss.
                t->SetPosition({(x - 12) * 1.2f, 0.0f, (z - 10) * 1.2f});
                if ((x + z) % 2) {
                    t->SetLocalEulerAngles({0, 30.0f, 0});
                    t->SetLocalScale({1.0f, 0.5f, 0.8f});
                }
                go->AddComponent<BoxCollider>();
                boxes.push_back(t);
            }
        }
        if (withTweens) {
            for (int i = 0; i < 200; ++i) {
                // A box's index is z * 25 + x, which is even exactly when x + z is even. The
                // tweens therefore take only unturned, unstretched boxes: i = 13 gives index 26,
                // the box at x = 1, z = 1.
                Transform* t = boxes[static_cast<std::size_t>(i) * 2];
                if (i % 2) {
                    Tween::Scale(t, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo);
                } else {
                    Tween::LocalMoveY(t, 0.3f, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
                }
            }
        }
        // Keeps the first frame after creation out of every measurement.
        engine->RunFrame();
    }
};

void BM_RaycastFromCamera(benchmark::State& state) {
    Board board(false);
    RaycastHit hit;
    int i = 0, hits = 0;
    for (auto _ : state) {
        // 37 and 91 share no factor with 1080 and 1920, so the points scatter over the whole
        // screen instead of scanning it; i = 30 gives (30, 810).
        const float px = float((i * 37) % 1080), py = float((i * 91) % 1920);
        ++i;
        const Ray ray = board.camera->ScreenPointToRay(Float2(px, py));
        hits += Physics::Raycast(ray, hit, 1 << 0 | 1 << 1) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit rate"] = double(hits) / double(i);
}
BENCHMARK(BM_RaycastFromCamera);

void BM_RaycastStraightDown(benchmark::State& state) {
    Board board(false);
    RaycastHit hit;
    int i = 0;
    for (auto _ : state) {
        // The strides repeat after 120 casts, mixing hits, gaps and points beyond the board: x =
        // -15 lies outside the first column, whose edge is at -14.9.
        const Float3 origin(float(i % 30) - 15.0f, 2.0f, float((i * 7) % 24) - 12.0f);
        ++i;
        benchmark::DoNotOptimize(Physics::Raycast(Ray(origin, {0, -1, 0}), hit, kAllLayers));
    }
}
BENCHMARK(BM_RaycastStraightDown);

void BM_TweenStep200(benchmark::State& state) {
    Board board(true);
    TweenManager& tweens = board.engine->GetTweens();
    for (auto _ : state)
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    // The tweens loop endlessly, so less than 200 here would mean that the loop timed less work
    // than its name says.
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_TweenStep200);

void BM_FullFrame(benchmark::State& state) {
    Board board(true);
    for (auto _ : state)
        board.engine->RunFrame();
}
BENCHMARK(BM_FullFrame);

// A steady frame with every per-frame service busy: tweens, a routine, a looping particle system, a
// camera rig, callbacks and ray casts. Prints the allocations per frame after a warm-up.
void CountSteadyFrameAllocations() {
    Board board(true);
    RaycastHit hit;
    int frame = 0;
    // The callbacks hold board, hit and frame by reference, so frames may run only while this
    // function's locals are alive.
    board.engine->AddUpdate([&] {
        const Ray ray = board.camera->ScreenPointToRay(Float2(float(frame % 1080), float(frame % 1920)));
        Physics::Raycast(ray, hit, kAllLayers);
        ++frame;
    });
    // The box at the origin has x = 12, z = 10 and so layer 22 % 3 = 1. The mask for layer 2
    // leaves it out, which makes this a cast that finds nothing.
    board.engine->AddFixedUpdate([&] { Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit, 1 << 2); });
    Routines::Start(Routine().Repeat([] { return 0.1f; }));
    GameObject* fx = GameObject::Create("Sparks");
    auto* sparks = fx->AddComponent<ParticleSystem>(512);
    sparks->looping = true;
    sparks->rateOverTime = 200.0f;
    sparks->bursts = {{0.0f, 30}};
    sparks->colorOverLifetimeEnabled = true;
    sparks->colorOverLifetime.SetKeys({{Color(1.0f), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    sparks->Play();
    GameObject* rig = GameObject::Create("Rig");
    auto* vcam = rig->AddComponent<VirtualCamera>();
    // Indices 10 and 250 belong to i = 5 and i = 125, both odd: these targets change scale but
    // stay in place.
    vcam->follow = board.boxes[10];
    vcam->lookAt = board.boxes[250];
    vcam->noise.amplitudeGain = vcam->noise.frequencyGain = 1.0f;
    board.camera->GetGameObject()->AddComponent<CameraBrain>();
    auto* headless = board.engine->BackendAs<HeadlessBackend>();

    // Warm-up with the same input pattern: pools and lists reach their size.
    for (int i = 0; i < 300; ++i) {
        // The flag is true at 0, 100 and 200 and false at 50, 150 and 250, so the counted loop,
        // starting with true, carries on the alternation.
        if (i % 50 == 0) headless->SetPointer(float(i), float(i), i % 100 == 0);
        board.engine->RunFrame();
    }
    constexpr int kFrames = 1000;
    const long before = bench::AllocationCount();
    for (int i = 0; i < kFrames; ++i) {
        if (i % 50 == 0) headless->SetPointer(float(i), float(i), i % 100 == 0);
        board.engine->RunFrame();
    }
    // Read before printing, so that anything printf allocates stays out of the figure.
    const long allocations = bench::AllocationCount() - before;
    // Whole-number division hides a small remainder: 999 allocations print as 0 here, and the next
    // line then shows the exact total.
    std::printf("allocations per steady frame: %ld\n", allocations / kFrames);
    if (allocations % kFrames) std::printf("(%ld allocations over %d frames)\n", allocations, kFrames);
}

}  // namespace

int main(int argc, char** argv) {
    // Runs ahead of argument parsing, so the figure is printed whatever filter is given, and its
    // board is gone before the benchmarks build theirs.
    CountSteadyFrameAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
