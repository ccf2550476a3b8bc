#pragma once
// Screen size and density, and the static Screen facade.

namespace engine {

// Drawable area in pixels and dots per inch (0 when the platform does not know).
struct ScreenMetrics {
    int width = 1080;
    int height = 1920;
    float dpi = 0.0f;
};

// Static access to the current engine's screen metrics (updated from the backend every frame).
class Screen {
  public:
    static int Width();
    static int Height();
    static float Dpi();
};

}  // namespace engine
