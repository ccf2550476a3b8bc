// The atlas's packing: a new page costs its whole size in memory, so room left in existing shelves is used,
// and images no longer drawn are overwritten, before another page is made.

#include "engine/gl/AtlasPacker.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

using Atlas = engine::gl::AtlasPacker;

class AtlasTest : public ::testing::Test {
  protected:
    const engine::gl::AtlasRegion* Add(std::uint64_t key, int w, int h) {
        engine::gl::AtlasBox box;
        return atlas->Place(key, w, h, box);
    }

    // Fills every column but the first (which holds the white patch) with images kept on screen.
    void FillOtherColumns() {
        for (int k = 1; k < Atlas::kColumns; ++k)
            ASSERT_NE(Add(kFiller + k, kWidest, kTall - 2), nullptr);
    }

    // A frame that draws the fillers and `keys`.
    void Frame(std::initializer_list<std::uint64_t> keys) {
        atlas->BeginFrame();
        for (int k = 1; k < Atlas::kColumns; ++k)
            atlas->Find(kFiller + k);
        for (std::uint64_t key : keys)
            ASSERT_NE(atlas->Find(key), nullptr) << key;
    }

    static constexpr std::uint64_t kFiller = 1000;
    static constexpr int kWidest = Atlas::kWidestImage;
    static constexpr int kTall = Atlas::kPageHeight;
    static constexpr int kFree = kTall - 10;  // the first column's height under the white patch's shelf

    std::unique_ptr<Atlas> atlas = std::make_unique<Atlas>();
};

TEST_F(AtlasTest, ImagesOfManyHeightsShareOnePage) {
    // Each height needs a shelf of its own; shelves across the whole page would need three pages for these.
    for (int h = 20; h < 80; ++h) {
        const auto* region = Add(std::uint64_t(h), 30, h);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->page, 0) << h;
    }
}

TEST_F(AtlasTest, FillsRoomInATallerShelfBeforeMakingAPage) {
    // A tall shelf with most of its width free, then the rest of the page's height taken in one go.
    FillOtherColumns();
    ASSERT_NE(Add(1, 100, 300), nullptr);
    ASSERT_NE(Add(2, kWidest, kFree - 302 - 2), nullptr);
    ASSERT_EQ(atlas->PageCount(), 1);

    // Too short for the tall shelf by the usual rule, and there is no height left for a shelf of its own.
    const auto* small = Add(3, 50, 150);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->page, 0);
    EXPECT_EQ(atlas->PageCount(), 1);

    // Once the page is really full, the next image goes to a new page.
    const auto* wide = Add(4, kWidest, 200);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->page, 1);
    EXPECT_EQ(atlas->PageCount(), 2);
}

TEST_F(AtlasTest, ReusesTheLeastRecentlyDrawnShelfBeforeMakingAPage) {
    // Two shelves fill the first column: one whose image is still drawn, one whose image no longer is.
    FillOtherColumns();
    const int half = kFree / 2 - 2;
    ASSERT_NE(Add(1, kWidest, half), nullptr);
    ASSERT_NE(Add(2, kWidest, half), nullptr);
    for (int f = 0; f < 3; ++f)
        Frame({1});
    const auto* next = Add(3, 400, half - 10);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(atlas->PageCount(), 1);
    EXPECT_EQ(atlas->Recycles(), 1);
    EXPECT_EQ(atlas->Find(2), nullptr);  // its pixels were overwritten
    EXPECT_NE(atlas->Find(1), nullptr);
    EXPECT_EQ(atlas->Resets(), 0);
    // Nothing stale is left and the page is full: a new page.
    ASSERT_NE(Add(4, kWidest, half), nullptr);
    EXPECT_EQ(atlas->PageCount(), 2);
}

TEST_F(AtlasTest, OverwritesTheOldestStaleImageBesideImagesStillDrawn) {
    // One shelf of four images side by side fills the first column; 1 and 3 stay on screen, 4 was drawn
    // after 2.
    FillOtherColumns();
    const int quarter = Atlas::kColumnWidth / 4 - 2;
    for (std::uint64_t key = 1; key <= 4; ++key)
        ASSERT_NE(Add(key, quarter, kFree - 2), nullptr);
    Frame({1, 3, 4});
    for (int f = 0; f < 3; ++f)
        Frame({1, 3});
    const auto* next = Add(5, quarter, 500);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(atlas->PageCount(), 1);
    EXPECT_EQ(atlas->Find(2), nullptr);
    EXPECT_NE(atlas->Find(4), nullptr);
    // No stale stretch is wide enough now (5 sits where 2 was), and drawn images are never overwritten.
    ASSERT_NE(Add(6, quarter + 100, 500), nullptr);
    EXPECT_EQ(atlas->PageCount(), 2);
    for (std::uint64_t key : {1, 3, 4, 5})
        EXPECT_NE(atlas->Find(key), nullptr) << key;
}

TEST_F(AtlasTest, JoinsStaleShelvesOneAboveTheOtherForATallImage) {
    // Three shelves fill the first column; the top two are no longer drawn.
    FillOtherColumns();
    const int third = kFree / 3 - 2;
    for (std::uint64_t key = 1; key <= 3; ++key)
        ASSERT_NE(Add(key, kWidest, third), nullptr);
    const int topRow = int(atlas->Find(1)->uv1.y * float(kTall) + 0.5f);
    for (int f = 0; f < 3; ++f)
        Frame({3});
    const auto* tall = Add(4, 300, third + 100);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(atlas->PageCount(), 1);
    EXPECT_EQ(int(tall->uv1.y * float(kTall) + 0.5f), topRow);
    EXPECT_EQ(atlas->Find(1), nullptr);
    EXPECT_EQ(atlas->Find(2), nullptr);
    EXPECT_NE(atlas->Find(3), nullptr);
    EXPECT_EQ(atlas->Resets(), 0);
}

}  // namespace
