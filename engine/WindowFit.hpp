#pragma once
// Where a portrait game window goes on a desktop: pure arithmetic on screen rectangles, so it is tested
// without a display.

namespace engine {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The smallest window whose layout still shows every control (a quarter of the 1080 x 1920 reference,
// rounded down to 9:16).
inline constexpr int kMinWindowWidth = 270;
inline constexpr int kMinWindowHeight = 480;

// The largest 9:16 window within 90 % of the usable area's height and width, centred on it; never below the
// minimum size.
ScreenRect FitPortraitWindow(const ScreenRect& usable);

// Whether a remembered window can still be grabbed on `usable`: its top band (where the title bar is) lies
// at least partly on it. Screens change between runs; a window left off every screen is placed afresh.
bool Reachable(const ScreenRect& window, const ScreenRect& usable);

}  // namespace engine
