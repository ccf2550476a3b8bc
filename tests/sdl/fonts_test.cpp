// Glyph rasters from the one face a font keeps for every size: switching sizes back and forth gives the
// glyphs a library opened for that size alone gives, and leaves the measured advances alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/Fonts.hpp"

namespace {

const char* const kFonts = "/usr/share/fonts/truetype/dejavu";

struct Raster {
    engine::gl::GlyphRaster result = engine::gl::GlyphRaster::Failed;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    engine::Float2 offset{0.0f};
};

Raster Draw(engine::sdl::FontLibrary& fonts, int font, int size, char32_t cp) {
    Raster r;
    r.result = fonts.Raster(font, size, cp, r.rgba, r.width, r.height, r.offset);
    return r;
}

void ExpectSame(const Raster& a, const Raster& b, const std::string& what) {
    EXPECT_EQ(a.result, b.result) << what;
    EXPECT_EQ(a.width, b.width) << what;
    EXPECT_EQ(a.height, b.height) << what;
    EXPECT_EQ(a.offset, b.offset) << what;
    EXPECT_EQ(a.rgba, b.rgba) << what;
}

TEST(FontLibrary, GlyphsAtSizesInTurnMatchThoseOfAFontOpenedForEachSize) {
    engine::sdl::FontLibrary shared({kFonts});
    ASSERT_TRUE(shared.Available());
    const int font = shared.FontIndex("DejaVuSans");
    const struct {
        int size;
        char32_t cp;
    } turns[] = {{24, U'g'}, {96, U'W'}, {24, U'g'}, {10, U'é'}, {96, U'W'}, {256, U'Q'}, {10, U'é'}};
    for (const auto& turn : turns) {
        engine::sdl::FontLibrary alone({kFonts});
        const std::string what = "size " + std::to_string(turn.size) + ", U+" + std::to_string(turn.cp);
        const Raster got = Draw(shared, font, turn.size, turn.cp);
        EXPECT_EQ(got.result, engine::gl::GlyphRaster::Inked) << what;
        ExpectSame(got, Draw(alone, alone.FontIndex("DejaVuSans"), turn.size, turn.cp), what);
    }
    EXPECT_EQ(Draw(shared, font, 64, U' ').result, engine::gl::GlyphRaster::Blank);
    // First measured after all that rastering, still at the measuring size.
    engine::sdl::FontLibrary fresh({kFonts});
    EXPECT_FLOAT_EQ(shared.Advance(font, U'M', 40.0f),
                    fresh.Advance(fresh.FontIndex("DejaVuSans"), U'M', 40.0f));
}

}  // namespace
