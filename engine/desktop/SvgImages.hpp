#pragma once
// Vector icons (icons/<name>.svg in the asset folders) rastered by librsvg.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gl/ImageSource.hpp"

namespace engine::desktop {

// Images by name from the first search folder that has <name>.svg.
class SvgImages final : public gl::ImageSource {
  public:
    explicit SvgImages(std::vector<std::filesystem::path> searchFolders);

    bool Size(const std::string& name, Float2& size) override;
    bool Raster(const std::string& name, int width, int height, std::vector<std::uint8_t>& rgba) override;

    // Rasters an icon file to premultiplied RGBA rows, top row first; false when it cannot be read.
    static bool RasterFile(const std::filesystem::path& file, int width, int height,
                           std::vector<std::uint8_t>& rgba);
    // Width and height in the file's units; false when the file is not a readable SVG.
    static bool ReadSize(const std::filesystem::path& file, Float2& size);

  private:
    // The file for a name; empty when no folder has it.
    const std::filesystem::path& File(const std::string& name);

    std::vector<std::filesystem::path> _folders;
    std::unordered_map<std::string, std::filesystem::path> _files;
};

}  // namespace engine::desktop
