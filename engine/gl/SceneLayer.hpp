#pragma once
// The scene's opaque meshes drawn at rest into pixels of their own, kept from frame to frame. The frame
// copies them, moved by the camera's shake, instead of drawing the meshes again, and draws what is
// see-through and the UI over the copy: a shake, or particles flying over the board, then costs a copy of
// the pixels, not the cubes' shading. The layer covers only the part of the frame the meshes reach.

#include "engine/gl/Damage.hpp"
#include "engine/gl/Gl.hpp"

namespace engine::gl {

// Needs a current OpenGL ES 3.0 context for its whole life.
class SceneLayer {
  public:
    SceneLayer() = default;
    ~SceneLayer();
    SceneLayer(const SceneLayer&) = delete;
    SceneLayer& operator=(const SceneLayer&) = delete;

    // Makes the layer cover `needed` (frame pixels) of a width x height frame, growing it with some room to
    // spare; true when it was remade, and so holds nothing yet.
    bool Fit(const PixelRect& needed, int width, int height);
    // False when the driver refused the layer's buffers: frames are then drawn directly.
    bool Ready() const { return _fbo != 0; }
    bool Refused() const { return _refused; }
    // Binds the layer for drawing frame pixels: the viewport is the whole frame, moved so that the covered
    // part lands on the layer.
    void Bind() const;
    // Binds the layer as the framebuffer copies read from.
    void BindForReading() const { glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo); }
    // The frame pixels the layer covers; empty before the first Fit.
    const PixelRect& Rect() const { return _rect; }
    GLuint ColorTexture() const { return _color; }
    GLuint DepthTexture() const { return _depth; }

  private:
    void Free();

    PixelRect _rect;
    int _frameWidth = 0, _frameHeight = 0;
    GLuint _fbo = 0, _color = 0, _depth = 0;
    bool _refused = false;
};

}  // namespace engine::gl
