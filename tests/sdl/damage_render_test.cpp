// Drawing only what changed gives, frame for frame, the pixels that drawing everything gives: the same
// scripted game is played twice, once each way, through a drop that bursts a row (particles, floating
// texts, the camera's shake), a drag, and panels opening over the board. Software GL may round a blended
// pixel one step differently inside a scissor rectangle, so pixels may differ by a few steps; a missed
// redraw leaves whole shapes behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "common/RenderedGame.hpp"
#include "engine/DebugConsole.hpp"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kKeepEvery = 3;  // frames kept for comparison; a stale tile stays stale for many frames
constexpr int kTolerance = 3;  // per channel, of 255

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
bool Play(bool wholeFrames, int samples, Played& played) {
    engine::sdl::WindowSettings window;
    window.redrawWholeFrames = wholeFrames;
    window.samples = samples;
    // A 5 x 5 board whose bottom row bursts at the first drop on (4, 0).
    std::unique_ptr<testing_support::RenderedGame> game;
    try {
        game = std::make_unique<testing_support::RenderedGame>(
            testing_support::RowToBurst(5, {{1, 3}, {3, 4}}), kWidth, kHeight, window);
    } catch (const std::exception&) {
        return false;
    }
    GameSession& session = *game->session;
    ScriptRunner& runner = *game->runner;
    engine::sdl::SdlBackend* sdl = game->sdl;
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

// Without multisampling, as offscreen, and with it, as windows have by default.
class DamageRenderTest : public ::testing::TestWithParam<int> {};

TEST_P(DamageRenderTest, DrawingOnlyWhatChangedGivesTheSamePixelsAsDrawingEverything) {
    Played partial, whole;
    if (!Play(false, GetParam(), partial) || !Play(true, GetParam(), whole))
        GTEST_SKIP() << "no OpenGL ES 3 context here";
    ASSERT_EQ(partial.frames.size(), whole.frames.size());
    for (std::size_t i = 0; i < partial.frames.size(); ++i)
        ASSERT_EQ(Differing(partial.frames[i], whole.frames[i]), 0) << "frame " << i * kKeepEvery;
    // And it did save work: far from every pixel was drawn again.
    EXPECT_LT(partial.redrawn, 0.8);
    EXPECT_DOUBLE_EQ(whole.redrawn, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Samples, DamageRenderTest, ::testing::Values(0, 2));

}  // namespace
