/*
 * Opens TrueType faces by name, measures text with them and turns single glyphs into RGBA bitmaps.
 * A name is resolved to an index into the list of open faces, and advances, ascents and bitmaps
 * are then asked for by that index. Each face holds one font at a fixed measuring size, which
 * answers every metric by scaling, and a second one, opened on the first raster request and
 * resized as needed. Faces are opened lazily even from const calls, so the list and the advance
 * cache change during measuring. All faces must be closed before SDL_ttf is shut down.
 */
#include "engine/sdl/Fonts.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace engine::sdl {

namespace {

// Metrics are taken at this size and scaled: an advance of 64 here becomes 64 * 32 / 128 = 16 at
// 32 pixels.
constexpr int kMeasureSize = 128;
const char* const kFallbackName = "DejaVuSans";

}  // namespace

// Owns both fonts and closes them, so a face must not outlive the library's TTF_Quit.
struct FontLibrary::Face {
    std::filesystem::path file;
    TTF_Font* measure = nullptr;
    float ascent = 0.0f, lineSkip = 0.0f;  // at kMeasureSize
    // One font resized for every raster size: each open font holds its own copy of the face's tables
    // (a quarter of a megabyte), and a glyph is rasterised only once, so resizing costs nothing that matters.
    TTF_Font* raster = nullptr;
    int rasterSize = 0;
    mutable std::unordered_map<char32_t, float> advances;  // at kMeasureSize

    ~Face() {
        if (raster) TTF_CloseFont(raster);
        if (measure) TTF_CloseFont(measure);
    }
};

FontLibrary::FontLibrary(std::vector<std::filesystem::path> searchFolders)
    : _folders(std::move(searchFolders)) {
    _ttfStarted = TTF_Init() == 0;  // counted: every start has its own quit
    if (!_ttfStarted) {
        std::fprintf(stderr, "hueblocks: no text: %s\n", TTF_GetError());
        return;
    }
    _fallback = Open(kFallbackName);
    if (_fallback < 0)
        std::fprintf(stderr, "hueblocks: font %s.ttf not found; texts are not drawn\n", kFallbackName);
}

FontLibrary::~FontLibrary() {
    // Closing a font needs SDL_ttf still running, so the faces go before the quit below and are
    // not left to member destruction.
    _faces.clear();
    if (_ttfStarted) TTF_Quit();
}

bool FontLibrary::Available() const {
    return _fallback >= 0;
}

// Returns the index of the newly added face, or -1 when no folder yields one. A file that exists
// but does not open is passed over, and the next folder gets its chance. Faces are only appended
// until the destructor, so an index handed out stays valid.
int FontLibrary::Open(const std::string& name) const {
    for (const auto& folder : _folders) {
        const std::filesystem::path file = folder / (name + ".ttf");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        TTF_Font* font = TTF_OpenFont(file.c_str(), kMeasureSize);
        if (!font) continue;
        auto face = std::make_unique<Face>();
        face->file = file;
        face->measure = font;
        face->ascent = float(TTF_FontAscent(font));
        face->lineSkip = float(TTF_FontLineSkip(font));
        _faces.push_back(std::move(face));
        return int(_faces.size()) - 1;
    }
    return -1;
}

int FontLibrary::FontIndex(const std::string& name) const {
    return _names.Index(name, _fallback, kFallbackName, [this](const std::string& n) { return Open(n); });
}

// Null for -1 and for any index past the list, which callers turn into zero metrics or a failed
// raster.
FontLibrary::Face* FontLibrary::FaceOf(int font) const {
    return font >= 0 && font < int(_faces.size()) ? _faces[std::size_t(font)].get() : nullptr;
}

float FontLibrary::Advance(int font, char32_t cp, float pixelSize) const {
    Face* face = FaceOf(font);
    if (!face) return 0.0f;
    auto it = face->advances.find(cp);
    if (it == face->advances.end()) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(face->measure, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) != 0)
            advance = 0;
        // A glyph whose metrics fail is cached with advance 0, so it takes no room and is not
        // asked for again.
        it = face->advances.emplace(cp, float(advance)).first;
    }
    return it->second * pixelSize / float(kMeasureSize);
}

float FontLibrary::Ascent(int font, float pixelSize) const {
    Face* face = FaceOf(font);
    return face ? face->ascent * pixelSize / float(kMeasureSize) : 0.0f;
}

float FontLibrary::Width(std::string_view text, const std::string& fontName, int fontSize) const {
    const int font = FontIndex(fontName);
    if (font < 0) return ApproxTextMeasurer().Width(text, fontName, fontSize);
    return gl::AdvanceWidth(*this, font, text, float(fontSize));
}

float FontLibrary::LineHeight(const std::string& fontName, int fontSize) const {
    const int font = FontIndex(fontName);
    if (font < 0) return ApproxTextMeasurer().LineHeight(fontName, fontSize);
    return FaceOf(font)->lineSkip * float(fontSize) / float(kMeasureSize);
}

// Gives the raster font at the wanted size, opening it on first use and resizing it only when the
// size differs from the last one. The pointer is shared by all sizes, so a later call with another
// size changes the font an earlier caller got.
TTF_Font* FontLibrary::Sized(int font, int size) {
    Face* face = FaceOf(font);
    if (!face) return nullptr;
    if (face->raster && face->rasterSize == size) return face->raster;
    if (!face->raster)
        face->raster = TTF_OpenFont(face->file.c_str(), size);
    else if (TTF_SetFontSize(face->raster, size) != 0) {
        // After a failed resize the recorded size no longer counts; 0 makes the next request set
        // the size again instead of trusting the old one.
        face->rasterSize = 0;
        return nullptr;
    }
    face->rasterSize = face->raster ? size : 0;
    return face->raster;
}

// Blank means there is nothing to draw for this glyph, Failed that the font or the pixel
// conversion was not to be had. The output arguments are written only for Inked.
gl::GlyphRaster FontLibrary::Raster(int font, int size, char32_t cp, std::vector<std::uint8_t>& rgba,
                                    int& width, int& height, Float2& offset) {
    TTF_Font* ttf = Sized(font, size);
    if (!ttf) return gl::GlyphRaster::Failed;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(ttf, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance);
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(ttf, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (!surface) return gl::GlyphRaster::Blank;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return gl::GlyphRaster::Failed;

    // Keep only the inked box; the surface's top-left is at the pen (moved left by a negative bearing),
    // one ascent above the baseline.
    SDL_LockSurface(argb);
    // The pitch is in bytes and may exceed four times the width, so rows are stepped as bytes and
    // then read as 32-bit words, whose top byte is alpha.
    const auto alphaAt = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch;
        return std::uint8_t(reinterpret_cast<const Uint32*>(row)[x] >> 24);
    };
    // The box starts inside out; if no pixel has alpha, x1 stays -1 and the glyph counts as blank.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    const bool inked = x1 >= x0;
    if (inked) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        rgba.resize(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t a = alphaAt(x0 + x, y0 + y);
                std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                p[0] = p[1] = p[2] = p[3] = a;  // white, premultiplied
            }
        const float ascent = float(TTF_FontAscent(ttf));
        // The x offset runs from the pen to the box's left edge, the y offset from the baseline up
        // to its bottom edge. With an ascent of 30, a last inked row of 29 gives 0, a glyph
        // standing on the baseline; row 35 gives -6, a descender.
        offset = Float2(float(std::min(0, minx) + x0), ascent - float(y1 + 1));
        width = w;
        height = h;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return inked ? gl::GlyphRaster::Inked : gl::GlyphRaster::Blank;
}

}  // namespace engine::sdl
