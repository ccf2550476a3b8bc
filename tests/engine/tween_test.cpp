/*
 * Drives tweens through a headless engine with a fixed frame time and checks the values they have
 * written after a known number of frames. A tween is started by a static call, shaped by chained
 * setters, advanced by RunFrames, and found or killed later through its target or its handle.
 * Expected values therefore follow from frames run, delay, loop and time scale. The ease cases
 * call EaseValue directly and run no frames.
 */
#include "engine/Tween.hpp"

#include <vector>

#include "EngineFixture.hpp"
#include "engine/Material.hpp"
#include "engine/Text.hpp"
#include "engine/Time.hpp"

namespace engine_test {
namespace {

using namespace engine;

class TweenTest : public EngineTest {
  protected:
    // Each frame lasts 0.1 s, so RunFrames(n) advances n / 10 seconds of real time; the frame
    // counts in the cases below rely on it.
    TweenTest() {
        headless->SetFrameDelta(0.1);
        object = GameObject::Create("Tweened");
        t = object->GetTransform();
    }
    GameObject* object;
    Transform* t;
};

// Every ease starts at 0 and ends at 1; the back eases overshoot on their side.
class EaseEndPoints : public ::testing::TestWithParam<Ease> {};

TEST_P(EaseEndPoints, ZeroToOne) {
    EXPECT_NEAR(EaseValue(GetParam(), 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(GetParam(), 1.0f), 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseEndPoints,
                         ::testing::Values(Ease::Default, Ease::Linear, Ease::InQuad, Ease::OutQuad,
                                           Ease::InOutQuad, Ease::InSine, Ease::OutSine, Ease::InOutSine,
                                           Ease::InBack, Ease::OutBack));

TEST(EaseShape, MidpointsAndOvershoot) {
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    // Default gives the same midpoint as OutQuad, 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(EaseValue(Ease::Default, 0.5f), 0.75f);
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
}

TEST_F(TweenTest, MovesWithDelayAndCompletesOnce) {
    int completed = 0;
    Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completed; });
    // After 0.4 s the tween is still inside its 0.5 s delay and has written nothing.
    engine->RunFrames(4);
    ExpectVecNear(t->Position(), {0, 0, 0});
    t->SetPosition({0, 2, 0});  // start values are read when the delay ends
    engine->RunFrames(6);
    // At 1.0 s, less the delay, half of the duration has passed: halfway from (0, 2, 0) to (10, 0,
    // 0) is (5, 1, 0).
    ExpectVecNear(t->Position(), {5, 1, 0});
    EXPECT_TRUE(Tween::IsTweening(t));
    // Runs to 2.0 s, beyond the end at 1.5 s, so a callback firing again on the later frames would
    // show in the count.
    engine->RunFrames(10);
    ExpectVecNear(t->Position(), {10, 0, 0});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tween::IsTweening(t));
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
    Tween::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    engine->RunFrames(15);
    EXPECT_NEAR(t->LocalPosition().x, 0.5f, 1e-4f);  // second pass, half way
    // 3.5 s in all is past the three passes of 1 s; the last restart pass ends on the end value.
    engine->RunFrames(20);
    EXPECT_NEAR(t->LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_FALSE(Tween::IsTweening(t));

    GameObject* other = GameObject::Create("Yoyo");
    int completed = 0;
    Tween::Scale(other->GetTransform(), 2.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completed; });
    // 1.5 s is half of the second pass, which runs from 2 back to 1, giving 1.5.
    engine->RunFrames(15);
    ExpectVecNear(other->GetTransform()->LocalScale(), Float3(1.5f));  // on the way back
    engine->RunFrames(10);
    ExpectVecNear(other->GetTransform()->LocalScale(), Float3(1.0f));  // an even yoyo ends at the start
    // The callback belongs to the whole tween, not to each of its loops.
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, InfiniteYoyoKeepsGoingUntilKilled) {
    bool completed = false;
    auto handle =
        Tween::Scale(t, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    // 10 s is twenty passes of 0.5 s, and a loop count of -1 still leaves the tween active.
    engine->RunFrames(100);
    EXPECT_TRUE(handle.IsActive());
    const float s = t->LocalScale().x;
    EXPECT_GE(s, 1.0f - 1e-5f);
    EXPECT_LE(s, 1.1f + 1e-5f);
    // Kill returns how many tweens it stopped, and by default it does not complete them.
    EXPECT_EQ(Tween::Kill(t), 1);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    Text* text = object->AddComponent<Text>("+10");
    int completions = 0;
    // The fade is registered under the text component and the move under the transform, so each
    // can be killed alone although both sit on one object.
    Tween::Fade(text, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    Tween::MoveZ(t, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    engine->RunFrames(2);
    EXPECT_TRUE(Tween::IsTweening(text));

    // Stopped where it is.
    const float alpha = text->color.a;
    EXPECT_EQ(Tween::Kill(text, false), 1);
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(text->color.a, alpha);
    EXPECT_FALSE(Tween::IsTweening(text));
    EXPECT_TRUE(Tween::IsTweening(t));  // other targets untouched

    // Completed: end value and callback at once.
    EXPECT_EQ(Tween::Kill(t, true), 1);
    EXPECT_FLOAT_EQ(t->Position().z, 3.0f);
    // One completion only: the killed fade did not report, the completed move did.
    EXPECT_EQ(completions, 1);

    // A stale handle is harmless.
    auto h = Tween::Move(t, {1, 1, 1}, 0.1f);
    // The tween lasts a single frame, so by now it has ended and the handle refers to nothing;
    // each later call on it must have no effect.
    engine->RunFrames(3);
    h.Kill(true);
    h.SetEase(Ease::InBack).Pause();
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, PausedTweenStillCountsAsTweening) {
    // FastBeyond360 lets the angle run through both full turns instead of taking the short way to
    // 720, which is the same orientation as 0.
    auto h = Tween::LocalRotate(t, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    engine->RunFrames(3);
    h.Pause();
    const Quat before = t->LocalRotation();
    // These 0.3 s must not count towards the tween; otherwise the angles after Play would be
    // wrong.
    engine->RunFrames(3);
    EXPECT_TRUE(Tween::IsTweening(t));
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_NEAR(std::abs(glm::dot(before, t->LocalRotation())), 1.0f, 1e-6f);
    h.Play();
    engine->RunFrames(2);  // 0.5 s: a full turn
    ExpectVecNear(t->LocalRotation() * Float3(1, 0, 0), {1, 0, 0});
    engine->RunFrames(1);  // 0.6 s: 432 degrees = 72
    ExpectVecNear(t->LocalEulerAngles(), {0, 0, 72}, 1e-2f);
}

TEST_F(TweenTest, TweensOfDestroyedObjectsNeverFire) {
    GameObject* parent = GameObject::Create("Parent");
    object->GetTransform()->SetParent(parent->GetTransform());
    Material* material = nullptr;
    bool fired = false, linkedFired = false;
    Tween::Move(t, {1, 1, 1}, 0.3f).OnComplete([&] { fired = true; });
    // A tween made from a getter and a setter names no object, so SetLink ties its life to
    // `object`. It would finish at 0.5 s, well within the 1.1 s run here.
    Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.5f).SetLink(object).OnComplete([&] {
        linkedFired = true;
    });
    engine->RunFrame();
    GameObject::Destroy(parent);  // takes the child with it
    // The tween stops counting as soon as its object is destroyed, yet Kill still finds one entry
    // under that target before the next frame.
    EXPECT_FALSE(Tween::IsTweening(t));
    EXPECT_EQ(Tween::Kill(t, true), 1);  // completing a dead object's tween runs nothing
    engine->RunFrames(10);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(linkedFired);
    EXPECT_EQ(engine->GetTweens().ActiveCount(), 0);
    EXPECT_EQ(Tween::ToColor(material, Color(1.0f), 1.0f).IsActive(), false);  // null targets make no tween
}

TEST_F(TweenTest, GenericValueTweenAndTimeScale) {
    Float2 anchored(0.0f);
    Tween::To([&] { return anchored; }, [&](Float2 v) { anchored = v; }, Float2(100, -50), 1.0f)
        .SetEase(Ease::Linear)
        .SetTarget(&anchored);
    float unscaled = 0.0f;
    Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Time::SetTimeScale(0.5f);
    engine->RunFrames(4);
    // Four frames are 0.4 s of real time but 0.2 s at half speed, hence a fifth of (100, -50);
    // SetUpdate(true) makes the other tween ignore the time scale and reach 0.4.
    EXPECT_NEAR(anchored.x, 20.0f, 1e-3f);
    EXPECT_NEAR(anchored.y, -10.0f, 1e-3f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-5f);
    EXPECT_TRUE(Tween::IsTweening(&anchored));
}

TEST_F(TweenTest, DelayedCallRunsInRealTimeAndCanBeKilled) {
    Time::SetTimeScale(0.0f);
    int calls = 0;
    Tween::DelayedCall(0.25f, [&] { ++calls; });
    // Adds 100 rather than 1, so that a killed call that fired anyway would stand out in the sum.
    auto killed = Tween::DelayedCall(0.25f, [&] { calls += 100; });
    engine->RunFrames(2);
    killed.Kill();
    EXPECT_EQ(calls, 0);
    // The third frame takes real time from 0.2 s to 0.3 s, past the 0.25 s delay, though scaled
    // time stands still.
    engine->RunFrame();
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    // Chaining from OnComplete: the second leg starts from where the first ended.
    std::vector<float> ends;
    Tween::Scale(t, 0.3f, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
        ends.push_back(t->LocalScale().x);
        Tween::Kill(t);  // kills nothing running: the finished tween is gone already
        Tween::Scale(t, 0.2f, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
            ends.push_back(t->LocalScale().x);
        });
    });
    engine->RunFrames(4);
    // Compared without tolerance: the final step of each leg must write the exact end value before
    // its callback runs.
    EXPECT_EQ(ends, (std::vector<float>{0.3f, 0.2f}));
}

}  // namespace
}  // namespace engine_test
