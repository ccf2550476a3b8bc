// The browser's text and icon sources, built natively: text measures as the desktop's SDL_ttf does (so the UI
// lays out alike), and icon pictures scale to the size they are drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "common/TempDir.hpp"
#include "engine/sdl/Fonts.hpp"
#include "engine/web/PngImages.hpp"
#include "engine/web/StbFonts.hpp"

namespace {

const std::filesystem::path kFonts = "/usr/share/fonts/truetype/dejavu";

TEST(StbFonts, MeasureAsTheDesktopsFontLibrary) {
    engine::web::StbFonts web(kFonts);
    engine::sdl::FontLibrary desktop({kFonts});
    ASSERT_TRUE(web.Available());
    ASSERT_TRUE(desktop.Available());
    // The body face and the bold one of titles and numbers, which the page packs beside it.
    for (const char* face : {"DejaVuSans", "DejaVuSansCondensed-Bold"})
        for (int size : {14, 40, 96})
            for (const char* text : {"Level 12", "Drag the block onto the glowing tile.", "$1,250 Ünïcödé"}) {
                const float w = web.Width(text, face, size), d = desktop.Width(text, face, size);
                EXPECT_NEAR(w, d, 0.01f * d) << face << ": " << text << " at " << size;
            }
    EXPECT_NE(web.FontIndex("DejaVuSansCondensed-Bold"), web.FontIndex("DejaVuSans"));
    EXPECT_NEAR(web.LineHeight("DejaVuSans", 40), desktop.LineHeight("DejaVuSans", 40), 1.5f);
    const int font = web.FontIndex("DejaVuSans");
    EXPECT_NEAR(web.Ascent(font, 40), desktop.Ascent(desktop.FontIndex("DejaVuSans"), 40), 1.0f);
    EXPECT_EQ(web.FontIndex("NoSuchFont"), font);  // the fallback, said once
}

TEST(StbFonts, RastersInkedGlyphsAndBlankSpaces) {
    engine::web::StbFonts fonts(kFonts);
    const int font = fonts.FontIndex("DejaVuSans");
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    engine::Float2 offset;
    ASSERT_EQ(fonts.Raster(font, 48, U'g', rgba, w, h, offset), engine::gl::GlyphRaster::Inked);
    EXPECT_EQ(rgba.size(), std::size_t(w * h * 4));
    EXPECT_GT(h, 20);
    EXPECT_LT(offset.y, 0.0f);  // the descender hangs below the baseline
    EXPECT_GT(*std::max_element(rgba.begin(), rgba.end()), 200);
    EXPECT_EQ(fonts.Raster(font, 48, U' ', rgba, w, h, offset), engine::gl::GlyphRaster::Blank);
    EXPECT_EQ(fonts.Raster(-1, 48, U'g', rgba, w, h, offset), engine::gl::GlyphRaster::Failed);
    engine::web::StbFonts none("/nonexistent");
    EXPECT_FALSE(none.Available());
    EXPECT_GT(none.Width("abc", "DejaVuSans", 20), 0.0f);  // measured roughly
}

TEST(PngImages, SizeInIconUnitsAndScaledPremultiplied) {
    testing_support::TempDir dir;
    // Two pixels per unit would be 2x1 units; opaque red left half, half-transparent white right half.
    const int zoom = engine::web::PngImages::kZoom;
    const int w = 2 * zoom, h = zoom;
    std::vector<std::uint8_t> pixels(std::size_t(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &pixels[std::size_t((y * w + x) * 4)];
            const bool left = x < w / 2;
            p[0] = 255, p[1] = left ? 0 : 255, p[2] = left ? 0 : 255, p[3] = left ? 255 : 128;
        }
    ASSERT_TRUE(stbi_write_png((dir / "icon.png").c_str(), w, h, 4, pixels.data(), w * 4));
    std::ofstream(dir / "broken.png") << "not a picture";

    engine::web::PngImages images(dir.Path());
    engine::Float2 size;
    ASSERT_TRUE(images.Size("icon", size));
    EXPECT_EQ(size, engine::Float2(2.0f, 1.0f));
    EXPECT_FALSE(images.Size("missing", size));
    EXPECT_FALSE(images.Size("broken", size));
    EXPECT_EQ(images.Names(), (std::vector<std::string>{"broken", "icon"}));

    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(images.Raster("icon", 2, 1, rgba));  // shrunk: each pixel the average of its half
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 128, 128, 128, 128}));
    ASSERT_TRUE(
        images.Raster("icon", 40, 20, rgba));  // grown: the halves keep their colours away from the seam
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.end() - 4, rgba.end()),
              (std::vector<std::uint8_t>{128, 128, 128, 128}));
    EXPECT_FALSE(images.Raster("icon", 0, 4, rgba));
    EXPECT_FALSE(images.Raster("broken", 4, 4, rgba));
}

}  // namespace
