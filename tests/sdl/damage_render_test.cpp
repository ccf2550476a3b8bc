// Drawing only what changed gives, frame for frame, the pixels that drawing everything gives: the same
// scripted game is played twice, once each way, through a drop that bursts a row (particles, floating
// texts, the camera's shake), a drag, and panels opening over the board. Software GL may round a blended
// pixel one step differently inside a scissor rectangle, so pixels may differ by a few steps; a missed
// redraw leaves whole shapes behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "automation/ScriptRunner.hpp"
#include "config/AssetLoader.hpp"
#include "config/ConfigBundle.hpp"
#include "engine/DebugConsole.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/sdl/SdlBackend.hpp"
#include "game/GameSession.hpp"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kKeepEvery = 3;  // frames kept for comparison; a stale tile stays stale for many frames
constexpr int kTolerance = 3;  // per channel, of 255

// A 5 x 5 board full but for (4, 0), which a pink block completes into a row of pinks, and two free cells.
std::unique_ptr<ConfigBundle> RowToBurst() {
    auto configs = AssetLoader::Load(GameSession::DefaultAssetFolder());
    configs->tutorialConfig = ScriptableTutorialConfig{};
    static const Int3 mixed[] = {{0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    std::vector<Tile> tiles;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            Tile t;
            t.Position = {x, y};
            const bool free = (y == 0 && x == 4) || (x == 1 && y == 3) || (x == 3 && y == 4);
            t.HasBlock = !free;
            t.BlockColor = y == 0 ? Int3{1, 0, 0} : mixed[std::size_t(x + 2 * y) % std::size(mixed)];
            tiles.push_back(t);
        }
    ScriptableLevelConfig level;
    level.GridSize({5, 5});
    level.TargetScore(100000);
    level.Tiles(std::move(tiles));
    BlockSettings pink;
    pink.BlockColor = BlockColor::Pink;
    pink.BlockType = BlockType::Single;
    level.LevelBlocks({pink, pink, pink});
    std::vector<ScriptableLevelConfig> levels(2, level);
    configs->levelSet.LevelConfigs(std::move(levels));
    return configs;
}

struct Played {
    std::vector<std::vector<std::uint8_t>> frames;  // every kKeepEvery-th frame's pixels
    double redrawn = 0.0;                           // mean share of the pixels drawn again
};

// Pixels differing by more than kTolerance in any channel.
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > kTolerance) {
                ++n;
                break;
            }
    return n;
}

// Plays the script with or without drawing whole frames; false when this machine has no OpenGL ES 3.
bool Play(bool wholeFrames, Played& played) {
    auto scripted = std::make_unique<engine::HeadlessBackend>();
    scripted->SetScreen(kWidth, kHeight);
    engine::MemoryPreferenceStore store;
    SessionSettings settings;
    settings.configs = RowToBurst();
    settings.store = &store;
    engine::sdl::WindowSettings window;
    window.redrawWholeFrames = wholeFrames;
    try {
        settings.backend = engine::sdl::CreateRenderBackend(std::move(scripted), window);
    } catch (const std::exception&) {
        return false;
    }
    engine::sdl::SdlBackend* sdl = engine::sdl::Find(*settings.backend);
    GameSession session(std::move(settings));
    std::ostringstream out;
    ScriptRunner runner(session, out, out);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0, frames = 0;
    const auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            session.RunFrames(1);
            EXPECT_TRUE(sdl->ReadFrame(rgba, w, h));
            if (frames % kKeepEvery == 0) played.frames.push_back(rgba);
            played.redrawn += sdl->LastFrame().redrawnShare;
            ++frames;
        }
    };
    run(30);
    runner.Drag({4, 0});  // the drag's own frames move the block under the finger
    run(90);
    runner.Drag({1, 3});
    run(30);
    engine::DebugConsole::Global().Run("OpenCompletePanel");
    run(60);
    engine::DebugConsole::Global().Run("OpenFailPanel");
    run(60);
    played.redrawn /= double(frames);
    return true;
}

TEST(DamageRenderTest, DrawingOnlyWhatChangedGivesTheSamePixelsAsDrawingEverything) {
    Played partial, whole;
    if (!Play(false, partial) || !Play(true, whole)) GTEST_SKIP() << "no OpenGL ES 3 context here";
    ASSERT_EQ(partial.frames.size(), whole.frames.size());
    for (std::size_t i = 0; i < partial.frames.size(); ++i)
        ASSERT_EQ(Differing(partial.frames[i], whole.frames[i]), 0) << "frame " << i * kKeepEvery;
    // And it did save work: far from every pixel was drawn again.
    EXPECT_LT(partial.redrawn, 0.8);
    EXPECT_DOUBLE_EQ(whole.redrawn, 1.0);
}

}  // namespace
