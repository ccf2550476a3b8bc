// The atlas's packing: a new page costs its whole size in memory, so room left in existing shelves is used
// before another page is made.

#include "engine/sdl/Atlas.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/sdl/GlWindow.hpp"

namespace {

using engine::sdl::Atlas;

class AtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::sdl::GlWindowOptions options;
        options.offscreen = true;
        options.width = options.height = 16;
        try {
            window = std::make_unique<engine::sdl::GlWindow>(options);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no OpenGL ES 3 context here: " << e.what();
        }
        atlas = std::make_unique<Atlas>();
    }

    void TearDown() override {
        atlas.reset();
        window.reset();
    }

    const engine::sdl::AtlasRegion* Add(std::uint64_t key, int w, int h) {
        pixels.assign(std::size_t(w) * std::size_t(h) * 4, 255);
        return atlas->Add(key, w, h, pixels.data());
    }

    std::unique_ptr<engine::sdl::GlWindow> window;
    std::unique_ptr<Atlas> atlas;
    std::vector<std::uint8_t> pixels;
};

TEST_F(AtlasTest, FillsRoomInATallerShelfBeforeMakingAPage) {
    constexpr int kPage = Atlas::kPageSize;
    // A tall shelf with most of its width free, then the rest of the page's height taken in one go.
    ASSERT_NE(Add(1, 100, 300), nullptr);
    const int used = 10 + 302;  // the white patch's shelf and the tall one, padding included
    ASSERT_NE(Add(2, kPage - 2, kPage - used - 2), nullptr);
    ASSERT_EQ(atlas->PageCount(), 1);

    // Too short for the tall shelf by the usual rule, and there is no height left for a shelf of its own.
    const auto* small = Add(3, 50, 150);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->page, 0);
    EXPECT_EQ(atlas->PageCount(), 1);

    // Once the page is really full, the next image goes to a new page.
    const auto* wide = Add(4, kPage - 2, 200);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->page, 1);
    EXPECT_EQ(atlas->PageCount(), 2);
}

TEST_F(AtlasTest, ReusesTheLeastRecentlyDrawnShelfBeforeMakingAPage) {
    constexpr int kPage = Atlas::kPageSize;
    // Two shelves fill the page: one whose image is still drawn, one whose image no longer is.
    const int half = (kPage - 10) / 2 - 2;
    ASSERT_NE(Add(1, kPage - 2, half), nullptr);
    ASSERT_NE(Add(2, kPage - 2, half), nullptr);
    for (int f = 0; f < 3; ++f) {
        atlas->BeginFrame();
        ASSERT_NE(atlas->Find(1), nullptr);
    }
    const auto* next = Add(3, 400, half - 10);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(atlas->PageCount(), 1);
    EXPECT_EQ(atlas->RecycledShelves(), 1);
    EXPECT_EQ(atlas->Find(2), nullptr);  // its pixels were overwritten
    EXPECT_NE(atlas->Find(1), nullptr);
    EXPECT_EQ(atlas->Resets(), 0);
    // Nothing stale is left and the page is full: a new page.
    ASSERT_NE(Add(4, kPage - 2, half), nullptr);
    EXPECT_EQ(atlas->PageCount(), 2);
}

}  // namespace
