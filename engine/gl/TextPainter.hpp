#pragma once
// Lays the glyphs of one line of text into a quad batch, on screen or in a world plane.

#include <string_view>

#include "engine/Math.hpp"
#include "engine/Text.hpp"
#include "engine/gl/Glyphs.hpp"
#include "engine/gl/QuadBatch.hpp"

namespace engine::gl {

// One line's placement: `top` is its top-left corner; `right` and `up` span one unit of the line's size
// (em units times `size`) in the target space, which may be rotated or tilted.
struct TextPlacement {
    Float3 top{0.0f};
    Float3 right{1.0f, 0.0f, 0.0f};
    Float3 up{0.0f, 1.0f, 0.0f};
    float size = 16.0f;          // font size in target units
    float screenPixels = 16.0f;  // the same size in screen pixels, to pick the raster size
};

// The shadow first, then the rim, then the glyphs, so no glyph's rim covers its neighbour's face.
void PaintTextLine(QuadBatch& batch, Glyphs& fonts, int font, std::string_view text, const TextPlacement& at,
                   Color color, const TextEffects& effects = {});

}  // namespace engine::gl
