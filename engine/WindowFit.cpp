#include "engine/WindowFit.hpp"

#include <algorithm>

namespace engine {

ScreenRect FitPortraitWindow(const ScreenRect& usable) {
    // 64-bit intermediates: display sizes come from the system and are not to be trusted to be small.
    long long height = (long long)std::max(usable.height, 0) * 9 / 10;
    long long width = height * 9 / 16;
    const long long maxWidth = (long long)std::max(usable.width, 0) * 9 / 10;
    if (width > maxWidth) {
        width = maxWidth;
        height = width * 16 / 9;
    }
    ScreenRect r;
    r.width = int(std::clamp<long long>(width, kMinWindowWidth, 1 << 16));
    r.height = int(std::clamp<long long>(height, kMinWindowHeight, 1 << 16));
    r.x = int(usable.x + ((long long)usable.width - r.width) / 2);
    r.y = int(usable.y + ((long long)usable.height - r.height) / 2);
    r.x = std::max(r.x, usable.x);
    r.y = std::max(r.y, usable.y);
    return r;
}

bool Reachable(const ScreenRect& window, const ScreenRect& usable) {
    if (window.width <= 0 || window.height <= 0 || usable.width <= 0 || usable.height <= 0) return false;
    // A title bar's worth of the window's top, at least a quarter of the window wide, must be on screen.
    constexpr long long kBand = 32;
    const long long left = std::max<long long>(window.x, usable.x);
    const long long right =
        std::min<long long>((long long)window.x + window.width, (long long)usable.x + usable.width);
    const long long top = std::max<long long>(window.y, usable.y);
    const long long bottom =
        std::min<long long>((long long)window.y + kBand, (long long)usable.y + usable.height);
    return right - left >= std::max<long long>(window.width / 4, 1) && bottom > top;
}

}  // namespace engine
