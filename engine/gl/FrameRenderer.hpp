#pragma once
// Composes a frame in GL: the scene through its camera, then the UI canvas, redrawing only the tiles that
// changed since the frame before. The scene's opaque meshes are kept in a layer of their own with its own
// changed tiles, copied into the frame where it changed; multisampled frames draw them directly. Sees no
// window: it draws into a frame target on the current context.

#include <cstdint>
#include <vector>

#include "engine/gl/Atlas.hpp"
#include "engine/gl/Damage.hpp"
#include "engine/gl/FrameStats.hpp"
#include "engine/gl/FrameTarget.hpp"
#include "engine/gl/Glyphs.hpp"
#include "engine/gl/Icons.hpp"
#include "engine/gl/QuadBatch.hpp"
#include "engine/gl/SceneLayer.hpp"
#include "engine/gl/SceneRenderer.hpp"
#include "engine/gl/TileMask.hpp"
#include "engine/gl/UiPainter.hpp"

namespace engine {
class Camera;
class Scene;
class UiSystem;
}  // namespace engine

namespace engine::gl {

class FrameRenderer {
  public:
    FrameRenderer(GlyphSource& glyphs, ImageSource& images);
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws into `target` (already bound at its size). `camera` and `canvas` may be null; `wholeFrame`
    // redraws every pixel (something drawn afterwards covers the frame, or comparisons ask for it).
    // Leaves the scissor test off, so more can be drawn on top.
    void Draw(FrameTarget& target, const Scene& scene, const Camera* camera, UiSystem* canvas,
              bool wholeFrame);
    const FrameStats& Stats() const { return _stats; }
    FrameStats& Stats() { return _stats; }
    const Atlas& GetAtlas() const { return _atlas; }

  private:
    // Draws the layer's changed rectangle; the frame target is bound again afterwards.
    void DrawLayer(FrameTarget& target, Color clear);
    // Folds the layer's tiles, moved by the shift, into the frame's.
    void AddLayerTiles(int shiftX, int shiftY);

    Atlas _atlas;
    Glyphs _glyphs;
    IconLibrary _icons;
    QuadBatch _batch;
    SceneRenderer _scene;
    UiPainter _ui;
    DamageTracker _damage;
    DamageTracker _layerDamage;
    std::vector<PixelRect> _layerBoxes;
    SceneLayer _layer;
    TileMask _mask;
    std::uint64_t _frames = 0;
    FrameStats _stats;
};

}  // namespace engine::gl
