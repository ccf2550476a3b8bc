#include "engine/gl/SceneLayer.hpp"

#include <algorithm>

namespace engine::gl {

namespace {

// Room left around what the meshes need, so a block dragged a little further does not remake the layer.
constexpr int kSpare = 64;

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

GLuint Texture(GLenum internalFormat, GLenum format, GLenum type, int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), width, height, 0, format, type, nullptr);
    // Read texel by texel; depth textures must not be filtered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

SceneLayer::~SceneLayer() {
    Free();
}

void SceneLayer::Free() {
    glDeleteFramebuffers(1, &_fbo);
    const GLuint textures[] = {_color, _depth};
    glDeleteTextures(2, textures);
    _fbo = _color = _depth = 0;
}

bool SceneLayer::Fit(const PixelRect& needed, int width, int height) {
    const bool sameFrame = width == _frameWidth && height == _frameHeight;
    if (_refused || (sameFrame && _fbo && (needed.Area() <= 0 || Contains(_rect, needed)))) return false;
    // Grows over what it covered, up to the whole frame, so it settles after a few frames of play.
    int x0 = needed.Area() > 0 ? needed.x - kSpare : 0, y0 = needed.Area() > 0 ? needed.y - kSpare : 0;
    int x1 = needed.Area() > 0 ? needed.x + needed.width + kSpare : 1;
    int y1 = needed.Area() > 0 ? needed.y + needed.height + kSpare : 1;
    if (sameFrame && _fbo) {
        x0 = std::min(x0, _rect.x), y0 = std::min(y0, _rect.y);
        x1 = std::max(x1, _rect.x + _rect.width), y1 = std::max(y1, _rect.y + _rect.height);
    }
    x0 = std::clamp(x0, 0, width - 1), y0 = std::clamp(y0, 0, height - 1);
    x1 = std::clamp(x1, x0 + 1, width), y1 = std::clamp(y1, y0 + 1, height);
    const PixelRect rect{x0, y0, x1 - x0, y1 - y0};
    _frameWidth = width;
    _frameHeight = height;
    if (_fbo && rect.width == _rect.width && rect.height == _rect.height) {
        _rect = rect;
        return true;
    }
    Free();
    _rect = rect;
    _color = Texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, rect.width, rect.height);
    // The frame's own depth is 16-bit too, so copies of it are exact.
    _depth = Texture(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, rect.width, rect.height);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Frames are then drawn without a layer.
        Free();
        _refused = true;
    }
    return true;
}

void SceneLayer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(-_rect.x, -_rect.y, _frameWidth, _frameHeight);
}

}  // namespace engine::gl
