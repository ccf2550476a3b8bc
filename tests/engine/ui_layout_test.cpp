/*
 * Checks that canvas scaling and rectangle layout give exact numbers. The first test calls the
 * scale formula directly; the others build a headless UI scene, change anchors, pivots, sizes or
 * transforms, and compare the result. Two units are in play: sizes and anchored positions are in
 * canvas units, while world corners and screen centres are in pixels, with the canvas scale
 * between them. Most expectations follow a setter at once, but a new screen size needs a frame and
 * an outside transform move needs a refresh.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiScene.hpp"

using engine::Canvas;
using engine::Float2;
using engine::Float3;
using engine::RectTransform;
using testing_support::UiScene;

namespace {

void ExpectNear(Float2 actual, Float2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

// The last argument weighs the two ratios: 0 follows the width, 1 the height. At 1920x1080 they
// are 1.778 and 0.5625, whose product is 1, so an even blend of their logarithms gives exactly 1,
// where a plain average would give 1.17.
TEST(CanvasScale, BlendsWidthAndHeightInLogSpace) {
    const Float2 ref(1080, 1920);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1080, 1920}, ref, 1), 1);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({540, 960}, ref, 0.3f), 0.5f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1920, 1080}, ref, 1), 1080.0f / 1920.0f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1920, 1080}, ref, 0), 1920.0f / 1080.0f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1920, 1080}, ref, 0.5f), 1.0f);  // geometric mean
    // A minimised window must not poison the layout with infinities.
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({0, 0}, ref, 1), 1);
}

TEST(CanvasScale, WideScreenKeepsHeightAndGainsUnitsSideways) {
    UiScene scene(1920, 1080);
    // Height decides the scale here, 1080 / 1920 = 0.5625, so 1920 pixels across become 1920 /
    // 0.5625 = 3413.3 units.
    ExpectNear(scene.canvas->Size(), {1920.0f * 1920.0f / 1080.0f, 1920.0f}, 0.05f);
    auto* rect = scene.canvas->GetRectTransform();
    const auto corners = rect->GetWorldCorners();
    // Corners are screen pixels with y up: index 0 is the bottom left and 2 the top right.
    ExpectNear(corners[0], {0, 0});
    ExpectNear(corners[2], {1920, 1080}, 0.01f);
}

TEST(CanvasScale, KeepingTheReferenceVisibleFollowsTheWidthOfNarrowScreensOnly) {
    struct Case {
        int width, height;
        Float2 size;  // the screen in canvas units
    };
    // For 360x960 the height alone would give scale 0.5 and only 720 units across. The width ratio
    // 360 / 1080 = 1/3 is smaller and wins, giving 1080 x 2880.
    const Case cases[] = {
        {540, 960, {1080, 1920}},                           // 9:16: as the match says
        {1920, 1080, {1920.0f * 1920.0f / 1080.0f, 1920}},  // wider: gains units sideways, as before
        {360, 960, {1080, 2880}},                           // narrower: all 1080 units across, more below
        {270, 1920, {1080, 7680}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UiScene scene(c.width, c.height);
        scene.canvas->SetKeepReferenceVisible(true);
        ExpectNear(scene.canvas->Size(), c.size, 0.05f);
    }
}

TEST(RectTransformLayout, AnchorsPivotAndSizePlaceTheRectangle) {
    UiScene scene(540, 960);  // scale 0.5
    auto* image = scene.AddImage("box", {0, 0}, {200, 100});
    auto* rect = image->GetRectTransform();

    // Point anchor at the top-right corner, pivot at the box's own top-right: inset by the offset.
    rect->SetAnchors({1, 1}, {1, 1});
    // At scale 0.5 the offset (-20, -40) becomes 10 and 20 pixels and the 200 x 100 box becomes
    // 100 x 50, so it spans (430, 890) to (530, 940).
    rect->SetPivot({1, 1});
    rect->SetAnchoredPosition({-20, -40});
    auto c = rect->GetWorldCorners();
    ExpectNear(c[2], {540 - 10, 960 - 20});
    ExpectNear(c[0], {540 - 10 - 100, 960 - 20 - 50});

    // Stretched with margins: the anchors' span plus a negative size delta.
    rect->SetAnchors({0, 0}, {1, 0.5f});
    // These anchors span 1080 x 960 units; less 100 and 60 that leaves 980 x 900. A centred pivot
    // at offset 0 sits in the middle of the span, (540, 480) units or (270, 240) pixels.
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({-100, -60});
    EXPECT_FLOAT_EQ(rect->GetRect().width, 980);
    EXPECT_FLOAT_EQ(rect->GetRect().height, 900);
    ExpectNear(rect->ScreenCenter(), {270, 240});
}

TEST(RectTransformLayout, ChildrenFollowParentSizeRotationAndScale) {
    UiScene scene;
    auto* panel = scene.AddImage("panel", {0, 0}, {400, 200});
    auto* child = scene.AddImage("child", {0, 0}, {50, 50}, panel->GetGameObject());
    auto* childRect = child->GetRectTransform();
    childRect->SetAnchors({1, 0.5f}, {1, 0.5f});  // middle of the panel's right edge
    ExpectNear(childRect->ScreenCenter(), {540 + 200, 960});

    // Only the parent changes; its right edge moves from 200 to 300 units off centre and must take
    // the child along.
    panel->GetRectTransform()->SetSizeDelta({600, 200});
    ExpectNear(childRect->ScreenCenter(), {540 + 300, 960});

    // Rotation and scale come from the Transform and nest like any hierarchy.
    panel->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    // The quarter turn points the right edge upwards and the scale doubles its distance, 300 x 2 =
    // 600. The child's 50 units become 100 pixels, so 40 from its centre is inside and 60 is
    // outside.
    panel->GetTransform()->SetLocalScale({2, 2, 1});
    ExpectNear(childRect->ScreenCenter(), {540, 960 + 600}, 0.05f);
    EXPECT_TRUE(childRect->ContainsScreenPoint({540 + 40, 960 + 600 + 40}));
    EXPECT_FALSE(childRect->ContainsScreenPoint({540 + 60, 960 + 600}));

    // A zero scale leaves the panel no area, so even its own centre must not count as a hit.
    panel->GetTransform()->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(panel->GetRectTransform()->ContainsScreenPoint({540, 960}));
}

TEST(RectTransformLayout, MovingTheTransformMovesAnchoredPosition) {
    UiScene scene;
    auto* rect = scene.AddImage("coin", {100, 50}, {10, 10})->GetRectTransform();
    EXPECT_FLOAT_EQ(rect->GetTransform()->LocalPosition().x, 100);
    rect->GetTransform()->SetLocalPosition({130, 50, 0});
    // Takes the outside move into the anchored position; x had been 100 before it.
    rect->Refresh();
    ExpectNear(rect->AnchoredPosition(), {130, 50});
    // Setting it back replaces the outside move instead of adding to it.
    rect->SetAnchoredPositionX(0);
    // Keeping the 30-unit outside move as an extra offset would give 30 here.
    EXPECT_FLOAT_EQ(rect->GetTransform()->LocalPosition().x, 0);
}

TEST(RectTransformLayout, ScreenResizeMovesEdgeAnchoredElements) {
    UiScene scene;
    auto* rect = scene.AddImage("corner", {-50, -50}, {100, 100})->GetRectTransform();
    rect->SetAnchors({1, 1}, {1, 1});
    ExpectNear(rect->ScreenCenter(), {1030, 1870});
    scene.backend->SetScreen(1920, 1080);
    scene.engine->RunFrame();
    // The 50-unit inset shrinks with the canvas: 50 x 0.5625 = 28.125 pixels from both edges.
    const float s = 1080.0f / 1920.0f;
    ExpectNear(rect->ScreenCenter(), {1920 - 50 * s, 1080 - 50 * s}, 0.01f);
}

TEST(RectTransformLayout, InstantiatedCopyLandsWhereTheOriginalIs) {
    UiScene scene;
    auto* original = scene.AddImage("coin", {10, 20}, {30, 30});
    // The transform now says 70 while the anchored position was set to 10; a copy made from the
    // stale value would land 60 units to the left.
    original->GetTransform()->SetLocalPosition({70, 20, 0});  // moved from outside, not yet refreshed
    auto* copy =
        engine::GameObject::Instantiate(*original->GetGameObject(), scene.canvasObject->GetTransform());
    auto* copyRect = copy->GetComponent<RectTransform>();
    ASSERT_NE(copyRect, nullptr);
    ExpectNear(copyRect->AnchoredPosition(), {70, 20});
    ExpectNear(copyRect->ScreenCenter(), original->GetRectTransform()->ScreenCenter());
    EXPECT_NE(copy->GetComponent<engine::Image>(), nullptr);
}
