#pragma once
// Icons as PNG pictures rastered from their SVG files at build time (the page has no SVG rasteriser the
// program can reach), scaled here to the size they are drawn.

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gl/ImageSource.hpp"

namespace engine::web {

// <folder>/<name>.png, drawn at kZoom pixels per unit of the SVG it came from: its size in the icon's own
// units is the picture's size divided by kZoom.
class PngImages final : public gl::ImageSource {
  public:
    static constexpr int kZoom = HB_WEB_ICON_ZOOM;

    explicit PngImages(std::filesystem::path folder) : _folder(std::move(folder)) {}

    bool Size(const std::string& name, Float2& size) override;
    bool Raster(const std::string& name, int width, int height, std::vector<std::uint8_t>& rgba) override;

    // Names of the pictures in the folder, sorted.
    std::vector<std::string> Names() const;

  private:
    struct Picture {
        int width = 0, height = 0;
        std::vector<float> premultiplied;  // RGBA, top row first; empty: unreadable
    };
    const Picture* Load(const std::string& name);

    std::filesystem::path _folder;
    std::unordered_map<std::string, Picture> _pictures;
};

// Premultiplied RGBA `from` (fw x fh) resampled to tw x th: averaged over each target pixel's footprint when
// shrinking, bilinear when growing.
void Resample(const std::vector<float>& from, int fw, int fh, int tw, int th, std::vector<std::uint8_t>& to);

}  // namespace engine::web
