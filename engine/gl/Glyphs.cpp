/*
 * Turns code points into bitmaps in the shared atlas and remembers where each one lies. A request
 * is answered from the cache while its atlas region lives; otherwise the glyph is rastered by the
 * source, grown by a rim if asked, and added to the atlas again. The font name lookup and text
 * width helpers of the glyph source are here too.
 */
#include "engine/gl/Glyphs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/Utf8.hpp"

namespace engine::gl {

namespace {

// Must stay ascending: RasterSize takes the first entry that is large enough, so 17 gives 20, and
// anything above 256 gives 256.
constexpr std::array<int, 20> kRasterSizes = {10, 12, 14, 16, 20,  24,  28,  32,  40,  48,
                                              56, 64, 80, 96, 112, 128, 160, 192, 224, 256};

// Code points take bits 0-23, size 24-39, font 40-55 and rim the bits from 56 up. Font and size
// must be non-negative and fit in 16 bits, or different glyphs would share a key.
std::uint64_t GlyphKey(int font, int size, char32_t cp, int rim) {
    return (std::uint64_t(rim) << 56) | (std::uint64_t(font) << 40) | (std::uint64_t(size) << 24) |
           std::uint64_t(cp);
}

// Grows a white premultiplied glyph by `rim` pixels: each pixel takes the strongest ink within the rim's
// disc, fading over the disc's last pixel so the grown edge stays smooth.
void Grow(const std::vector<std::uint8_t>& rgba, int w, int h, int rim, std::vector<std::uint8_t>& out) {
    const int gw = w + 2 * rim, gh = h + 2 * rim;
    out.assign(std::size_t(gw) * std::size_t(gh) * 4, 0);
    const float reach = float(rim) + 0.5f;
    for (int dy = -rim; dy <= rim; ++dy)
        for (int dx = -rim; dx <= rim; ++dx) {
            // For a rim of 2 the reach is 2.5: an offset of (1, 1) has full weight, (2, 0) has
            // 0.5, and (2, 2), at distance 2.83, has none and is skipped.
            const float weight = std::clamp(reach - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight <= 0.0f) continue;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t a = rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3];
                    if (!a) continue;
                    const auto v = std::uint8_t(float(a) * weight + 0.5f);
                    std::uint8_t* p =
                        &out[(std::size_t(y + rim + dy) * std::size_t(gw) + std::size_t(x + rim + dx)) * 4];
                    // Keeps the maximum rather than a sum, so overlapping copies do not thicken
                    // the soft edge. The four channels are equal because the glyph is white and
                    // premultiplied.
                    if (v > p[3]) p[0] = p[1] = p[2] = p[3] = v;
                }
        }
}

}  // namespace

int FontNames::Index(const std::string& name, int fallback, const char* fallbackName,
                     const std::function<int(const std::string&)>& open) {
    // Returns before the cache is touched, so a name asked for while there is no fallback is not
    // remembered as missing.
    if (fallback < 0) return -1;
    auto it = _byName.find(name);
    if (it != _byName.end()) return it->second;
    int index = name == fallbackName ? fallback : open(name);
    if (index < 0) {
        std::fprintf(stderr, "hueblocks: font \"%s\" not found; using %s\n", name.c_str(), fallbackName);
        index = fallback;
    }
    // A missing name is stored with the fallback's index, which is why it is neither opened nor
    // reported again.
    _byName.emplace(name, index);
    return index;
}

float AdvanceWidth(const GlyphSource& source, int font, std::string_view text, float pixelSize) {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size();)
        width += source.Advance(font, NextCodePoint(text, i), pixelSize);
    return width;
}

int Glyphs::RasterSize(float pixelSize) {
    for (int size : kRasterSizes)
        if (float(size) >= pixelSize) return size;
    return kRasterSizes.back();
}

// The reference may point into the cache, where a later call can erase the entry, so use it before
// asking for another glyph.
const Glyph& Glyphs::GetGlyph(int font, int size, char32_t cp, int rim) {
    static const Glyph kNone;
    if (_atlasResets != _atlas.Resets()) {
        _glyphs.clear();  // their atlas regions are gone
        _atlasResets = _atlas.Resets();
    }
    rim = std::clamp(rim, 0, kMaxRim);
    const std::uint64_t key = GlyphKey(font, size, cp, rim);
    const std::uint64_t atlasKey = key | (std::uint64_t(1) << 62);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        Glyph& cached = it->second;
        // Blank glyphs have no region either, so they must return before the atlas lookup, whose
        // miss would have them rastered again.
        if (!cached.region) return cached;  // nothing inked
        // Looked up again each time, which keeps it in the atlas; gone when its shelf was reused.
        cached.region = _atlas.Find(atlasKey);
        if (cached.region) return cached;
        _glyphs.erase(it);
    }
    if (cp == U' ' || cp == U'\t') return _glyphs.emplace(key, Glyph{}).first->second;

    int w = 0, h = 0;
    Glyph glyph;
    switch (_source.Raster(font, size, cp, _pixels, w, h, glyph.offset)) {
        case GlyphRaster::Failed:
            // Not cached, so the next request tries again, whereas a blank result is remembered.
            return kNone;
        case GlyphRaster::Blank:
            return _glyphs.emplace(key, Glyph{}).first->second;
        case GlyphRaster::Inked:
            break;
    }
    if (rim > 0) {
        Grow(_pixels, w, h, rim, _grown);
        _pixels.swap(_grown);
        w += 2 * rim;
        h += 2 * rim;
        // The bitmap grows on all sides, so its bottom-left corner moves out by the rim: a 10x12
        // glyph with a rim of 2 becomes 14x16, starting 2 pixels further left and down.
        glyph.offset -= Float2(float(rim));
    }
    glyph.region = _atlas.Add(atlasKey, w, h, _pixels.data());
    if (!glyph.region) return kNone;  // no room this frame; try again in the next
    glyph.size = Float2(float(w), float(h));
    return _glyphs.emplace(key, glyph).first->second;
}

}  // namespace engine::gl
