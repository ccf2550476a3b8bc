#pragma once
// The frame target every frame is drawn into: an off-screen framebuffer (multisampled when asked), shown
// afterwards by whoever owns the window and kept for read-back.

#include <cstdint>
#include <vector>

#include "engine/gl/Gl.hpp"

namespace engine::gl {

// Needs a current OpenGL ES 3.0 context for its whole life.
class FrameTarget {
  public:
    // samples: multisampling asked for; 0 or 1: none. Capped at what the context offers.
    explicit FrameTarget(int samples);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Binds the target at width x height (remade when the size changes) and sets the viewport.
    void Bind(int width, int height);
    // Resolves the multisampled frame into the kept one.
    void EndFrame();
    // Copies the kept frame, scaled, into the window's framebuffer (drawable width x height).
    void Show(int width, int height);
    // Waits for the frame before this one, so at most one frame is queued: unthrottled (offscreen, no vsync)
    // the CPU would run ahead and the driver would hold every queued frame's commands and vertices. One is
    // enough: the rasteriser draws a frame while the next is prepared, and each frame queued costs memory
    // and latency.
    void Throttle();
    int Width() const { return _width; }
    bool Multisampled() const { return _msaaFbo != 0; }
    int Height() const { return _height; }
    // The last finished frame as RGBA rows, bottom row first; false before the first frame.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

  private:
    void Make(int width, int height);
    void Free();

    int _samples = 0;
    int _width = 0, _height = 0;
    bool _hasFrame = false;
    GLuint _resolveFbo = 0, _resolveColor = 0, _resolveDepth = 0;
    GLuint _msaaFbo = 0, _msaaColor = 0, _msaaDepth = 0;
    GLsync _lastFrame = nullptr;  // fence after the frame last ended
};

}  // namespace engine::gl
