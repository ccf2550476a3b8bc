/*
 * Tests add cameras, canvases and objects to the engine that SetUp makes, call Render to run one
 * frame and copy its pixels into a shared buffer, then ask which family a pixel or box falls in.
 * The pixel readers look only at that buffer, so Render must come before them, and again after a
 * change to the scene.
 */
#pragma once
// An engine drawing offscreen through the SDL backend with scripted input, and pixel checks by colour family.
// Machines without any OpenGL ES 3 context skip these tests.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/Canvas.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Ui.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/sdl/SdlBackend.hpp"

namespace sdl_test {

// Broad colour classes, so checks survive lighting and antialiasing changes.
enum class Family { Dark, Light, Grey, Red, Orange, Yellow, Green, Cyan, Blue, Purple, Pink };

inline const char* Name(Family f) {
    // Indexed by the enum's value, so the order here must match Family's.
    static const char* const names[] = {"Dark",  "Light", "Grey", "Red",    "Orange", "Yellow",
                                        "Green", "Cyan",  "Blue", "Purple", "Pink"};
    return names[int(f)];
}

inline Family FamilyOf(engine::Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (hi < 0.22f) return Family::Dark;
    const float chroma = hi - lo;
    // Near-greys leave here, which also keeps chroma away from zero in the divisions below.
    if (chroma < 0.12f) return lo > 0.75f ? Family::Light : Family::Grey;
    float hue;
    // Hue in sixths of a turn, counted from the strongest channel. Adding 6 before fmod keeps the
    // red case from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5, which is 330 degrees and
    // Pink.
    if (hi == c.r)
        hue = std::fmod((c.g - c.b) / chroma + 6.0f, 6.0f);
    else if (hi == c.g)
        hue = (c.b - c.r) / chroma + 2.0f;
    else
        hue = (c.r - c.g) / chroma + 4.0f;
    hue *= 60.0f;
    // Red straddles 0 degrees, so it needs both ends of the range.
    if (hue < 15.0f || hue >= 345.0f) return Family::Red;
    if (hue < 40.0f) return Family::Orange;
    if (hue < 70.0f) return Family::Yellow;
    if (hue < 160.0f) return Family::Green;
    if (hue < 200.0f) return Family::Cyan;
    if (hue < 255.0f) return Family::Blue;
    if (hue < 295.0f) return Family::Purple;
    return Family::Pink;
}

class RenderTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        auto scripted = std::make_unique<engine::HeadlessBackend>();
        scripted->SetScreen(kWidth, kHeight);
        // The raw pointer is taken before the move below gives up ownership.
        headless = scripted.get();
        try {
            auto backend = engine::sdl::CreateRenderBackend(std::move(scripted), Settings());
            sdl = engine::sdl::Find(*backend);
            engine = std::make_unique<engine::Engine>(std::move(backend));
        } catch (const std::exception& e) {
            // This returns from SetUp and skips the test body. TearDown still runs, with both
            // pointers it resets empty.
            GTEST_SKIP() << "no OpenGL ES 3 context here: " << e.what();
        }
        ui = std::make_unique<engine::UiSystem>(*engine);
    }

    void TearDown() override {
        // The UI system was built on a reference to the engine, so it goes first.
        ui.reset();
        engine.reset();
    }

    // Called from SetUp, after construction, so a derived fixture's override takes effect.
    virtual engine::sdl::WindowSettings Settings() const { return {}; }

    engine::Camera* AddCamera(engine::Float3 position, engine::Float3 euler, engine::Color background) {
        auto* object = engine::GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetEulerAngles(euler);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->backgroundColor = background;
        return camera;
    }

    engine::Canvas* AddCanvas() {
        auto* object = engine::GameObject::Create("Canvas");
        return object->AddComponent<engine::Canvas>();
    }

    // Draws one frame and reads it back.
    void Render() {
        engine->RunFrame();
        // A failed read leaves only this method; the calling test goes on.
        ASSERT_TRUE(sdl->ReadFrame(frame, width, height));
    }

    // The pixel at screen point (x, y), origin bottom-left, as 0..1 colour.
    engine::Color Pixel(float x, float y) const {
        const int px = std::clamp(int(x), 0, width - 1), py = std::clamp(int(y), 0, height - 1);
        // Rows run bottom up with four bytes a pixel: at width 270, point (10, 2) starts at byte
        // (2 * 270 + 10) * 4 = 2200.
        const std::uint8_t* p = &frame[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4];
        return engine::Color(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    Family FamilyAt(float x, float y) const { return FamilyOf(Pixel(x, y)); }

    // Pixels in the box [x0, x1) x [y0, y1) whose family is `f`.
    int Count(Family f, int x0, int y0, int x1, int y1) const {
        int n = 0;
        // Pixel clamps its coordinates, so a box reaching past the frame counts edge pixels more
        // than once.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += FamilyAt(float(x), float(y)) == f;
        return n;
    }

    engine::HeadlessBackend* headless = nullptr;
    engine::sdl::SdlBackend* sdl = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::UiSystem> ui;
    std::vector<std::uint8_t> frame;
    int width = 0, height = 0;
};

}  // namespace sdl_test

// Compares names instead of enum values, so a failure prints "Orange" and not a number.
#define EXPECT_FAMILY(expected, actual) EXPECT_STREQ(::sdl_test::Name(expected), ::sdl_test::Name(actual))
