#include "engine/gl/Glyphs.hpp"

#include <array>
#include <cstdio>

#include "engine/Utf8.hpp"

namespace engine::gl {

namespace {

constexpr std::array<int, 20> kRasterSizes = {10, 12, 14, 16, 20,  24,  28,  32,  40,  48,
                                              56, 64, 80, 96, 112, 128, 160, 192, 224, 256};

std::uint64_t GlyphKey(int font, int size, char32_t cp) {
    return (std::uint64_t(font) << 40) | (std::uint64_t(size) << 24) | std::uint64_t(cp);
}

}  // namespace

int FontNames::Index(const std::string& name, int fallback, const char* fallbackName,
                     const std::function<int(const std::string&)>& open) {
    if (fallback < 0) return -1;
    auto it = _byName.find(name);
    if (it != _byName.end()) return it->second;
    int index = name == fallbackName ? fallback : open(name);
    if (index < 0) {
        std::fprintf(stderr, "hueblocks: font \"%s\" not found; using %s\n", name.c_str(), fallbackName);
        index = fallback;
    }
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

const Glyph& Glyphs::GetGlyph(int font, int size, char32_t cp) {
    static const Glyph kNone;
    if (_atlasResets != _atlas.Resets()) {
        _glyphs.clear();  // their atlas regions are gone
        _atlasResets = _atlas.Resets();
    }
    const std::uint64_t key = GlyphKey(font, size, cp);
    const std::uint64_t atlasKey = key | (std::uint64_t(1) << 62);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        Glyph& cached = it->second;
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
            return kNone;
        case GlyphRaster::Blank:
            return _glyphs.emplace(key, Glyph{}).first->second;
        case GlyphRaster::Inked:
            break;
    }
    glyph.region = _atlas.Add(atlasKey, w, h, _pixels.data());
    if (!glyph.region) return kNone;  // no room this frame; try again in the next
    glyph.size = Float2(float(w), float(h));
    return _glyphs.emplace(key, glyph).first->second;
}

}  // namespace engine::gl
