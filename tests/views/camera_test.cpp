// The camera rig driven by the camera entity: priorities, offsets, lens tweens, shakes; the target view.

#include <gtest/gtest.h>

#include "common/ViewFixture.hpp"
#include "engine/Scene.hpp"
#include "engine/Time.hpp"
#include "engine/VirtualCamera.hpp"
#include "views/CameraOffsetSystem.hpp"
#include "views/CameraTargetBehaviour.hpp"
#include "views/EntityLink.hpp"
#include "views/GameCameraBehaviour.hpp"

namespace view_test {
namespace {

// Drives a GameCameraBehaviour over a small rig of virtual cameras and checks what reaches the
// cameras when camera components change on the game context. A test that looks at the rig calls
// Rig first, because `view` is null until then. It replaces a component, runs Frame so that the
// change is delivered, and calls Advance where a tween or a timed shake needs time to pass. The
// offset system is executed by hand, and the camera target is tested without a rig.
class CameraTest : public ViewFixture {
  protected:
    // A rig of `count` virtual cameras; the lists come after it, as at start-up.
    void Rig(int count) {
        engine::GameObject* rig = engine::GameObject::Create("Rig");
        std::vector<engine::VirtualCamera*> cameras;
        std::vector<engine::CameraOffsetExtension*> offsets;
        for (int i = 0; i < count; ++i) {
            auto* camera =
                engine::GameObject::Create("Cam", rig->GetTransform())->AddComponent<engine::VirtualCamera>();
            cameras.push_back(camera);
            // The pointer leads into the camera component itself, so an offset written through
            // this list shows on the camera at the same index.
            offsets.push_back(&camera->offsetExtension);
        }
        view = rig->AddComponent<GameCameraBehaviour>(offsets, cameras);
        EnsureSystems();
    }
    // Needs Rig with at least one camera before it, since front() on an empty list is undefined.
    engine::NoiseSettings& Noise() { return view->virtualCameras.front()->noise; }
    // Listed in rig order, so a test can compare the result with an expected list position by
    // position.
    std::vector<int> Priorities() {
        std::vector<int> out;
        for (auto* c : view->virtualCameras)
            out.push_back(c->priority);
        return out;
    }
    GameCameraBehaviour* view = nullptr;
};

TEST_F(CameraTest, TheViewCarriesTheCameraComponents) {
    Rig(1);
    ASSERT_TRUE(game().hasCameraOffset());
    EXPECT_EQ(game().cameraOffsetEntity(), view->LinkedEntity());
    EXPECT_EQ(game().selectedCamera().Index, 0);
    // -1 is the idle value: the component exists from the start but asks for no shake.
    EXPECT_EQ(game().cameraShake().Value, -1);
    // The link counts as an owner of the entity, which keeps the entity from being recycled while
    // the view still points to it.
    EXPECT_TRUE(view->LinkedEntity()->IsRetainedBy(&EntityLink::Of(view->GetGameObject())));
}

struct PriorityCase {
    int cameras;
    // May lie outside the rig; then no camera is raised and the resting order stays.
    int selected;
    std::vector<int> priorities;
};

class CameraPriorityTest : public CameraTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(CameraPriorityTest, SelectedCameraLeads) {
    Rig(GetParam().cameras);
    game().ReplaceSelectedCamera(GetParam().selected);
    Frame();
    EXPECT_EQ(Priorities(), GetParam().priorities);
}

// The rows fit count minus index for an unselected camera and count plus 5 for the selected one.
// With 3 cameras and index 1 selected that gives 3 - 0 = 3, 3 + 5 = 8 and 3 - 2 = 1. Index 5 in a
// rig of 2 matches no camera, which leaves 2 and 1.
INSTANTIATE_TEST_SUITE_P(Rigs, CameraPriorityTest,
                         ::testing::Values(PriorityCase{3, 1, {3, 8, 1}}, PriorityCase{2, 0, {7, 1}},
                                           PriorityCase{2, 5, {2, 1}}));

TEST_F(CameraTest, OffsetGoesToEveryExtension) {
    Rig(2);
    game().ReplaceCameraOffset(3.0f, Float3(0, 1, 2));
    Frame();
    for (auto* c : view->virtualCameras)
        EXPECT_EQ(c->offsetExtension.offset, engine::Float3(0, 1, 2));
}

TEST_F(CameraTest, ShakeLastsItsDurationFromTheLastRequest) {
    Rig(1);
    game().ReplaceCameraShake(1);
    Frame();
    EXPECT_EQ(Noise().amplitudeGain, 1.0f);
    EXPECT_EQ(Noise().frequencyGain, 1.0f);
    Advance(0.1);
    // The same value again still counts as a new request and restarts the time.
    game().ReplaceCameraShake(1);
    Frame();
    Advance(0.15);  // 0.25 s after the first: still shaking
    EXPECT_EQ(Noise().amplitudeGain, 1.0f);
    Advance(0.1);
    // By now 0.25 s have passed since the second request, so the duration lies between the 0.15 s
    // checked above and this.
    EXPECT_EQ(Noise().amplitudeGain, 0.0f);
    EXPECT_EQ(Noise().frequencyGain, 0.0f);
}

TEST_F(CameraTest, IdleShakeValueLeavesARunningShakeAlone) {
    Rig(1);
    view->amplitude = 2.0f;
    game().ReplaceCameraShake(1);
    Frame();
    // The idle value neither stops the shake nor resets its gain; the shake still ends by its own
    // time below.
    game().ReplaceCameraShake(-1);
    Frame();
    EXPECT_EQ(Noise().amplitudeGain, 2.0f);
    Advance(0.25);
    EXPECT_EQ(Noise().amplitudeGain, 0.0f);
}

TEST_F(CameraTest, ShakeRunsOnRealTime) {
    Rig(1);
    // With scaled time standing still, the shake can only end if its timer counts unscaled time.
    engine::Time::SetTimeScale(0.0f);
    game().ReplaceCameraShake(1);
    Frame();
    Advance(0.3);
    EXPECT_EQ(Noise().amplitudeGain, 0.0f);
}

TEST_F(CameraTest, LensTweensAndDirectRequestsStopThem) {
    Rig(1);
    engine::VirtualCamera* camera = view->virtualCameras.front();
    camera->lens.fieldOfView = 60.0f;
    // Lens requests only reach the rig on the camera entity itself.
    GameEntity* carrier = view->LinkedEntity();
    carrier->ReplaceCameraFov(40.0f, false);
    Frame();
    Advance(0.5);
    const float halfWay = camera->lens.fieldOfView;
    // Only strict bounds are checked, so the test holds for any easing that is under way after
    // half a second.
    EXPECT_LT(halfWay, 60.0f);
    EXPECT_GT(halfWay, 40.0f);
    carrier->ReplaceCameraFov(70.0f, true);
    Frame();
    // Gives the first tween time to show itself: if it were still running, it would pull the value
    // away from 70 towards 40.
    Advance(0.5);
    EXPECT_EQ(camera->lens.fieldOfView, 70.0f);

    carrier->ReplaceCameraOrthoSize(8.0f, false);
    Frame();
    Advance(1.05);
    EXPECT_NEAR(camera->lens.orthographicSize, 8.0f, 1e-4f);
}

TEST_F(CameraTest, OffsetIsHeldAtZeroWhileAPlayerExists) {
    Rig(1);
    CameraOffsetSystem system(contexts());
    game().ReplaceCameraOffset(1.0f, Float3(1, 2, 3));
    system.Execute();
    EXPECT_EQ(game().cameraOffset().Offset, Float3(1, 2, 3));
    game().isPlayer(true);
    // The same system leaves the offset alone without a player and clears both the vector and
    // CameraX once one exists.
    system.Execute();
    EXPECT_EQ(game().cameraOffset().Offset, Float3(0.0f));
    EXPECT_EQ(game().cameraOffset().CameraX, 0.0f);
}

TEST_F(CameraTest, TargetBindsItselfAndFollowsItsPosition) {
    auto* target = engine::GameObject::Create("Target")->AddComponent<CameraTargetBehaviour>();
    EnsureSystems();
    GameEntity* e = game().cameraTargetEntity();
    ASSERT_EQ(e, target->Entity());
    EXPECT_EQ(e->view().IView, target);
    e->ReplacePosition(Float3(0, 0, 4));
    Frame();
    EXPECT_EQ(target->GetTransform()->Position(), engine::Float3(0, 0, 4));
    // The target is a scene object that links itself, so nothing was created for it under "Views".
    // Here `engine` is the fixture's member, while `engine::` still finds the namespace, because a
    // name before `::` is looked up only among namespaces and types.
    EXPECT_EQ(engine->GetScene().Find("Views")->GetTransform()->ChildCount(), 0);
}

}  // namespace
}  // namespace view_test
