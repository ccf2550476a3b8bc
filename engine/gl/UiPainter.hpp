#pragma once
// Turns the UI system's draw list (rectangles, images with fills, texts, particles) into atlas triangles in
// screen pixels.

#include <cstdint>
#include <vector>

#include "engine/Ui.hpp"
#include "engine/gl/Glyphs.hpp"
#include "engine/gl/Icons.hpp"
#include "engine/gl/QuadBatch.hpp"

namespace engine::gl {

// Keeps its draw list between frames, so steady frames allocate nothing.
class UiPainter {
  public:
    UiPainter(Glyphs& fonts, IconLibrary& icons, Atlas& atlas)
        : _fonts(fonts), _icons(icons), _atlas(atlas) {}

    // Builds the frame's draw list from `ui` and appends it, back to front, to `batch`.
    void Paint(UiSystem& ui, QuadBatch& batch);

  private:
    void PaintGraphic(const UiDrawList::Item& item, QuadBatch& batch);
    void PaintText(const UiDrawList::Item& item, QuadBatch& batch);
    void PaintParticles(const ParticleSystem& system, QuadBatch& batch);
    // The corner mask of rounded surfaces of `radius` pixels, made on first use; null when the atlas has
    // no room this frame.
    const AtlasRegion* CornerMask(int radius);

    Glyphs& _fonts;
    IconLibrary& _icons;
    Atlas& _atlas;
    UiDrawList _list;
    std::vector<std::uint8_t> _maskPixels;
};

}  // namespace engine::gl
