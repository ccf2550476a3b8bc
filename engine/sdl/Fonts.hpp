#pragma once
// TrueType fonts through SDL2_ttf: real text metrics for UI layout, and glyph bitmaps for the renderer.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gl/GlyphSource.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// Fonts by name ("DejaVuSans" opens DejaVuSans.ttf from the first search folder that has it); unknown names
// fall back to DejaVuSans. Advances come from one large measuring size and scale linearly, so layout and
// drawing agree at every size.
class FontLibrary final : public gl::GlyphSource {
  public:
    explicit FontLibrary(std::vector<std::filesystem::path> searchFolders);
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when not even the fallback font could be opened: texts are then measured roughly and not drawn.
    bool Available() const;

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
    TTF_Font* Sized(int font, int size);
    int Open(const std::string& name) const;

    std::vector<std::filesystem::path> _folders;
    mutable std::vector<std::unique_ptr<Face>> _faces;
    mutable gl::FontNames _names;
    int _fallback = -1;
    bool _ttfStarted = false;
};

}  // namespace engine::sdl
