#pragma once
// Where the renderer's icons come from: images by name, rastered at the size they are drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace engine::gl {

class ImageSource {
  public:
    virtual ~ImageSource() = default;
    // Size in the image's own units; false when there is no such image or it cannot be read.
    virtual bool Size(const std::string& name, Float2& size) = 0;
    // Rasters the image to width x height premultiplied RGBA rows, top row first; false when it cannot.
    virtual bool Raster(const std::string& name, int width, int height, std::vector<std::uint8_t>& rgba) = 0;
};

}  // namespace engine::gl
