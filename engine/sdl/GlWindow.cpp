#include "engine/sdl/GlWindow.hpp"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/sdl/SdlBackend.hpp"

namespace engine::sdl {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// Keeps the graphics libraries the first context loaded in memory until the process ends. The drivers hold
// allocations for the life of the process; unloaded when SDL lets go of the context, they would leave those
// behind unreachable and nameless, and the leak checker of sanitized builds would blame us for them.
void PinGraphicsLibraries() {
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    std::ifstream maps("/proc/self/maps");
    static const char* const kParts[] = {"_dri.so", "libEGL", "libGLES", "libGLX", "libgallium", "libglapi"};
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        for (const char* part : kParts)
            if (path.find(part) != std::string::npos) {
                dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                break;
            }
    }
}

}  // namespace

GlWindow::GlWindow(const GlWindowOptions& options) : _offscreen(options.offscreen) {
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
        if (options.fullscreen && !_offscreen) SetFullscreen(true);
        _context = SDL_GL_CreateContext(_window);
        if (!_context) Fail("no OpenGL ES 3.0 context");
        PinGraphicsLibraries();
        SDL_GL_MakeCurrent(_window, _context);
        if (SDL_GL_SetSwapInterval(!_offscreen && options.vsync ? 1 : 0) != 0) SDL_GL_SetSwapInterval(0);
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        _samples = options.samples > 1 ? std::min(options.samples, int(maxSamples)) : 0;
    } catch (...) {
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

GlWindow::~GlWindow() {
    if (_lastFrame) glDeleteSync(_lastFrame);
    FreeTarget();
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
}

void GlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
}

float GlWindow::Dpi() const {
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0.0f;
    // The drawable may hold more pixels than the window has points.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    WindowSize(ww, wh);
    DrawableSize(dw, dh);
    return dpi * float(dw) / float(ww);
}

ScreenRect GlWindow::ChooseRect(const GlWindowOptions& options) const {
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

ScreenRect GlWindow::WindowedRect() const {
    if (_fullscreen) return _windowed;
    ScreenRect r;
    SDL_GetWindowPosition(_window, &r.x, &r.y);
    SDL_GetWindowSize(_window, &r.width, &r.height);
    return r;
}

void GlWindow::SetFullscreen(bool fullscreen) {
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

void GlWindow::FreeTarget() {
    const GLuint fbos[] = {_resolveFbo, _msaaFbo};
    const GLuint rbs[] = {_resolveColor, _resolveDepth, _msaaColor, _msaaDepth};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    _resolveFbo = _resolveColor = _resolveDepth = _msaaFbo = _msaaColor = _msaaDepth = 0;
    _hasFrame = false;
}

void GlWindow::MakeTarget(int width, int height) {
    FreeTarget();
    const auto buffer = [&](GLuint& rb, int samples, GLenum format, GLenum attachment) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, rb);
    };
    glGenFramebuffers(1, &_resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
    buffer(_resolveColor, 0, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    // 16-bit depth is plenty for a board seen from a few units away, and software GL clears and tests it in
    // a third of the time 24-bit depth takes.
    if (_samples <= 1) buffer(_resolveDepth, 0, GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("frame target incomplete");
    if (_samples > 1) {
        glGenFramebuffers(1, &_msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaaFbo);
        buffer(_msaaColor, _samples, GL_RGBA8, GL_COLOR_ATTACHMENT0);
        buffer(_msaaDepth, _samples, GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Some drivers refuse the multisampled pair; draw without it.
            glDeleteFramebuffers(1, &_msaaFbo);
            const GLuint rbs[] = {_msaaColor, _msaaDepth};
            glDeleteRenderbuffers(2, rbs);
            _msaaFbo = _msaaColor = _msaaDepth = 0;
            _samples = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
            buffer(_resolveDepth, 0, GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT);
        }
    }
    _frameWidth = width;
    _frameHeight = height;
}

void GlWindow::BeginFrame(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != _frameWidth || height != _frameHeight || !_resolveFbo) MakeTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _msaaFbo ? _msaaFbo : _resolveFbo);
    glViewport(0, 0, width, height);
}

void GlWindow::EndFrame() {
    if (_msaaFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
        glBlitFramebuffer(0, 0, _frameWidth, _frameHeight, 0, 0, _frameWidth, _frameHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    _hasFrame = true;
    if (_offscreen) {
        // Nothing is swapped here, so the frame must be flushed: left queued, the driver would keep every
        // frame's streamed buffers alive.
        glFlush();
    } else {
        int dw = 1, dh = 1;
        DrawableSize(dw, dh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, dw, dh);
        glBlitFramebuffer(0, 0, _frameWidth, _frameHeight, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        SDL_GL_SwapWindow(_window);
    }
    Throttle();
    if (++_framesSinceTrim >= kFramesPerTrim) {
        _framesSinceTrim = 0;
        ReturnFreeHeap();
    }
}

void GlWindow::Throttle() {
    if (_lastFrame) {
        // Waiting longer than a second means the driver is stuck anyway.
        glClientWaitSync(_lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000000000));
        glDeleteSync(_lastFrame);
    }
    _lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlWindow::ReturnFreeHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool GlWindow::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!_hasFrame) return false;
    width = _frameWidth;
    height = _frameHeight;
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

}  // namespace engine::sdl
