/*
 * Drives a real camera through a brain that picks among virtual cameras, and checks what arrives
 * on the real one after a frame. The fixture sets up two rigs that differ in position, priority
 * and field of view, so it is clear which one is live. The tests cover selection, blending, offset
 * and noise. Changes to priorities, gains or active state show on the camera only after the engine
 * has run a frame.
 */
#include "engine/VirtualCamera.hpp"

#include <algorithm>
#include <cmath>

#include "EngineFixture.hpp"
#include "engine/Camera.hpp"

namespace engine_test {
namespace {

using namespace engine;

class VirtualCameraTest : public EngineTest {
  protected:
    VirtualCameraTest() {
        GameObject* main = GameObject::Create("Main Camera");
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        // This rig wins at first with priority 5 against 3, although the other one is enabled
        // later.
        a = Rig("A", {0, 10, -10}, 5, 40.0f);
        b = Rig("B", {0, 20, 0}, 3, 60.0f);
    }
    VirtualCamera* Rig(const char* name, Float3 position, int priority, float fov) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->lens.fieldOfView = fov;
        return v;
    }
    Camera* camera;
    CameraBrain* brain;
    VirtualCamera* a;
    VirtualCamera* b;
};

TEST_F(VirtualCameraTest, FollowsTheHighestPriorityCamera) {
    engine->RunFrame();
    EXPECT_EQ(brain->LiveCamera(), a);
    ExpectVecNear(camera->GetTransform()->Position(), {0, 10, -10});
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);

    // With the blend time left as it is, the switch is complete within a single frame.
    b->priority = 8;  // cut
    engine->RunFrame();
    EXPECT_EQ(brain->LiveCamera(), b);
    ExpectVecNear(camera->GetTransform()->Position(), {0, 20, 0});
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);

    b->GetGameObject()->SetActive(false);
    engine->RunFrame();
    EXPECT_EQ(brain->LiveCamera(), a);

    // Equal priorities: the most recently enabled wins.
    b->priority = 5;
    // The tie at 5 is set while the rig is inactive, so enabling it is what makes it the newer of
    // the two and decides the choice.
    b->GetGameObject()->SetActive(true);
    engine->RunFrame();
    EXPECT_EQ(brain->LiveCamera(), b);
}

TEST_F(VirtualCameraTest, BlendsOverTheSetTime) {
    // Makes the first rig live beforehand, so the blend has a pose to start from.
    engine->RunFrame();
    brain->blendTime = 1.0f;
    brain->blendEase = Ease::Linear;
    b->priority = 8;
    // Thirty frames of 1/60 s are half of the 1 s blend; linear easing then gives the midpoints,
    // (0, 15, -5) and a field of view of 50.
    engine->RunFrames(30);
    EXPECT_TRUE(brain->IsBlending());
    ExpectVecNear(camera->GetTransform()->Position(), {0, 15, -5}, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-3f);
    engine->RunFrames(30);
    EXPECT_FALSE(brain->IsBlending());
    ExpectVecNear(camera->GetTransform()->Position(), {0, 20, 0});
}

TEST_F(VirtualCameraTest, OffsetAndDeterministicNoise) {
    a->offsetExtension.offset = {1, 0, 0};
    engine->RunFrame();
    ExpectVecNear(camera->GetTransform()->Position(), {1, 10, -10});

    a->noise.amplitudeGain = 1.0f;
    a->noise.frequencyGain = 1.0f;
    engine->RunFrames(3);
    const Float3 shaken = camera->GetTransform()->Position();
    EXPECT_GT(glm::length(shaken - Float3(1, 10, -10)), 1e-4f);
    // Zero gains must bring the camera back to its offset position with no leftover shake.
    a->noise.amplitudeGain = a->noise.frequencyGain = 0.0f;
    engine->RunFrame();
    ExpectVecNear(camera->GetTransform()->Position(), {1, 10, -10});

    // Noise depends only on the gains and the live time: twins shake alike.
    VirtualCamera* c = Rig("C", {0, 10, -10}, 0, 40.0f);
    // Same position and offset as the live rig, but priority 0 keeps this one from ever going
    // live, so its noise has to be advanced by hand.
    c->offsetExtension.offset = {1, 0, 0};
    c->noise.amplitudeGain = a->noise.amplitudeGain = 1.0f;
    c->noise.frequencyGain = a->noise.frequencyGain = 1.0f;
    // Eight steps match the live rig's 3 earlier shaking frames plus the 5 run below. Frames with
    // zero gains do not advance the noise, so they are left out of the count.
    for (int i = 0; i < 8; ++i)
        c->AdvanceNoise(1.0f / 60.0f);  // A was live and shaking for 3 frames already
    for (int i = 0; i < 5; ++i)
        engine->RunFrame();
    ExpectVecNear(c->StatePosition(), camera->GetTransform()->Position(), 1e-5f);
}

TEST_F(VirtualCameraTest, NoiseOnTheScreenShiftsThePictureAndLeavesTheCameraStill) {
    a->noise.onScreen = true;
    a->noise.screenAmplitude = {0.02f, 0.01f};
    engine->RunFrame();
    // Taken with the gains still at zero, as the pose that must not change while the picture
    // shakes.
    const Float3 rest = camera->GetTransform()->Position();
    const Quat restRotation = camera->GetTransform()->Rotation();
    a->noise.amplitudeGain = a->noise.frequencyGain = 1.0f;
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        engine->RunFrame();
        ExpectVecNear(camera->GetTransform()->Position(), rest);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(camera->GetTransform()->Rotation(), restRotation)), 1.0f, 1e-6f);
        const Float2 shift = camera->screenShift;
        EXPECT_LE(std::abs(shift.x), 0.02f + 1e-6f);
        EXPECT_LE(std::abs(shift.y), 0.01f + 1e-6f);
        largest = std::max(largest, glm::length(shift));
    }
    // Without this a shift stuck at zero would pass all the bounds in the loop.
    EXPECT_GT(largest, 0.005f);
    a->noise.amplitudeGain = a->noise.frequencyGain = 0.0f;
    engine->RunFrame();
    EXPECT_EQ(camera->screenShift, Float2(0.0f));
}

}  // namespace
}  // namespace engine_test
