#pragma once
// The SDL window with its OpenGL ES 3.0 context, and the frame target every frame is drawn into: an
// off-screen framebuffer (multisampled when asked), shown in the window afterwards and kept for read-back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/WindowFit.hpp"
#include "engine/sdl/Gl.hpp"

struct SDL_Window;

namespace engine::sdl {

struct GlWindowOptions {
    std::string title;
    int width = 0, height = 0;  // window size in screen coordinates; 0: fitted to the display
    // Where the window was left last time (windowed position and size); used while it is still reachable.
    std::optional<ScreenRect> remembered;
    bool offscreen = false;  // SDL's offscreen video driver: no display, nothing shown
    bool fullscreen = false;
    bool vsync = true;
    int samples = 4;  // multisampling of the frame target; 0 or 1: none
};

class GlWindow {
  public:
    // Throws NoDisplay without a display, else std::runtime_error naming what failed when no window or
    // context can be had.
    explicit GlWindow(const GlWindowOptions& options);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Window() const { return _window; }
    void* Context() const { return _context; }
    bool Offscreen() const { return _offscreen; }
    // Drawable size in pixels (larger than the window size on HiDPI screens).
    void DrawableSize(int& width, int& height) const;
    // Window size in screen coordinates (what mouse events use).
    void WindowSize(int& width, int& height) const;
    float Dpi() const;
    bool Fullscreen() const { return _fullscreen; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    // The window's windowed position and size (kept while fullscreen), in screen coordinates.
    ScreenRect WindowedRect() const;

    // Binds the frame target at width x height (remade when the size changes) and sets the viewport.
    void BeginFrame(int width, int height);
    // Finishes the frame target and, with a visible window, shows it.
    void EndFrame();
    int FrameWidth() const { return _frameWidth; }
    int FrameHeight() const { return _frameHeight; }
    // The last finished frame as RGBA rows, bottom row first; false before the first frame.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

  private:
    ScreenRect ChooseRect(const GlWindowOptions& options) const;
    void MakeTarget(int width, int height);
    void FreeTarget();
    // Waits for the frame before this one, so at most one frame is queued: unthrottled (offscreen, no vsync)
    // the CPU would run ahead and the driver would hold every queued frame's commands and vertices. One is
    // enough: the rasteriser draws a frame while the next is prepared, and each frame queued costs memory
    // and latency.
    void Throttle();
    // Software GL allocates and frees each frame's bins on the heap, and the holes they leave stay resident
    // unless handed back; every kFramesPerTrim frames the heap's free pages are returned to the system.
    static void ReturnFreeHeap();
    static constexpr int kFramesPerTrim = 120;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
    bool _fullscreen = false;
    ScreenRect _windowed;  // where the window was before going fullscreen
    bool _videoStarted = false;
    int _samples = 0;
    int _frameWidth = 0, _frameHeight = 0;
    bool _hasFrame = false;
    GLuint _resolveFbo = 0, _resolveColor = 0, _resolveDepth = 0;
    GLuint _msaaFbo = 0, _msaaColor = 0, _msaaDepth = 0;
    GLsync _lastFrame = nullptr;  // fence after the frame last ended
    int _framesSinceTrim = 0;
};

}  // namespace engine::sdl
