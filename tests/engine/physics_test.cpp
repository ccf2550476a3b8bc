/*
 * Casts rays against box colliders placed in the engine's scene and checks which box is reported,
 * at what distance and with what normal. The fixture creates the boxes and shares one hit record,
 * which each successful cast fills. Expected distances follow from a box's centre minus its
 * half-size, after the scale and rotation of its object and parents. Transform and size changes
 * must show in the very next cast, without running a frame.
 */
#include "engine/Physics.hpp"

#include "EngineFixture.hpp"
#include "engine/BoxCollider.hpp"

namespace engine_test {
namespace {

using namespace engine;

class PhysicsTest : public EngineTest {
  protected:
    BoxCollider* Box(const char* name, Float3 position, Float3 size = Float3(1.0f), int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->SetLayer(layer);
        return go->AddComponent<BoxCollider>(size);
    }
    RaycastHit hit;
};

TEST_F(PhysicsTest, NearestHitAmongLayersInTheMask) {
    Box("far", {0, 0, 10});
    BoxCollider* near = Box("near", {0, 0, 5});
    BoxCollider* other = Box("other-layer", {0, 0, 2}, Float3(1.0f), 3);
    Box("off-axis", {5, 0, 1});

    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // With no mask given, layer 3 counts too. The box is centred at z = 2 with half-size 0.5, so
    // its near face lies at 1.5.
    EXPECT_EQ(hit.collider, other);
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    ExpectVecNear(hit.point, {0, 0, 1.5f});
    ExpectVecNear(hit.normal, {0, 0, -1});

    // The mask has one bit per layer, so bit 0 leaves out the closer box on layer 3, and the next
    // face is at 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 1 << 0));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.gameObject, near->GetGameObject());
    EXPECT_EQ(hit.transform, near->GetTransform());
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);

    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 1 << 7));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));                   // everything is behind
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 1.0f, kAllLayers));  // too short
    // Unbounded: a box a long way off is still hit.
    Box("very-far", {0, 1000, 100000}, Float3(10.0f), 5);
    EXPECT_TRUE(Physics::Raycast(Ray({0, 1000, 0}, {0, 0, 1}), hit, 1 << 5));
}

TEST_F(PhysicsTest, RotatedAndScaledBoxesAreTestedInTheirOwnSpace) {
    BoxCollider* box = Box("box", {0, 0, 0});
    box->GetTransform()->SetLocalEulerAngles({0, 45, 0});
    box->GetTransform()->SetLocalScale({2, 1, 1});
    // Along the rotated x axis the half-length is 1 (scale 2 x half-size 0.5).
    const Float3 axis = glm::normalize(Float3(1, 0, -1));
    // The ray starts 5 units out and the scaled half-length is 1, so it travels 4; ignoring the
    // scale would give 4.5.
    ASSERT_TRUE(Physics::Raycast(Ray(axis * 5.0f, -axis), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    ExpectVecNear(hit.normal, axis);
    // A ray through the empty corner of the old axis-aligned footprint misses.
    EXPECT_FALSE(Physics::Raycast(Ray({0.8f, 5, 0.8f}, {0, -1, 0}), hit));
    // Off-centre collider in a child of a scaled parent.
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({0, 0, 20});
    parent->GetTransform()->SetLocalScale(Float3(3.0f));
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    // The parent's scale of 3 applies to the centre offset as well: y becomes 2 x 3 = 6, and the
    // half-depth 1.5 puts the near face at 20 - 1.5 = 18.5.
    auto* offset = child->AddComponent<BoxCollider>(Float3(1.0f), Float3(0, 2, 0));
    ASSERT_TRUE(Physics::Raycast(Ray({0, 6, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, offset);
    EXPECT_NEAR(hit.distance, 18.5f, 1e-4f);
    // Moving the parent moves the collider.
    parent->GetTransform()->SetPosition({0, 0, 30});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 6, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 28.5f, 1e-4f);
}

TEST_F(PhysicsTest, DisabledInactiveDestroyedAndDegenerateCollidersAreSkipped) {
    BoxCollider* a = Box("a", {0, 0, 2});
    BoxCollider* b = Box("b", {0, 0, 4});
    BoxCollider* c = Box("c", {0, 0, 6});
    BoxCollider* d = Box("d", {0, 0, 8});
    a->SetEnabled(false);
    b->GetGameObject()->SetActive(false);
    // Destroy is deferred, so c is still registered during the next cast and has to be skipped by
    // its destroyed mark.
    GameObject::Destroy(c->GetGameObject());
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, d);
    // A zero scale has no inverse to bring the ray into box space, so the collider is passed over.
    d->GetTransform()->SetLocalScale(Float3(0.0f));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // Origin inside a box: that box is not hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 8}, {0, 0, 1}), hit));
    // A NaN origin must give a plain miss, not a false hit.
    EXPECT_FALSE(Physics::Raycast(Ray({NAN, 0, 0}, {0, 0, 1}), hit));
    engine->RunFrame();  // c is freed and leaves the world
    // Being disabled, inactive or flattened does not unregister a collider: a, b and d still
    // count.
    EXPECT_EQ(engine->GetPhysics().ColliderCount(), 3u);
    a->SetEnabled(true);
    // The depth of 3 brings the near face of the box at z = 2 forward to 0.5.
    a->SetSize({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 0.5f);
}

}  // namespace
}  // namespace engine_test
