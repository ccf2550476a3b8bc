#pragma once
// The SDL window with its OpenGL ES 3.0 context; frames drawn elsewhere (gl::FrameTarget) are shown here.

#include <optional>
#include <string>

#include "engine/WindowFit.hpp"

struct SDL_Window;

namespace engine::gl {
class FrameTarget;
}

namespace engine::sdl {

struct SdlWindowOptions {
    std::string title;
    int width = 0, height = 0;  // window size in screen coordinates; 0: fitted to the display
    // Where the window was left last time (windowed position and size); used while it is still reachable.
    std::optional<ScreenRect> remembered;
    bool offscreen = false;         // SDL's offscreen video driver: no display, nothing shown
    bool fullscreen = false;
    bool vsync = true;
};

class SdlWindow {
  public:
    // Throws NoDisplay without a display, else std::runtime_error naming what failed when no window or
    // context can be had.
    explicit SdlWindow(const SdlWindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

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

    // Finishes the frame drawn into `target` and, with a visible window, shows it.
    void Present(gl::FrameTarget& target);

  private:
    ScreenRect ChooseRect(const SdlWindowOptions& options) const;

    static constexpr int kFramesPerTrim = 120;  // frames between handing the heap's free pages back

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
    bool _fullscreen = false;
    ScreenRect _windowed;  // where the window was before going fullscreen
    bool _videoStarted = false;
    int _framesSinceTrim = 0;
};

}  // namespace engine::sdl
