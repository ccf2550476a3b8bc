/*
 * Checks the conversions between screen points, rays and world points for both projections. The
 * camera hangs ten units up and looks straight down on a 1000 by 2000 screen, so results can be
 * worked out by hand; a screen point's z is its depth in front of the camera.
 */
#include "engine/Camera.hpp"

#include "EngineFixture.hpp"

namespace engine_test {
namespace {

using namespace engine;

class CameraTest : public EngineTest {
  protected:
    CameraTest() {
        headless->SetScreen(1000, 2000);
        // Lets the engine take in the new screen size before the camera is used.
        engine->RunFrame();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        camera->GetTransform()->SetPosition({0, 10, 0});
        camera->GetTransform()->SetLocalEulerAngles({90, 0, 0});  // looking straight down, +y on screen = +z
    }
    Camera* camera;
};

TEST_F(CameraTest, PerspectiveRaysThroughCentreAndCorners) {
    camera->fieldOfView = 90.0f;  // tan(45) = 1: the top edge is one unit up per unit forward
    EXPECT_EQ(Camera::Main(), camera);
    const Ray centre = camera->ScreenPointToRay(Float2(500, 1000));
    ExpectVecNear(centre.direction, {0, -1, 0});
    ExpectVecNear(centre.origin, {0, 10 - camera->nearClipPlane, 0});

    // Top-right corner: aspect 0.5, so x spreads half as far as z.
    const Ray corner = camera->ScreenPointToRay(Float3(1000, 2000, 0));
    ExpectVecNear(corner.direction, glm::normalize(Float3(0.5f, -1, 1)));
    ExpectVecNear(camera->WorldToScreenPoint({5, 0, 10}), {1000, 2000, 10});
    ExpectVecNear(camera->WorldToScreenPoint({0, 0, 0}), {500, 1000, 10});
    // At depth 10 the view reaches 5 units sideways and 10 up or down. This point lies halfway
    // from the centre to the bottom-left corner, hence -2.5 and -5.
    ExpectVecNear(camera->ScreenToWorldPoint({250, 500, 10}), {-2.5f, 0, -5});
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    camera->orthographic = true;
    camera->orthographicSize = 4.0f;
    const Ray bottomLeft = camera->ScreenPointToRay(Float2(0, 0));
    ExpectVecNear(bottomLeft.direction, {0, -1, 0});
    // The size is half the view's height, 4, and the aspect of 0.5 makes half the width 2.
    ExpectVecNear(bottomLeft.origin, {-2, 10 - camera->nearClipPlane, -4});
    ExpectVecNear(camera->WorldToScreenPoint({2, 3, 4}), {1000, 2000, 7});
}

}  // namespace
}  // namespace engine_test
