/*
 * Runs UI tweens through real engine frames and checks their end values, their independence and
 * their lifetime. The fixture fixes the frame at 0.1 s, so a duration translates straight into
 * frames, and the tests run a few more than needed. Tweens belong to the component they were
 * started on, which decides what a kill reaches.
 */
#include <gtest/gtest.h>

#include "UiScene.hpp"
#include "engine/UiTween.hpp"

using engine::Ease;
using engine::Float2;
using engine::GameObject;
using engine::UiTween;
using testing_support::UiScene;

namespace {

class UiTweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.backend->SetFrameDelta(0.1);
        image = scene.AddImage("coin", {0, 0}, {100, 100});
        rect = image->GetRectTransform();
    }
    void Run(int frames) { scene.engine->RunFrames(frames); }

    UiScene scene;
    engine::Image* image = nullptr;
    engine::RectTransform* rect = nullptr;
};

}  // namespace

TEST_F(UiTweenTest, FadeFillAndColourReachTheirEnds) {
    UiTween::Fade(image, 0.0f, 0.5f).SetEase(Ease::Linear);
    image->SetType(engine::Image::Type::Filled);
    UiTween::FillAmount(image, 0.25f, 0.5f).SetEase(Ease::Linear);
    // After 0.4 of 0.5 s the fade must be under way but not finished; four more frames take it
    // past the end.
    Run(4);
    EXPECT_GT(image->Alpha(), 0.0f);
    EXPECT_LT(image->Alpha(), 1.0f);
    Run(4);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);

    // The fade left alpha at 0, so reaching alpha 1 shows that this tween drives all four
    // channels.
    UiTween::ToColor(image, {0, 1, 0, 1}, 0.2f);
    Run(4);
    EXPECT_EQ(image->GetColor(), engine::Color(0, 1, 0, 1));
}

TEST_F(UiTweenTest, AxisTweensRunSideBySideAndMoveTheScreenRectangle) {
    UiTween::AnchorPosX(rect, 200.0f, 0.3f);
    UiTween::AnchorPosY(rect, -100.0f, 0.5f);
    Run(8);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -100.0f);
    EXPECT_NEAR(rect->ScreenCenter().x, 540 + 200, 1e-3);

    bool done = false;
    UiTween::AnchorPos(rect, Float2(0, 0), 0.2f).OnComplete([&] { done = true; });
    UiTween::Scale(rect, 2.0f, 0.2f);
    Run(4);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(rect->GetTransform()->LocalScale().x, 2.0f);
    // The position tween has returned the centre to 540, and half of 100 units at scale 2 is 100.
    EXPECT_NEAR(rect->GetWorldCorners()[2].x, 540 + 100, 1e-3);  // 100 units at scale 2
}

TEST_F(UiTweenTest, KillStopsTheRectanglesTweensAndDestroyStopsAll) {
    UiTween::AnchorPosX(rect, 500.0f, 1.0f);
    UiTween::Scale(rect, 0.0f, 1.0f);
    UiTween::Fade(image, 0.0f, 1.0f);
    Run(2);
    EXPECT_TRUE(UiTween::IsTweening(rect));
    // Counts the position and scale tweens; the fade was started on the image and is not included.
    EXPECT_EQ(UiTween::Kill(rect), 2);
    EXPECT_FALSE(UiTween::IsTweening(rect));
    const float x = rect->AnchoredPosition().x;
    Run(3);
    EXPECT_EQ(rect->AnchoredPosition().x, x);
    EXPECT_LT(image->Alpha(), 1.0f);  // the fade is the image's, still running

    // Given the game object, the kill also finds tweens of its components. Passing true jumps to
    // the end value, so alpha is 0 only halfway through the fade.
    EXPECT_EQ(UiTween::Kill(image->GetGameObject(), true), 1);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.0f);

    UiTween::AnchorPosX(rect, 900.0f, 1.0f);
    GameObject::Destroy(image->GetGameObject());
    // Twelve frames are 1.2 s, longer than the 1 s tween that was running.
    Run(12);  // would touch freed memory under ASan if the tween outlived its object
    EXPECT_EQ(UiTween::Kill(static_cast<const GameObject*>(nullptr)), 0);
}
