#include "engine/gl/TextPainter.hpp"

#include "engine/Utf8.hpp"

namespace engine::gl {

void PaintTextLine(QuadBatch& batch, Glyphs& fonts, int font, std::string_view text, const TextPlacement& at,
                   Color color) {
    if (font < 0 || text.empty() || at.size <= 0.0f) return;
    const int raster = Glyphs::RasterSize(at.screenPixels);
    const float scale = at.size / float(raster);  // target units per raster pixel
    Float3 pen = at.top - at.up * fonts.Ascent(font, at.size);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        const Glyph& g = fonts.GetGlyph(font, raster, cp);
        if (g.region) {
            const Float3 origin = pen + at.right * (g.offset.x * scale) + at.up * (g.offset.y * scale);
            const Float3 w = at.right * (g.size.x * scale), h = at.up * (g.size.y * scale);
            const Float3 corners[4] = {origin, origin + h, origin + h + w, origin + w};
            const AtlasRegion& r = *g.region;
            const Float2 uvs[4] = {r.At({0, 0}), r.At({0, 1}), r.At({1, 1}), r.At({1, 0})};
            batch.Quad(r.page, corners, uvs, color);
        }
        pen += at.right * fonts.Advance(font, cp, at.size);
    }
}

}  // namespace engine::gl
