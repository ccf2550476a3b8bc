#include "engine/sdl/SdlWindow.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/desktop/ProcessMemory.hpp"
#include "engine/gl/FrameTarget.hpp"
#include "engine/gl/Gl.hpp"
#include "engine/sdl/SdlBackend.hpp"

namespace engine::sdl {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

SdlWindow::SdlWindow(const SdlWindowOptions& options) : _offscreen(options.offscreen) {
    if (_offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (!_offscreen) throw NoDisplay(std::string("no display found (") + SDL_GetError() + ")");
        Fail("no video");
    }
    _videoStarted = true;
    // Without a display SDL settles for a driver that shows nothing, and the game would run unseen.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !_offscreen && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplay("no display found");
    }
    desktop::MapLargeBlocksApart();
    try {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Frames are drawn into a target of our own and only blitted to the window, so its depth buffer
        // would be memory never used (4 MB at 1080 x 1920).
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (_offscreen) flags |= SDL_WINDOW_HIDDEN;
        const ScreenRect rect = ChooseRect(options);
        _window = SDL_CreateWindow(options.title.c_str(), rect.x, rect.y, rect.width, rect.height, flags);
        if (!_window) Fail("no window");
        _windowed = rect;
        if (!_offscreen) SDL_SetWindowMinimumSize(_window, kMinWindowWidth, kMinWindowHeight);
        _context = SDL_GL_CreateContext(_window);
        if (!_context) Fail("no OpenGL ES 3.0 context");
        desktop::PinGraphicsLibraries();
        SDL_GL_MakeCurrent(_window, _context);
        if (SDL_GL_SetSwapInterval(!_offscreen && options.vsync ? 1 : 0) != 0) SDL_GL_SetSwapInterval(0);
        if (options.fullscreen && !_offscreen) SetFullscreen(true);
    } catch (...) {
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The driver's bins and buffers were freed with the context; a window made next starts without them.
    desktop::ReturnFreeHeap();
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
}

void SdlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
}

float SdlWindow::Dpi() const {
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0.0f;
    // The drawable may hold more pixels than the window has points.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    WindowSize(ww, wh);
    DrawableSize(dw, dh);
    return dpi * float(dw) / float(ww);
}

ScreenRect SdlWindow::ChooseRect(const SdlWindowOptions& options) const {
    if (_offscreen)
        return {0, 0, options.width > 0 ? options.width : 540, options.height > 0 ? options.height : 960};
    std::vector<ScreenRect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    if (options.remembered) {
        ScreenRect r = *options.remembered;
        r.width = std::clamp(r.width, kMinWindowWidth, 1 << 15);
        r.height = std::clamp(r.height, kMinWindowHeight, 1 << 15);
        for (const ScreenRect& display : displays)
            if (Reachable(r, display)) return r;
    }
    const ScreenRect usable = displays.empty() ? ScreenRect{0, 0, 600, 1067} : displays.front();
    ScreenRect r = FitPortraitWindow(usable);
    if (options.width > 0 && options.height > 0) {
        r.width = std::max(options.width, kMinWindowWidth);
        r.height = std::max(options.height, kMinWindowHeight);
        r.x = usable.x + (usable.width - r.width) / 2;
        r.y = usable.y + (usable.height - r.height) / 2;
    }
    return r;
}

ScreenRect SdlWindow::WindowedRect() const {
    if (_fullscreen) return _windowed;
    ScreenRect r;
    SDL_GetWindowPosition(_window, &r.x, &r.y);
    SDL_GetWindowSize(_window, &r.width, &r.height);
    return r;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (_offscreen || fullscreen == _fullscreen) return;
    if (fullscreen) {
        _windowed = WindowedRect();
        // Without a window manager nobody answers the fullscreen request, so the window is first made the
        // size of its display by hand; with one, this is what the manager does anyway.
        SDL_Rect display{};
        const int index = std::max(SDL_GetWindowDisplayIndex(_window), 0);
        if (SDL_GetDisplayBounds(index, &display) == 0) {
            SDL_SetWindowPosition(_window, display.x, display.y);
            SDL_SetWindowSize(_window, display.w, display.h);
        }
        SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(_window, 0);
        // SDL only restores the size the window manager changed; put back what the window had.
        SDL_SetWindowSize(_window, _windowed.width, _windowed.height);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
    }
    _fullscreen = fullscreen;
}

void SdlWindow::Present(gl::FrameTarget& target) {
    target.EndFrame();
    if (_offscreen) {
        // Nothing is shown here, so nothing is gained by drawing this frame while the next is prepared:
        // finished now, the driver's bins and streamed buffers of one frame are all it ever holds, where
        // a frame left in flight makes it keep a second frame's (2-3 MB at 1080 x 1920 on software GL).
        glFinish();
    } else {
        int dw = 1, dh = 1;
        DrawableSize(dw, dh);
        target.Show(dw, dh);
        SDL_GL_SwapWindow(_window);
    }
    target.Throttle();
    if (++_framesSinceTrim >= kFramesPerTrim) {
        _framesSinceTrim = 0;
        desktop::ReturnFreeHeap();
    }
}

}  // namespace engine::sdl
