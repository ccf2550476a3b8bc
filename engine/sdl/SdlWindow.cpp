#include "engine/sdl/SdlWindow.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/desktop/ProcessMemory.hpp"
#include "engine/gl/FrameTarget.hpp"
#include "engine/gl/Gl.hpp"

namespace engine::sdl {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

SdlWindow::SdlWindow(const SdlWindowOptions& options) : _offscreen(options.offscreen) {
    if (_offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no video");
    _videoStarted = true;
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
        if (options.fullscreen && !_offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(options.width, 1), std::max(options.height, 1), flags);
        if (!_window) Fail("no window");
        _context = SDL_GL_CreateContext(_window);
        if (!_context) Fail("no OpenGL ES 3.0 context");
        desktop::PinGraphicsLibraries();
        SDL_GL_MakeCurrent(_window, _context);
        if (SDL_GL_SetSwapInterval(!_offscreen && options.vsync ? 1 : 0) != 0) SDL_GL_SetSwapInterval(0);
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

void SdlWindow::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::Present(gl::FrameTarget& target) {
    target.EndFrame();
    if (_offscreen) {
        // Nothing is swapped here, so the frame must be flushed: left queued, the driver would keep every
        // frame's streamed buffers alive.
        glFlush();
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
