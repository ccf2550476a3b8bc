#pragma once
// Glyph bitmaps kept in the atlas, rastered on first use by a GlyphSource.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gl/Atlas.hpp"
#include "engine/gl/GlyphSource.hpp"

namespace engine::gl {

// A glyph ready to draw; sizes in pixels of the font at its raster size.
struct Glyph {
    const AtlasRegion* region = nullptr;  // null: nothing visible (spaces, or no room this frame)
    Float2 offset{0.0f};                  // bitmap's bottom-left from the pen on the baseline, y up
    Float2 size{0.0f};
};

// The source's metrics, and its glyphs at a few raster sizes, cached while their atlas regions last.
class Glyphs {
  public:
    Glyphs(GlyphSource& source, Atlas& atlas) : _source(source), _atlas(atlas) {}
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;

    int FontIndex(const std::string& name) const { return _source.FontIndex(name); }
    float Advance(int font, char32_t cp, float pixelSize) const {
        return _source.Advance(font, cp, pixelSize);
    }
    float Ascent(int font, float pixelSize) const { return _source.Ascent(font, pixelSize); }
    float Width(std::string_view text, const std::string& font, int fontSize) const {
        return _source.Width(text, font, fontSize);
    }
    float LineHeight(const std::string& font, int fontSize) const {
        return _source.LineHeight(font, fontSize);
    }

    // The raster size glyphs for `pixelSize` come from.
    static int RasterSize(float pixelSize);
    // `rim` > 0: the glyph grown by that many raster pixels all round, for a text's outline and its shadow,
    // rastered once like the glyph itself.
    const Glyph& GetGlyph(int font, int rasterSize, char32_t cp, int rim = 0);
    static constexpr int kMaxRim = 16;

  private:
    GlyphSource& _source;
    Atlas& _atlas;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    std::vector<std::uint8_t> _pixels;
    std::vector<std::uint8_t> _grown;
    long _atlasResets = -1;
};

}  // namespace engine::gl
