#pragma once
// TrueType fonts through SDL2_ttf: real text metrics for UI layout, and glyph bitmaps packed in the atlas.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/UiTextLayout.hpp"
#include "engine/sdl/Atlas.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// A glyph ready to draw; sizes in pixels of the font at its raster size.
struct Glyph {
    const AtlasRegion* region = nullptr;  // null: nothing visible (spaces, or no room this frame)
    Vec2 offset{0.0f};                    // bitmap's bottom-left from the pen on the baseline, y up
    Vec2 size{0.0f};
};

// Fonts by name ("DejaVuSans" opens DejaVuSans.ttf from the first search folder that has it); unknown names
// fall back to DejaVuSans. Advances come from one large measuring size and scale linearly, so layout and
// drawing agree at every size.
class FontLibrary final : public TextMeasurer {
  public:
    FontLibrary(std::vector<std::filesystem::path> searchFolders, Atlas& atlas);
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when not even the fallback font could be opened: texts are then measured roughly and not drawn.
    bool Available() const;

    float Width(std::string_view text, const std::string& font, int fontSize) const override;
    float LineHeight(const std::string& font, int fontSize) const override;

    // Font index for a name (the fallback for unknown names), -1 when none is available.
    int FontIndex(const std::string& name) const;
    // Pen advance of a code point at `pixelSize`.
    float Advance(int font, char32_t cp, float pixelSize) const;
    // Baseline distance below the top of a line at `pixelSize`.
    float Ascent(int font, float pixelSize) const;
    // The raster size glyphs for `pixelSize` come from.
    static int RasterSize(float pixelSize);
    const Glyph& GetGlyph(int font, int rasterSize, char32_t cp);

  private:
    struct Face;
    Face* FaceOf(int font) const;
    TTF_Font* Sized(int font, int size);
    int Open(const std::string& name) const;

    std::vector<std::filesystem::path> _folders;
    Atlas& _atlas;
    mutable std::vector<std::unique_ptr<Face>> _faces;
    mutable std::unordered_map<std::string, int> _byName;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    std::vector<std::uint8_t> _pixels;
    long _atlasResets = -1;
    int _fallback = -1;
    bool _ttfStarted = false;
};

}  // namespace engine::sdl
