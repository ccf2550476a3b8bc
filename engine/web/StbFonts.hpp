#pragma once
// TrueType fonts through stb_truetype: the browser's text metrics and glyph bitmaps, from the same font
// files the desktop build reads.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gl/GlyphSource.hpp"

namespace engine::web {

// Fonts by name ("DejaVuSans" reads <folder>/DejaVuSans.ttf); unknown names fall back to DejaVuSans. Sizes
// are em sizes in pixels, as the desktop's font library takes them.
class StbFonts final : public gl::GlyphSource {
  public:
    explicit StbFonts(std::filesystem::path folder);
    ~StbFonts() override;
    StbFonts(const StbFonts&) = delete;
    StbFonts& operator=(const StbFonts&) = delete;

    // False when not even the fallback font could be read: texts are then measured roughly and not drawn.
    bool Available() const { return _fallback >= 0; }

    float Width(std::string_view text, const std::string& font, int fontSize) const override;
    float LineHeight(const std::string& font, int fontSize) const override;

    int FontIndex(const std::string& name) const override;
    float Advance(int font, char32_t cp, float pixelSize) const override;
    float Ascent(int font, float pixelSize) const override;
    gl::GlyphRaster Raster(int font, int rasterSize, char32_t cp, std::vector<std::uint8_t>& rgba, int& width,
                           int& height, Float2& offset) override;

  private:
    struct Face;
    Face* FaceOf(int font) const;
    int Open(const std::string& name) const;

    std::filesystem::path _folder;
    mutable std::vector<std::unique_ptr<Face>> _faces;
    mutable gl::FontNames _names;
    std::vector<std::uint8_t> _alpha;
    int _fallback = -1;
};

}  // namespace engine::web
