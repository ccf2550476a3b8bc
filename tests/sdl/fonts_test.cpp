/*
 * Checks that a font library's earlier work leaves no trace in later glyphs. One library draws a
 * whole sequence of faces and sizes, and each result is compared with that of a new library which
 * draws just that one glyph.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/sdl/Fonts.hpp"

namespace {

struct Glyph {
    // Starts as Failed, so a glyph that was not drawn cannot pass for a good one.
    engine::gl::GlyphRaster result = engine::gl::GlyphRaster::Failed;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    engine::Float2 offset;
};

Glyph RasterOf(engine::sdl::FontLibrary& fonts, const char* face, int size, char32_t cp) {
    Glyph g;
    g.result = fonts.Raster(fonts.FontIndex(face), size, cp, g.rgba, g.width, g.height, g.offset);
    return g;
}

}  // namespace

// One font per face is resized for every raster size; whatever sizes and faces came before, a glyph must come
// out exactly as from a library that never drew anything else.
TEST(FontLibrary, GlyphsRasteriseTheSameWhateverCameBefore) {
    // The test needs the DejaVu fonts in this folder; without usable fonts it fails at the check
    // below instead of skipping.
    const std::vector<std::filesystem::path> folders{"/usr/share/fonts/truetype/dejavu"};
    engine::sdl::FontLibrary busy(folders);
    ASSERT_TRUE(busy.Available());
    // The order matters: sizes go down and up, the face changes and comes back, and 40 and 14
    // return after other work. The space covers a glyph without ink.
    const struct {
        const char* face;
        int size;
        char32_t cp;
    } sequence[] = {
        {"DejaVuSans", 40, U'g'}, {"DejaVuSans", 14, U'g'}, {"DejaVuSansCondensed-Bold", 96, U'7'},
        {"DejaVuSans", 96, U'Ü'}, {"DejaVuSans", 40, U'W'}, {"DejaVuSans", 14, U' '}};
    for (const auto& step : sequence) {
        const Glyph got = RasterOf(busy, step.face, step.size, step.cp);
        engine::sdl::FontLibrary fresh(folders);
        const Glyph want = RasterOf(fresh, step.face, step.size, step.cp);
        // The size is written before std::hex, so it stays decimal: the first step reads
        // "DejaVuSans at 40, U+67".
        SCOPED_TRACE(testing::Message()
                     << step.face << " at " << step.size << ", U+" << std::hex << std::uint32_t(step.cp));
        EXPECT_EQ(got.result, want.result);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.offset.x, want.offset.x);
        EXPECT_EQ(got.offset.y, want.offset.y);
        EXPECT_TRUE(got.rgba == want.rgba);
    }
}
