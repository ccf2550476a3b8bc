#include "engine/gl/TextPainter.hpp"

#include <algorithm>
#include <array>

#include "engine/Utf8.hpp"

namespace engine::gl {

namespace {

// Directions a rim is stamped in: eight around reads as a solid edge at the widths texts use.
constexpr std::array<Float2, 8> kRim = {
    Float2{1.0f, 0.0f},  Float2{0.7071f, 0.7071f},   Float2{0.0f, 1.0f},  Float2{-0.7071f, 0.7071f},
    Float2{-1.0f, 0.0f}, Float2{-0.7071f, -0.7071f}, Float2{0.0f, -1.0f}, Float2{0.7071f, -0.7071f}};

// The line's glyphs once, moved by `shift` (em).
void Stamp(QuadBatch& batch, Glyphs& fonts, int font, std::string_view text, const TextPlacement& at,
           int raster, Float2 shift, Color color) {
    const float scale = at.size / float(raster);  // target units per raster pixel
    Float3 pen =
        at.top - at.up * fonts.Ascent(font, at.size) + (at.right * shift.x + at.up * shift.y) * at.size;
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

Color Faded(Color c, float alpha) {
    return Color(c.r, c.g, c.b, c.a * alpha);
}

}  // namespace

void PaintTextLine(QuadBatch& batch, Glyphs& fonts, int font, std::string_view text, const TextPlacement& at,
                   Color color, const TextEffects& effects) {
    if (font < 0 || text.empty() || at.size <= 0.0f) return;
    const int raster = Glyphs::RasterSize(at.screenPixels);
    // A rim narrower than half a pixel is lost in the glyph's own edge; wider than a tenth of an em it
    // swallows the counters.
    const float rim = std::min(effects.outline, 0.1f);
    const bool outlined = effects.HasOutline() && rim * at.screenPixels >= 0.5f;
    if (effects.HasShadow()) {
        const Color shadow = Faded(effects.shadowColor, color.a);
        // An outlined text casts the shadow of its rim, or the rim seems to float off the shadow.
        if (outlined)
            for (Float2 d : kRim)
                Stamp(batch, fonts, font, text, at, raster, effects.shadow + d * rim, shadow);
        else
            Stamp(batch, fonts, font, text, at, raster, effects.shadow, shadow);
    }
    if (outlined) {
        const Color edge = Faded(effects.outlineColor, color.a);
        for (Float2 d : kRim)
            Stamp(batch, fonts, font, text, at, raster, d * rim, edge);
    }
    Stamp(batch, fonts, font, text, at, raster, Float2(0.0f), color);
}

}  // namespace engine::gl
