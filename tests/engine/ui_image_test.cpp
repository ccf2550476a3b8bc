/*
 * Checks the triangles that UI images produce, without painting them: the area and uv range of
 * filled images, the order of the draw list, and the shape and shading of rounded surfaces. A
 * fixture creates one image, a case sets its properties, and Geometry collects fresh triangles to
 * be measured. Area and Covers work on plain triangle lists, while Coverage imitates a texture
 * lookup into the corner mask to tell what would be seen at a pixel. Geometry has to be read again
 * after each change, since it returns a copy made at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "UiScene.hpp"

using engine::Float2;
using engine::Image;
using engine::UiVertex;
using testing_support::UiScene;

namespace {

// Sums half the absolute cross product of two edges for each group of three vertices, so winding
// does not matter, but overlapping triangles count twice. Half of a 200 by 200 square is 200 * 200
// * 0.5 = 20000.
float Area(const std::vector<UiVertex>& tris) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Float2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

class ImageFillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        image = scene.AddImage("fill", {0, 0}, {200, 200});
        image->SetType(Image::Type::Filled);
    }
    std::vector<UiVertex> Geometry() {
        std::vector<UiVertex> out;
        image->AppendGeometry(out);
        return out;
    }

    UiScene scene;
    Image* image = nullptr;
};

struct RadialCase {
    int origin;
    bool clockwise;
    float amount;
    Float2 inside;  // a uv point the fill must cover (and its mirror must not)
};

class RadialFillTest : public ImageFillTest, public ::testing::WithParamInterface<RadialCase> {};

// A point lies in a triangle when it is on the same side of all three edges; both signs are
// accepted because the winding may go either way, and points on an edge count as covered.
bool Covers(const std::vector<UiVertex>& tris, Float2 uv) {
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Float2 a = tris[i].uv, b = tris[i + 1].uv, c = tris[i + 2].uv;
        auto side = [](Float2 p, Float2 q, Float2 r) {
            return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
        };
        const float d1 = side(a, b, uv), d2 = side(b, c, uv), d3 = side(c, a, uv);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

}  // namespace

TEST_F(ImageFillTest, SimpleImageIsOneQuadInItsColour) {
    image->SetType(Image::Type::Simple);
    image->SetColor({1, 0, 0, 0.5f});
    auto tris = Geometry();
    // Two triangles of three vertices each, with no shared vertices.
    ASSERT_EQ(tris.size(), 6u);
    EXPECT_FLOAT_EQ(Area(tris), 200 * 200);
    EXPECT_EQ(tris[0].color, engine::Color(1, 0, 0, 0.5f));
}

TEST_F(ImageFillTest, BarsGrowFromTheirOrigin) {
    image->SetFillAmount(0.25f);
    auto tris = Geometry();
    EXPECT_FLOAT_EQ(Area(tris), 200 * 200 * 0.25f);
    for (const auto& v : tris)
        EXPECT_LE(v.uv.x, 0.25f + 1e-6f);

    // Origin 1 grows the bar from the opposite end, so a quarter fill covers u from 0.75 to 1.
    image->SetFillOrigin(1);
    for (const auto& v : Geometry())
        EXPECT_GE(v.uv.x, 0.75f - 1e-6f);

    image->SetFillMethod(Image::FillMethod::Vertical);
    image->SetFillOrigin(0);
    for (const auto& v : Geometry())
        EXPECT_LE(v.uv.y, 0.25f + 1e-6f);
}

TEST_F(ImageFillTest, OutOfRangeAmountsAreClamped) {
    image->SetFillAmount(-3);
    EXPECT_TRUE(Geometry().empty());
    // Comparisons with NaN are false, so an ordinary clamp could let it through; it has to become
    // 0.
    image->SetFillAmount(NAN);
    EXPECT_EQ(image->FillAmount(), 0);
    image->SetFillAmount(7);
    EXPECT_EQ(image->FillAmount(), 1);
    EXPECT_FLOAT_EQ(Area(Geometry()), 200 * 200);
}

TEST_P(RadialFillTest, SweepsFromTheOriginInTheGivenDirection) {
    const RadialCase& c = GetParam();
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    auto tris = Geometry();
    // On eighths of a turn every octant of the square has the same area.
    EXPECT_NEAR(Area(tris), 200 * 200 * c.amount, 0.5f);
    EXPECT_TRUE(Covers(tris, c.inside));
    // The mirror through the centre of (0.2, 0.5) is (0.8, 0.5). For the three-quarter fill, which
    // starts at the left and runs counter-clockwise through bottom and right to the top, the
    // mirror (0.1, 0.9) falls in the upper left quarter left open.
    EXPECT_FALSE(Covers(tris, Float2(1) - c.inside));
}

INSTANTIATE_TEST_SUITE_P(
    Origins, RadialFillTest,
    ::testing::Values(RadialCase{0, true, 0.5f, {0.2f, 0.5f}},     // bottom, clockwise: left half
                      RadialCase{0, false, 0.5f, {0.8f, 0.5f}},    // bottom, counter: right half
                      RadialCase{2, true, 0.125f, {0.6f, 0.95f}},  // top: towards top-right
                      RadialCase{1, true, 0.375f, {0.3f, 0.1f}},   // right, clockwise, down
                      RadialCase{3, false, 0.75f, {0.9f, 0.1f}}));

TEST(UiDrawList, BackToFrontAndOnlyVisibleGraphics) {
    UiScene scene;
    auto* back = scene.AddImage("back", {0, 0}, {100, 100});
    auto* hidden = scene.AddImage("hidden", {0, 0}, {100, 100});
    auto* front = scene.AddImage("front", {0, 0}, {50, 50}, back->GetGameObject());
    hidden->GetGameObject()->SetActive(false);
    auto* disabled = scene.AddImage("disabled", {0, 0}, {10, 10});
    disabled->SetEnabled(false);
    engine::UiDrawList list;
    scene.ui->BuildDrawList(list);
    // Four images exist, but the one on an inactive object and the one whose component is disabled
    // produce no items.
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].graphic, back);
    EXPECT_EQ(list.items[1].graphic, front);
    // `first` is the item's starting index in the shared vertex list: the parent's quad takes 0 to
    // 5, the child's 6 to 11.
    EXPECT_EQ(list.items[1].first, 6u);
    EXPECT_EQ(list.vertices.size(), 12u);
}

namespace {

class ImageSurfaceTest : public ImageFillTest {
  protected:
    // Replaces the base set-up without calling it, so the image here is 200 by 100 and not yet of
    // the Filled type.
    void SetUp() override {
        image = scene.AddImage("card", {0, 0}, {200, 100});
        image->SetColor({0.5f, 0.4f, 0.3f, 1.0f});
    }
    // Pixels from the rectangle's bottom-left (200 by 100 of them) to the screen.
    Float2 At(Float2 pixel) const { return image->GetRectTransform()->GetWorldCorners()[0] + pixel; }
    // What the painter shows at `pixel`: the corner mask's coverage where a triangle lies, read through
    // the triangle's uv as a linear texture filter reads it (transparent around the mask), else 0.
    float Coverage(const std::vector<UiVertex>& tris, Float2 pixel) const {
        const int radius = image->CornerMask();
        const int n = radius + 2;
        const Float2 p = At(pixel);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Float2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
            // Twice the signed area. Slivers near zero are skipped because the weights below
            // divide by it.
            const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (std::fabs(area) < 1e-6f) continue;
            // wb and wc are the weights of b and c, and a gets the rest. The sign of `area`
            // cancels, so both windings work; the small tolerance keeps a pixel on a seam between
            // two triangles from being missed by both.
            const float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
            const float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
            if (wb < -1e-5f || wc < -1e-5f || wb + wc > 1.0f + 1e-5f) continue;
            const Float2 uv = tris[i].uv * (1.0f - wb - wc) + tris[i + 1].uv * wb + tris[i + 2].uv * wc;
            // Texel centres lie at half steps, hence the 0.5: with a radius of 20, n is 22 and a
            // uv of 0.5 gives 10.5, an equal mix of texels 10 and 11.
            const Float2 t = uv * float(n) - 0.5f;
            const int x0 = int(std::floor(t.x)), y0 = int(std::floor(t.y));
            const auto texel = [&](int x, int y) {
                return x < 0 || y < 0 || x >= n || y >= n ? 0.0f : engine::CornerMaskCoverage(radius, x, y);
            };
            const float fx = t.x - float(x0), fy = t.y - float(y0);
            // Blends the four neighbouring texels, first along x and then along y. The first
            // triangle containing the pixel decides; overlapping ones are not added up.
            return (texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx) * (1 - fy) +
                   (texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx) * fy;
        }
        return 0.0f;
    }
};

}  // namespace

TEST_F(ImageSurfaceTest, RoundedCornersStayClearAndTheEdgesSoftenOverAPixel) {
    image->SetSurface({20.0f, 0.0f, 0.0f});
    const auto tris = Geometry();
    ASSERT_EQ(image->CornerMask(), 20);
    // A few slices of one mask, not a fan of thin triangles.
    EXPECT_LE(tris.size(), 12u * 6u);
    // The corner's square outside its quarter circle is left out; the middle and the edges' middles are in.
    for (Float2 corner : {Float2(2, 2), Float2(198, 2), Float2(2, 98), Float2(198, 98)})
        EXPECT_LT(Coverage(tris, corner), 0.01f) << corner.x << ", " << corner.y;
    // The arc's centre is at (20, 20): (8, 8) is about 17 away and inside the radius of 20, while
    // (2, 2) above is about 25.5 away and outside.
    for (Float2 inside :
         {Float2(100, 50), Float2(100, 1), Float2(1, 50), Float2(199, 50), Float2(100, 99), Float2(8, 8)})
        EXPECT_GT(Coverage(tris, inside), 0.99f) << inside.x << ", " << inside.y;
    // Across a corner's arc the coverage rises from nothing to full within about a pixel.
    float first = -1, last = -1;
    // Walks the diagonal from the corner inwards, noting where coverage first exceeds 0.02 and
    // where it is last below 0.98. The arc is crossed near d = 20 - 20 / sqrt(2), about 5.9.
    for (float d = 0; d < 20; d += 0.05f) {
        const float c = Coverage(tris, Float2(d, d));
        if (c > 0.02f && first < 0) first = d;
        if (c < 0.98f) last = d;
    }
    // A step of d moves by d along both axes, so the factor sqrt(2) turns the difference into
    // pixels along the diagonal.
    EXPECT_LT((last - first) * std::sqrt(2.0f), 2.0f);
    // Summed over the pixels, the rounded rectangle's area.
    float sum = 0;
    // Samples pixel centres and goes two pixels beyond the rectangle, so that a softened edge
    // reaching outside is counted as well.
    for (int y = -2; y < 102; ++y)
        for (int x = -2; x < 202; ++x)
            sum += Coverage(tris, Float2(float(x) + 0.5f, float(y) + 0.5f));
    // Rounding removes a square of side 20 less a quarter circle at each corner, about 343 in all,
    // which leaves roughly 19657.
    EXPECT_NEAR(sum, 200.0f * 100.0f - (4.0f - 3.14159f) * 20.0f * 20.0f, 8.0f);
    const Float2 origin = At({0, 0});
    for (const UiVertex& v : tris) {
        // The geometry may reach half a pixel outside the rectangle to make room for the soft
        // edge; the extra 0.01 allows for rounding.
        EXPECT_GE(v.position.x, origin.x - 0.51f);
        EXPECT_LE(v.position.x, origin.x + 200.51f);
        EXPECT_GE(v.position.y, origin.y - 0.51f);
        EXPECT_LE(v.position.y, origin.y + 100.51f);
        // Unshaded, every vertex is the image's colour: the mask alone shapes the corners.
        EXPECT_EQ(v.color, image->GetColor());
    }
}

TEST_F(ImageSurfaceTest, ShadeRunsLightToDarkDownwardsAndTheLipIsDarker) {
    image->SetSurface({20.0f, 0.4f, 10.0f});
    const auto tris = Geometry();
    // Both start at the far end of the range, so a missing row of vertices at the top or bottom
    // would fail the checks below.
    float top = 0, lip = 1;
    for (const UiVertex& v : tris) {
        const float y = v.position.y - At({0, 0}).y;
        if (y > 95.0f) top = std::max(top, v.color.r);
        if (y < 5.0f) lip = std::min(lip, v.color.r);
    }
    EXPECT_GT(top, 0.55f);        // lighter than the colour at the top
    // The image's red is 0.5, so the lip must stay below 0.35.
    EXPECT_LT(lip, 0.5f * 0.7f);  // the lip well under it
    EXPECT_LT(Coverage(tris, {2, 2}), 0.01f);
}

TEST_F(ImageSurfaceTest, RoundedBarsGrowAsShorterRoundedBarsAndSpritesStaySquare) {
    // The radius is far larger than the image, so it has to be limited to what fits.
    image->SetSurface({1000.0f, 0.2f, 0.0f});
    image->SetType(Image::Type::Filled);
    // 0.3 of 200 is a bar 60 wide, again with half a pixel to spare at its right end.
    image->SetFillAmount(0.3f);
    const auto bar = Geometry();
    ASSERT_FALSE(bar.empty());
    for (const UiVertex& v : bar)
        EXPECT_LE(v.position.x, At({60.51f, 0}).x);
    EXPECT_GT(Coverage(bar, {30, 50}), 0.99f);
    EXPECT_LT(Coverage(bar, {2, 2}), 0.01f);  // a pill: round ends
    // This is the upper right corner of the short bar, not of the full image, so the rounding must
    // follow the filled part.
    EXPECT_LT(Coverage(bar, {58, 98}), 0.01f);

    // A sprite draws its own shape.
    image->SetType(Image::Type::Simple);
    image->SetSprite(std::make_shared<const engine::Sprite>());
    // The rounded surface is still set, yet a sprite yields one plain quad and no corner mask.
    EXPECT_EQ(Geometry().size(), 6u);
    EXPECT_EQ(image->CornerMask(), 0);
}
