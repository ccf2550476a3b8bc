#pragma once
// Readies the frame target for a frame that redraws only its changed tiles, so that the frame is then drawn
// in one pass whatever the shape of what changed. Changed tiles are cleared to the background and to
// the far depth; every other tile holds depth 0, which nothing drawn afterwards passes: the scene draws at
// depths from kSceneDepthFloor up and tests LEQUAL, the canvas draws at depth 0 and tests LESS. A software
// rasteriser rejects such pixels before running their shaders. Scene meshes kept in a SceneLayer are
// copied into the changed tiles, colour and depth, instead of clearing them.

#include <vector>

#include "engine/Math.hpp"
#include "engine/gl/Damage.hpp"
#include "engine/gl/Gl.hpp"
#include "engine/gl/SceneLayer.hpp"

namespace engine::gl {

inline constexpr float kSceneDepthFloor = 1.0f / 256.0f;

class TileMask {
  public:
    TileMask();
    ~TileMask();
    TileMask(const TileMask&) = delete;
    TileMask& operator=(const TileMask&) = delete;

    // For a partial frame of `damage`'s size: shuts the tiles it released and clears the changed ones to
    // `clear`; with a `layer`, the changed tiles (all of a whole frame) take the colour and depth of its
    // pixels moved by the shift instead, and `clear` beyond it. Leaves the scissor test off; returns draw
    // calls.
    int Prepare(const DamageTracker& damage, Color clear, const SceneLayer* layer = nullptr, int shiftX = 0,
                int shiftY = 0);

  private:
    // Copies the layer's pixels, moved by the shift, into the parts of `rects` it covers; the rest of them
    // goes to _outside.
    void CopyLayer(const std::vector<PixelRect>& rects, const SceneLayer& layer, int shiftX, int shiftY);
    // Appends two triangles per rectangle, in clip space, to _vertices.
    void AddQuads(const std::vector<PixelRect>& rects, int width, int height);

    GlProgram _program;
    GLint _uColor = -1, _uDepth = -1;
    GLuint _vao = 0, _vbo = 0;
    std::size_t _capacity = 0;
    std::vector<Float2> _vertices;
    std::vector<PixelRect> _outside;
};

}  // namespace engine::gl
