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
    _textureWidth = _textureHeight = 0;
}

bool SceneLayer::Fit(const PixelRect& needed, int width, int height) {
    const bool sameFrame = width == _frameWidth && height == _frameHeight;
    if (_refused || (sameFrame && _fbo && (needed.Area() <= 0 || Contains(_rect, needed)))) return false;
    // Follows what the meshes need, with room to spare, so that memory stays with the board.
    const bool some = needed.Area() > 0;
    const int x0 = std::clamp(some ? needed.x - kSpare : 0, 0, width - 1);
    const int y0 = std::clamp(some ? needed.y - kSpare : 0, 0, height - 1);
    const int x1 = std::clamp(some ? needed.x + needed.width + kSpare : 1, x0 + 1, width);
    const int y1 = std::clamp(some ? needed.y + needed.height + kSpare : 1, y0 + 1, height);
    _rect = {x0, y0, x1 - x0, y1 - y0};
    _frameWidth = width;
    _frameHeight = height;
    // Textures big enough are kept: the viewport puts the covered part at their corner.
    if (_fbo && _rect.width <= _textureWidth && _rect.height <= _textureHeight) return true;
    Free();
    _textureWidth = _rect.width;
    _textureHeight = _rect.height;
    _color = Texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, _textureWidth, _textureHeight);
    // The frame's own depth is 16-bit too, so copies of it are exact.
    _depth =
        Texture(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, _textureWidth, _textureHeight);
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
