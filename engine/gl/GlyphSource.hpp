#pragma once
// Where the renderer's text comes from: font metrics and glyph bitmaps, from whatever font library the
// platform has.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.hpp"
#include "engine/UiTextLayout.hpp"

namespace engine::gl {

enum class GlyphRaster {
    Failed,  // nothing could be made now; asked again later
    Blank,   // the glyph inks nothing
    Inked,
};

// Fonts by index; measuring (TextMeasurer) and drawing agree at every size.
class GlyphSource : public TextMeasurer {
  public:
    // Font index for a name (a fallback for unknown names), -1 when none is available.
    virtual int FontIndex(const std::string& name) const = 0;
    // Pen advance of a code point at `pixelSize`.
    virtual float Advance(int font, char32_t cp, float pixelSize) const = 0;
    // Baseline distance below the top of a line at `pixelSize`.
    virtual float Ascent(int font, float pixelSize) const = 0;
    // Rasters `cp` at `rasterSize` pixels as white premultiplied RGBA rows, top row first, cropped to its
    // ink; `offset` is the bitmap's bottom-left from the pen on the baseline, y up.
    virtual GlyphRaster Raster(int font, int rasterSize, char32_t cp, std::vector<std::uint8_t>& rgba,
                               int& width, int& height, Float2& offset) = 0;
};

// Font indexes by name for a glyph source: each name opened once, on first use; a name with no font gets the
// fallback, said once on stderr.
class FontNames {
  public:
    // `open` gives the index of a newly opened font, -1 when there is none by that name.
    int Index(const std::string& name, int fallback, const char* fallbackName,
              const std::function<int(const std::string&)>& open);

  private:
    std::unordered_map<std::string, int> _byName;
};

// The pen advances of `text` (UTF-8) in `font` at `pixelSize`, summed.
float AdvanceWidth(const GlyphSource& source, int font, std::string_view text, float pixelSize);

}  // namespace engine::gl
