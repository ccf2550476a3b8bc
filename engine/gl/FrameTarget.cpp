/*
 * Keeps a frame in off-screen renderbuffers that are remade when its size changes. Without
 * multisampling, drawing goes straight into the framebuffer that is later shown and read back;
 * with it, drawing goes into a second framebuffer, whose colour EndFrame resolves into the first.
 * A multisampled frame therefore has to be ended before it is shown or read. Showing and reading
 * leave their own framebuffer bindings behind, so the next frame must bind its target again.
 */
#include "engine/gl/FrameTarget.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine::gl {

FrameTarget::FrameTarget(int samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Zero stands for no multisampling, so a request for 1 becomes 0; a request for 8 where the
    // context offers 4 becomes 4.
    _samples = samples > 1 ? std::min(samples, int(maxSamples)) : 0;
}

FrameTarget::~FrameTarget() {
    if (_lastFrame) glDeleteSync(_lastFrame);
    Free();
}

// GL ignores zero names in deletes, so this also works before the first Make. Clearing `_hasFrame`
// makes ReadFrame return false after a resize until a frame has ended at the new size.
void FrameTarget::Free() {
    const GLuint fbos[] = {_resolveFbo, _msaaFbo};
    const GLuint rbs[] = {_resolveColor, _resolveDepth, _msaaColor, _msaaDepth};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    _resolveFbo = _resolveColor = _resolveDepth = _msaaFbo = _msaaColor = _msaaDepth = 0;
    _hasFrame = false;
}

void FrameTarget::Make(int width, int height) {
    Free();
    // Attaches to whichever framebuffer is bound, so the right one must be bound before each call.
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
            // Staying at 0 keeps later resizes from trying the refused pair again. The kept
            // framebuffer now receives the drawing itself, so it needs the depth buffer it was
            // made without.
            _samples = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
            buffer(_resolveDepth, 0, GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT);
        }
    }
    _width = width;
    _height = height;
}

void FrameTarget::BeginFrame(int width, int height) {
    // A window with no area still gets a 1x1 target, since a framebuffer with zero-sized
    // attachments is incomplete.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != _width || height != _height || !_resolveFbo) Make(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _msaaFbo ? _msaaFbo : _resolveFbo);
    glViewport(0, 0, width, height);
}

void FrameTarget::EndFrame() {
    if (_msaaFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
        // Only colour is resolved: the kept framebuffer has no depth buffer while multisampling is
        // on. The scissor test clips blits too, so it must be off here.
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    _hasFrame = true;
}

void FrameTarget::Show(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

void FrameTarget::Throttle() {
    // The fence waited for is the one set by the previous call, not this frame's. The flush bit
    // makes sure that fence is submitted, as an unsent one could never signal. The timeout is in
    // nanoseconds; when it runs out, the fence is dropped and work goes on.
    if (_lastFrame) {
        // Waiting longer than a second means the driver is stuck anyway.
        glClientWaitSync(_lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000000000));
        glDeleteSync(_lastFrame);
    }
    _lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool FrameTarget::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!_hasFrame) return false;
    width = _width;
    height = _height;
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

}  // namespace engine::gl
