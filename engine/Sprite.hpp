#pragma once
// Sprites: a named rectangle of a texture, referenced by UI images and world sprite renderers.

#include <memory>
#include <string>

#include "engine/Math.hpp"

namespace engine {

// Part of an image to draw; rect in texture pixels, origin bottom-left.
struct Sprite {
    std::string name;
    std::string texture;
    Rect rect;
    Float2 pivot{0.5f, 0.5f};  // 0..1 within rect
    float pixelsPerUnit = 100.0f;
    Float4 border{0.0f};  // nine-slice insets in pixels: left, bottom, right, top
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
