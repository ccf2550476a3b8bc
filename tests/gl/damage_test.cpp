// Which tiles of the frame are drawn again: exactly those whose items changed, as disjoint rectangles; and
// which tiles the last drawn frame redrew that this one leaves alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/gl/Damage.hpp"

namespace {

using engine::gl::DamageTracker;
using engine::gl::PixelRect;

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
    d.Finish();
    return d.Changed();
}

// Pixel (x, y) lies in how many of `rects`.
int Count(const std::vector<PixelRect>& rects, int px, int py) {
    int n = 0;
    for (const PixelRect& r : rects)
        n += px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height;
    return n;
}

bool Covered(const std::vector<PixelRect>& rects, int px, int py) {
    return Count(rects, px, py) > 0;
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
    // A 20-pixel item with its margins spans at most this many tiles each way.
    constexpr long span = (20 + 2 * long(engine::gl::PixelBounds::kMargin)) / kTile + 2;
    EXPECT_LE(Area(rects), 2 * span * span * kTile * kTile);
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
    d.Finish();
    const auto resized = d.Changed();
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].width, kW / 2);
}

TEST(DamageTest, ChangedTilesAreCoveredExactlyOnceAndNothingElseIs) {
    // 650 x 452 is not a whole number of tiles: the last column and row are partial.
    constexpr int w = kW + 10, h = kH + 4;
    DamageTracker d;
    std::vector<Item> items;
    for (int i = 0; i < 40; ++i)
        items.push_back({float((i * 97) % (w - 10)), float((i * 53) % (h - 10)), 4, std::uint64_t(i)});
    items.push_back({float(w - 5), float(h - 3), 2, 99});
    const auto frame = [&] {
        d.Begin(w, h, 1);
        for (const Item& i : items)
            d.Add(i.x, i.y, i.x + i.size, i.y + i.size, i.look);
        d.Finish();
    };
    frame();
    // Every other item changes; a tile is redrawn when any item in it changed.
    std::vector<bool> changedTile(std::size_t((w / kTile + 1) * (h / kTile + 1)), false);
    const auto tileOf = [&](int px, int py) {
        return std::size_t((py / kTile) * (w / kTile + 1) + px / kTile);
    };
    for (std::size_t k = 0; k < items.size(); k += 2) {
        items[k].look += 100;
        const Item& i = items[k];
        const float m = engine::gl::PixelBounds::kMargin;
        for (float y : {i.y - m, i.y + i.size + m})
            for (float x : {i.x - m, i.x + i.size + m})
                if (x >= 0 && y >= 0)
                    changedTile[tileOf(std::min(int(x), w - 1), std::min(int(y), h - 1))] = true;
    }
    frame();
    ASSERT_FALSE(d.Whole());
    const auto& rects = d.Changed();
    for (int py = 0; py < h; py += kTile / 2)
        for (int px = 0; px < w; px += kTile / 2)
            ASSERT_EQ(Count(rects, px, py), changedTile[tileOf(px, py)] ? 1 : 0) << px << "," << py;
    for (const PixelRect& r : rects) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, w);
        EXPECT_LE(r.y + r.height, h);
    }
    const PixelRect b = d.Bounds();
    for (const PixelRect& r : rects) {
        EXPECT_TRUE(Covered({b}, r.x, r.y));
        EXPECT_TRUE(Covered({b}, r.x + r.width - 1, r.y + r.height - 1));
    }
    // A block of changed tiles is one rectangle, not one per row.
    DamageTracker block;
    for (std::uint64_t look : {1, 2}) {
        block.Begin(w, h, 1);
        block.Add(2 * kTile + 4, 2 * kTile + 4, 5 * kTile - 4, 5 * kTile - 4, look);  // tiles 2 to 4
        block.Finish();
    }
    ASSERT_EQ(block.Changed().size(), 1u);
    EXPECT_EQ(block.Changed()[0].Area(), 9L * kTile * kTile);
}

TEST(DamageTest, TilesLeftAloneAfterBeingRedrawnAreReleasedOnceSomethingIsDrawnAgain) {
    DamageTracker d;
    std::vector<Item> items = {{100, 100, 20, 7}, {400, 300, 20, 9}};
    Frame(d, items);
    EXPECT_TRUE(d.Released().empty());  // a whole frame
    // After a whole frame, every tile but the changed ones is released.
    items[0].look = 8;
    Frame(d, items);
    EXPECT_EQ(Count(d.Released(), 110, 110), 0);
    EXPECT_EQ(Count(d.Released(), 410, 310), 1);
    EXPECT_EQ(Count(d.Released(), 5, 5), 1);
    // Frames that draw nothing release nothing and keep the redrawn tiles for the next one that draws.
    Frame(d, items);
    EXPECT_TRUE(d.Changed().empty());
    EXPECT_TRUE(d.Released().empty());
    items[1].look = 10;
    Frame(d, items);
    EXPECT_EQ(Count(d.Released(), 110, 110), 1);
    EXPECT_EQ(Count(d.Released(), 410, 310), 0);
    EXPECT_EQ(Count(d.Released(), 5, 5), 0);  // released long ago
    // An item reaches what is redrawn only through a changed tile.
    EXPECT_TRUE(d.Touches({395, 295, 405, 305}));
    EXPECT_FALSE(d.Touches({95, 95, 125, 125}));
    EXPECT_FALSE(d.Touches({}));
}

TEST(DamageTest, ProjectedShapesAreClippedAtTheEye) {
    const engine::Mat4 proj = glm::perspective(glm::radians(60.0f), float(kW) / float(kH), 0.3f, 100.0f);
    DamageTracker d;
    const auto frame = [&](const std::vector<engine::Float3>& points, std::uint64_t look) {
        d.Begin(kW, kH, 1);
        d.AddProjected(proj, points.data(), int(points.size()), look);
        d.Finish();
        return d.Changed();
    };
    // GL's view space looks along -z: a quad behind the eye shows nothing, before or after it changes.
    const std::vector<engine::Float3> behind = {{-1, -1, 2}, {1, -1, 2}, {1, 1, 2}};
    frame(behind, 1);
    EXPECT_TRUE(frame(behind, 2).empty());
    // A small quad in front redraws only its own neighbourhood.
    const std::vector<engine::Float3> ahead = {{-0.1f, -0.1f, -5}, {0.1f, -0.1f, -5}, {0.1f, 0.1f, -5}};
    frame(ahead, 3);
    const auto small = frame(ahead, 4);
    ASSERT_FALSE(small.empty());
    EXPECT_TRUE(Covered(small, kW / 2 + 1, kH / 2 + 1));
    EXPECT_LE(Area(small), 4L * kTile * kTile);
    // A long sliver reaching from in front to behind the eye is bounded by what shows of it.
    const std::vector<engine::Float3> reaching = {{2, -0.1f, -5}, {2.1f, -0.1f, 5}, {2.1f, 0.1f, -5}};
    frame(reaching, 5);
    const auto sliver = frame(reaching, 6);
    ASSERT_FALSE(sliver.empty());
    EXPECT_LT(Area(sliver), long(kW) * kH);
}

TEST(DamageTest, CopiedPixelsRedrawOnlyTheTilesTheyCoverAndFoldsShowWhatLiesWhere) {
    DamageTracker d;
    const auto frame = [&](std::uint64_t look) {
        d.Begin(kW, kH, 1);
        d.AddPixels(2 * kTile, kTile, 3 * kTile, 2 * kTile, look);  // exactly one tile, no margin
        d.AddPixels(-40, -40, kTile + 1, 5, look);                  // clipped to the frame
        d.Finish();
        return d.Changed();
    };
    frame(1);
    const auto changed = frame(2);
    EXPECT_EQ(Area(changed), 3L * kTile * kTile);
    EXPECT_TRUE(Covered(changed, 2 * kTile, kTile));
    EXPECT_FALSE(Covered(changed, 3 * kTile, kTile));
    // The frame's folds tell covered tiles from empty ones, and stay as they were while nothing changes.
    const auto cols = std::size_t(d.Columns());
    const std::uint64_t covered = d.Folds()[cols + 2];
    EXPECT_NE(covered, DamageTracker::kEmptyTile);
    EXPECT_EQ(d.Folds()[cols + 3], DamageTracker::kEmptyTile);
    EXPECT_TRUE(frame(2).empty());
    EXPECT_EQ(d.Folds()[cols + 2], covered);
}

TEST(DamageTest, ClusteredRectanglesCoverEveryChangeInFewBoxes) {
    struct Case {
        std::vector<PixelRect> rects;
        std::size_t most;
        std::size_t boxes;  // expected
    };
    const std::vector<Case> cases = {
        {{}, 4, 0},
        {{{0, 0, 16, 16}}, 4, 1},
        // Neighbours merge for nothing; far-apart changes stay apart while few.
        {{{0, 0, 16, 16}, {16, 0, 16, 16}, {400, 400, 16, 16}}, 4, 2},
        // More far-apart changes than boxes allowed: the closest merge first.
        {{{0, 0, 16, 16}, {200, 0, 16, 16}, {0, 400, 16, 16}, {600, 400, 16, 16}, {40, 0, 16, 16}}, 3, 3},
    };
    std::vector<PixelRect> out;
    for (const Case& c : cases) {
        engine::gl::Cluster(c.rects, c.most, 64 * 64, out);
        EXPECT_EQ(out.size(), c.boxes);
        for (const PixelRect& r : c.rects)
            for (int y = r.y; y < r.y + r.height; y += 4)
                for (int x = r.x; x < r.x + r.width; x += 4)
                    EXPECT_TRUE(Covered(out, x, y)) << x << ", " << y;
    }
    // The two at the top left are the ones joined.
    EXPECT_TRUE(Covered(out, 20, 5));
    EXPECT_FALSE(Covered(out, 100, 300));
    // Past a few dozen, one box holds them all.
    std::vector<PixelRect> many;
    for (int i = 0; i < 60; ++i)
        many.push_back({(i % 10) * 64, (i / 10) * 64, 16, 16});
    engine::gl::Cluster(many, 6, 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Area(), long(9 * 64 + 16) * long(5 * 64 + 16));
}

}  // namespace
