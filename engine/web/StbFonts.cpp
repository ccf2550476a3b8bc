/*
 * Reads TrueType files with stb_truetype and serves text metrics and glyph bitmaps from them. Each
 * successfully opened file becomes a Face, and its position in _faces is the font index that the
 * metric and raster calls take. Faces are appended and never removed here, so an index stays valid
 * for the object's lifetime. Metrics are stored for an em size of 1 and multiplied by the
 * requested size.
 */
#include "engine/web/StbFonts.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace engine::web {

namespace {

const char* const kFallbackName = "DejaVuSans";

}  // namespace

struct StbFonts::Face {
    // Must live as long as info, which keeps a pointer into this buffer; don't resize or replace
    // it after stbtt_InitFont.
    std::vector<unsigned char> bytes;  // stb_truetype reads the file in place
    stbtt_fontinfo info{};
    float ascent = 0.0f, lineSkip = 0.0f;                  // per pixel of em size
    float emScale = 0.0f;                                  // font units to pixels at an em size of 1
    // Filled on first use by Advance; one entry per character serves every size.
    mutable std::unordered_map<char32_t, float> advances;  // per pixel of em size
};

StbFonts::StbFonts(std::filesystem::path folder) : _folder(std::move(folder)) {
    _fallback = Open(kFallbackName);
    if (_fallback < 0)
        std::fprintf(stderr, "hueblocks: font %s.ttf not found; texts are not drawn\n", kFallbackName);
}

StbFonts::~StbFonts() = default;

// Returns the new face's index, or -1 with _faces unchanged, since the face is appended only once
// it is complete.
int StbFonts::Open(const std::string& name) const {
    std::ifstream in(_folder / (name + ".ttf"), std::ios::binary);
    if (!in) return -1;
    auto face = std::make_unique<Face>();
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (face->bytes.empty() || offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
        std::fprintf(stderr, "hueblocks: font %s.ttf is not a readable TrueType font\n", name.c_str());
        return -1;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
    face->emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    face->ascent = float(ascent) * face->emScale;
    // descent is negative below the baseline, so subtracting it adds: 1900 - (-500) + 0 = 2400
    // units, or about 1.17 per pixel with a 2048-unit em.
    face->lineSkip = float(ascent - descent + lineGap) * face->emScale;
    _faces.push_back(std::move(face));
    return int(_faces.size()) - 1;
}

int StbFonts::FontIndex(const std::string& name) const {
    // The lookup can call Open and so grow _faces from a const method, hence the mutable members.
    return _names.Index(name, _fallback, kFallbackName, [this](const std::string& n) { return Open(n); });
}

StbFonts::Face* StbFonts::FaceOf(int font) const {
    return font >= 0 && font < int(_faces.size()) ? _faces[std::size_t(font)].get() : nullptr;
}

float StbFonts::Advance(int font, char32_t cp, float pixelSize) const {
    Face* face = FaceOf(font);
    if (!face) return 0.0f;
    auto it = face->advances.find(cp);
    if (it == face->advances.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face->info, int(cp), &advance, &bearing);
        it = face->advances.emplace(cp, float(advance) * face->emScale).first;
    }
    return it->second * pixelSize;
}

float StbFonts::Ascent(int font, float pixelSize) const {
    Face* face = FaceOf(font);
    return face ? face->ascent * pixelSize : 0.0f;
}

float StbFonts::Width(std::string_view text, const std::string& fontName, int fontSize) const {
    const int font = FontIndex(fontName);
    if (font < 0) return ApproxTextMeasurer().Width(text, fontName, fontSize);
    return gl::AdvanceWidth(*this, font, text, float(fontSize));
}

float StbFonts::LineHeight(const std::string& fontName, int fontSize) const {
    const int font = FontIndex(fontName);
    if (font < 0) return ApproxTextMeasurer().LineHeight(fontName, fontSize);
    // Unchecked dereference: relies on a non-negative index from FontIndex naming an open face.
    return FaceOf(font)->lineSkip * float(fontSize);
}

gl::GlyphRaster StbFonts::Raster(int font, int rasterSize, char32_t cp, std::vector<std::uint8_t>& rgba,
                                 int& width, int& height, Float2& offset) {
    Face* face = FaceOf(font);
    if (!face || rasterSize <= 0) return gl::GlyphRaster::Failed;
    const float scale = face->emScale * float(rasterSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // y down from the baseline
    stbtt_GetCodepointBitmapBox(&face->info, int(cp), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // An inkless glyph such as a space ends here, leaving the output arguments untouched.
    if (w <= 0 || h <= 0) return gl::GlyphRaster::Blank;
    _alpha.assign(std::size_t(w) * std::size_t(h), 0);
    stbtt_MakeCodepointBitmap(&face->info, _alpha.data(), w, h, w, scale, scale, int(cp));
    rgba.resize(_alpha.size() * 4);
    for (std::size_t i = 0; i < _alpha.size(); ++i)
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] =
            _alpha[i];  // white, premultiplied
    width = w;
    height = h;
    // Bottom-left corner with y up: a box from y0 = -12 to y1 = 3 is 15 high and gives -3, three
    // pixels below the baseline.
    offset = Float2(float(x0), float(-y1));
    return gl::GlyphRaster::Inked;
}

}  // namespace engine::web
