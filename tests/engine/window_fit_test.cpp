#include <gtest/gtest.h>

#include "engine/WindowFit.hpp"

using engine::FitPortraitWindow;
using engine::Reachable;
using engine::ScreenRect;

TEST(WindowFit, FirstWindowIsTheLargestPortraitWithinNinetyPercentOfTheUsableHeight) {
    struct Case {
        ScreenRect usable;
        ScreenRect want;
    };
    const Case cases[] = {
        // 1366 x 768 with a 30-pixel panel on top: 664 high, 9:16, centred below the panel.
        {{0, 30, 1366, 738}, {496, 67, 373, 664}},
        {{0, 0, 1920, 1080}, {687, 54, 546, 972}},
        // A portrait screen whose width binds first.
        {{0, 0, 600, 1920}, {30, 480, 540, 960}},
        // A second screen to the right of the first.
        {{1920, 0, 2560, 1440}, {2835, 72, 729, 1296}},
        // Tiny and broken displays still get a usable window, never off the usable area's top-left.
        {{0, 0, 320, 240}, {25, 0, 270, 480}},
        {{0, 0, 0, 0}, {0, 0, 270, 480}},
        {{0, 0, -5, 2147483647}, {0, 1073741583, 270, 480}},
    };
    for (const Case& c : cases) {
        const ScreenRect got = FitPortraitWindow(c.usable);
        EXPECT_EQ(got, c.want) << c.usable.width << "x" << c.usable.height << " gave " << got.x << ","
                               << got.y << " " << got.width << "x" << got.height;
    }
    const ScreenRect small = FitPortraitWindow({0, 30, 1366, 738});
    EXPECT_LE(small.y + small.height, 30 + 738);
    EXPECT_GE(small.width, engine::kMinWindowWidth);
}

TEST(WindowFit, RememberedWindowIsKeptOnlyWhileItsTopCanBeGrabbed) {
    const ScreenRect screen{0, 0, 1366, 768};
    EXPECT_TRUE(Reachable({100, 100, 373, 664}, screen));
    EXPECT_TRUE(Reachable({1200, 0, 373, 664}, screen));     // partly off the right edge
    EXPECT_FALSE(Reachable({1300, 0, 373, 664}, screen));    // almost all off it
    EXPECT_FALSE(Reachable({100, -200, 373, 664}, screen));  // title bar above the screen
    EXPECT_FALSE(Reachable({2000, 100, 373, 664}, screen));  // on a screen no longer there
    EXPECT_FALSE(Reachable({100, 800, 373, 664}, screen));   // below the bottom
    EXPECT_FALSE(Reachable({0, 0, 0, 0}, screen));
    EXPECT_FALSE(Reachable({2147483000, 2147483000, 100000, 100000}, screen));
}
