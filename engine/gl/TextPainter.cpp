#include "engine/gl/TextPainter.hpp"

#include <algorithm>

#include "engine/Utf8.hpp"

namespace engine::gl {

namespace {

// The line's glyphs once, moved by `shift` (em); `rim` > 0 stamps them grown by that many raster pixels.
void Stamp(QuadBatch& batch, Glyphs& fonts, int font, std::string_view text, const TextPlacement& at,
           int raster, int rim, Float2 shift, Color color) {
    const float scale = at.size / float(raster);  // target units per raster pixel
    Float3 pen =
        at.top - at.up * fonts.Ascent(font, at.size) + (at.right * shift.x + at.up * shift.y) * at.size;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        const Glyph& g = fonts.GetGlyph(font, raster, cp, rim);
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

Color Faded(Color c, float alpha) {
    return Color(c.r, c.g, c.b, c.a * alpha);
}

}  // namespace

void PaintTextLine(QuadBatch& batch, Glyphs& fonts, int font, std::string_view text, const TextPlacement& at,
                   Color color, const TextEffects& effects) {
    if (font < 0 || text.empty() || at.size <= 0.0f) return;
    const int raster = Glyphs::RasterSize(at.screenPixels);
    // The rim is grown into the glyph bitmaps once, so a rimmed text costs one more stamp, not one per
    // direction. Narrower than half a raster pixel it is lost in the glyph's own edge; wider than a tenth
    // of an em it swallows the counters.
    const int rim =
        effects.HasOutline()
            ? std::min(int(std::min(effects.outline, 0.1f) * float(raster) + 0.5f), Glyphs::kMaxRim)
            : 0;
    if (effects.HasShadow())
        Stamp(batch, fonts, font, text, at, raster, rim, effects.shadow, Faded(effects.shadowColor, color.a));
    if (rim > 0)
        Stamp(batch, fonts, font, text, at, raster, rim, Float2(0.0f), Faded(effects.outlineColor, color.a));
    Stamp(batch, fonts, font, text, at, raster, 0, Float2(0.0f), color);
}

}  // namespace engine::gl
