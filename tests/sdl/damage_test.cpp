// Which tiles of the frame are drawn again: only those whose items changed, in few rectangles that cover
// every changed tile.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/sdl/Damage.hpp"

namespace {

using engine::sdl::DamageTracker;
using engine::sdl::PixelRect;

constexpr int kW = 640;
constexpr int kH = 448;
constexpr int kTile = DamageTracker::kTile;

struct Item {
    float x, y, size;
    std::uint64_t look;
};

std::vector<PixelRect> Frame(DamageTracker& d, const std::vector<Item>& items, std::uint64_t key = 1) {
    d.Begin(kW, kH, key);
    for (const Item& i : items)
        d.Add(i.x, i.y, i.x + i.size, i.y + i.size, i.look);
    return d.Finish();
}

bool Covered(const std::vector<PixelRect>& rects, int px, int py) {
    for (const PixelRect& r : rects)
        if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height) return true;
    return false;
}

long Area(const std::vector<PixelRect>& rects) {
    long a = 0;
    for (const PixelRect& r : rects)
        a += r.Area();
    return a;
}

TEST(DamageTest, FirstFrameIsWholeAndAnUnchangedFrameDrawsNothing) {
    DamageTracker d;
    const std::vector<Item> items = {{100, 100, 20, 7}, {300, 200, 40, 9}};
    const auto first = Frame(d, items);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Area(), long(kW) * kH);
    EXPECT_TRUE(Frame(d, items).empty());
    EXPECT_FLOAT_EQ(d.RedrawnShare(), 0.0f);
}

TEST(DamageTest, AMovedItemRedrawsWhereItWasAndWhereItIs) {
    DamageTracker d;
    std::vector<Item> items = {{100, 100, 20, 7}, {500, 350, 20, 9}};
    Frame(d, items);
    items[0].x = 400;
    const auto rects = Frame(d, items);
    ASSERT_FALSE(rects.empty());
    EXPECT_TRUE(Covered(rects, 110, 110));   // old place
    EXPECT_TRUE(Covered(rects, 410, 110));   // new place
    EXPECT_FALSE(Covered(rects, 510, 360));  // the untouched item
    EXPECT_LE(Area(rects), 2L * 4 * kTile * kTile);
}

TEST(DamageTest, ChangedLookOrDrawOrderRedrawsTheTilesTheyShare) {
    DamageTracker d;
    std::vector<Item> items = {{100, 100, 20, 7}, {105, 105, 20, 9}, {400, 300, 20, 11}};
    Frame(d, items);
    std::swap(items[0], items[1]);  // the same items blended in the other order look different
    auto rects = Frame(d, items);
    EXPECT_TRUE(Covered(rects, 110, 110));
    EXPECT_FALSE(Covered(rects, 410, 310));
    items[2].look = 12;
    rects = Frame(d, items);
    EXPECT_TRUE(Covered(rects, 410, 310));
    EXPECT_FALSE(Covered(rects, 110, 110));
}

TEST(DamageTest, AnItemThatLeavesTheFrameRedrawsWhereItWas) {
    DamageTracker d;
    std::vector<Item> items = {{200, 200, 20, 7}};
    Frame(d, items);
    items[0].x = -500;
    EXPECT_TRUE(Covered(Frame(d, items), 210, 210));
    EXPECT_TRUE(Frame(d, items).empty());  // off the frame, it touches nothing
}

TEST(DamageTest, ANewKeyOrSizeOrInvalidationRedrawsEverything) {
    DamageTracker d;
    const std::vector<Item> items = {{100, 100, 20, 7}};
    Frame(d, items, 1);
    EXPECT_EQ(Area(Frame(d, items, 2)), long(kW) * kH);
    d.Invalidate();
    EXPECT_EQ(Area(Frame(d, items, 2)), long(kW) * kH);
    d.Begin(kW / 2, kH, 2);
    const auto resized = d.Finish();
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].width, kW / 2);
}

TEST(DamageTest, ScatteredChangesFitInFewRectanglesThatCoverThemAll) {
    DamageTracker d;
    std::vector<Item> items;
    for (int i = 0; i < 40; ++i)
        items.push_back({float((i * 97) % (kW - 10)), float((i * 53) % (kH - 10)), 4, std::uint64_t(i)});
    Frame(d, items);
    for (Item& i : items)
        i.look += 100;
    const auto rects = Frame(d, items);
    EXPECT_LE(rects.size(), std::size_t(DamageTracker::kMaxRects));
    for (const Item& i : items)
        EXPECT_TRUE(Covered(rects, int(i.x + 2), int(i.y + 2))) << i.x << "," << i.y;
    // Rectangles stay inside the frame, even where the frame is not a whole number of tiles.
    for (const PixelRect& r : rects) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, kW);
        EXPECT_LE(r.y + r.height, kH);
    }
}

TEST(DamageTest, ProjectedShapesAreClippedAtTheEye) {
    const engine::Mat4 proj = glm::perspective(glm::radians(60.0f), float(kW) / float(kH), 0.3f, 100.0f);
    DamageTracker d;
    const auto frame = [&](const std::vector<engine::Vec3>& points, std::uint64_t look) {
        d.Begin(kW, kH, 1);
        d.AddProjected(proj, points.data(), int(points.size()), look);
        return d.Finish();
    };
    // GL's view space looks along -z: a quad behind the eye shows nothing, before or after it changes.
    const std::vector<engine::Vec3> behind = {{-1, -1, 2}, {1, -1, 2}, {1, 1, 2}};
    frame(behind, 1);
    EXPECT_TRUE(frame(behind, 2).empty());
    // A small quad in front redraws only its own neighbourhood.
    const std::vector<engine::Vec3> ahead = {{-0.1f, -0.1f, -5}, {0.1f, -0.1f, -5}, {0.1f, 0.1f, -5}};
    frame(ahead, 3);
    const auto small = frame(ahead, 4);
    ASSERT_FALSE(small.empty());
    EXPECT_TRUE(Covered(small, kW / 2 + 1, kH / 2 + 1));
    EXPECT_LE(Area(small), 4L * kTile * kTile);
    // A long sliver reaching from in front to behind the eye is bounded by what shows of it.
    const std::vector<engine::Vec3> reaching = {{2, -0.1f, -5}, {2.1f, -0.1f, 5}, {2.1f, 0.1f, -5}};
    frame(reaching, 5);
    const auto sliver = frame(reaching, 6);
    ASSERT_FALSE(sliver.empty());
    EXPECT_LT(Area(sliver), long(kW) * kH);
}

}  // namespace
