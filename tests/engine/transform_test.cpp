/*
 * Exercises the engine's object tree: how placement passes from parent to child, how switching an
 * object off reaches its children and their components, how components are looked up, and how a
 * subtree is cloned. The fixture cases build small hierarchies with GameObject::Create, change one
 * object and read the effect on another, so the statements within a case depend on their order.
 * The Euler cases build no objects; they pass angles through EulerToQuat and QuatToEuler and
 * compare the resulting rotations.
 */
#include "engine/Transform.hpp"

#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "engine/BoxCollider.hpp"
#include "engine/MeshRenderer.hpp"

namespace engine_test {
namespace {

using namespace engine;

TEST_F(EngineTest, ParentingKeepsOrResetsWorldPlacement) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});

    GameObject* kept = GameObject::Create("Kept");
    kept->GetTransform()->SetPosition({1, 2, 3});
    kept->GetTransform()->SetLocalEulerAngles({0, 30, 0});
    // Keeping the world placement means new local values: to cancel the parent's 90 degree turn
    // and its scale of 2, the child needs a local turn of -60 degrees about y and a local scale of
    // 0.5.
    kept->GetTransform()->SetParent(parent->GetTransform(), true);
    ExpectVecNear(kept->GetTransform()->Position(), {1, 2, 3});
    ExpectVecNear(kept->GetTransform()->EulerAngles(), {0, 30, 0});
    ExpectVecNear(kept->GetTransform()->LossyScale(), {1, 1, 1});

    GameObject* local = GameObject::Create("Local");
    local->GetTransform()->SetPosition({1, 0, 0});
    local->GetTransform()->SetParent(parent->GetTransform(), false);
    ExpectVecNear(local->GetTransform()->LocalPosition(), {1, 0, 0});
    // +90 degrees about y turns +x into -z; the parent's scale doubles the offset.
    ExpectVecNear(local->GetTransform()->Position(), {10, 0, -2});

    // The cached world placement follows later changes of the parent.
    parent->GetTransform()->SetPosition({0, 5, 0});
    // The child's offset of (0, 0, -2) is unchanged, so the parent's new position (0, 5, 0) gives
    // (0, 5, -2).
    ExpectVecNear(local->GetTransform()->Position(), {0, 5, -2});
    // Detaching with `true` must turn the inherited placement into the object's own, and it leaves
    // `kept` as the parent's one remaining child.
    local->GetTransform()->SetParent(nullptr, true);
    ExpectVecNear(local->GetTransform()->Position(), {0, 5, -2});
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 1);

    // A transform may not hang below its own child or below itself, since either would close a
    // loop in the tree.
    EXPECT_THROW(parent->GetTransform()->SetParent(kept->GetTransform()), std::invalid_argument);
    EXPECT_THROW(parent->GetTransform()->SetParent(parent->GetTransform()), std::invalid_argument);
}

TEST_F(EngineTest, InactiveParentHidesChildrenAndTogglesTheirComponents) {
    // Counts the enable and disable calls, so the case can tell a real change of state from a
    // repeated one.
    struct Counter : Component {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->GetTransform());
    auto* counter = child->AddComponent<Counter>();
    EXPECT_EQ(counter->enables, 1);

    root->SetActive(false);
    // The object's own flag is untouched by the parent; only the combined state through the
    // hierarchy turns false.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(counter->disables, 1);
    // The child search skips inactive objects unless `true` is passed.
    EXPECT_EQ(root->GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Counter>(true), counter);

    // A child switched off on its own stays off when the parent returns.
    child->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The parent's return must not enable the counter, because the child's own flag is still off;
    // only switching on the child itself brings the second enable.
    EXPECT_EQ(counter->enables, 1);
    child->SetActive(true);
    EXPECT_EQ(counter->enables, 2);

    // Disabling the component itself, and objects created under an inactive parent.
    counter->SetEnabled(false);
    EXPECT_EQ(counter->disables, 2);
    root->SetActive(false);
    root->SetActive(true);
    // A component disabled by its own flag gets neither callback while its object is toggled
    // through the parent, so the counts stay at 2.
    EXPECT_EQ(counter->enables, 2);
    root->SetActive(false);
    EXPECT_FALSE(GameObject::Create("Late", root->GetTransform())->ActiveInHierarchy());
}

TEST_F(EngineTest, ComponentLookupFindsDerivedTypesAndChildren) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->GetTransform());
    auto* collider = child->AddComponent<BoxCollider>(Float3(2.0f));
    EXPECT_EQ(root->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<BoxCollider>(), collider);
    // A lookup by the base type yields the collider rather than the transform, although the object
    // answers to both types.
    EXPECT_EQ(child->GetComponent<Component>(), collider);
    EXPECT_EQ(child->GetComponent<Transform>(), child->GetTransform());
    EXPECT_EQ(child->GetComponentInParent<BoxCollider>(), collider);
    EXPECT_EQ(root->GetTransform()->Find("Child"), child->GetTransform());
    EXPECT_EQ(engine->GetScene().Find("Child"), child);
    // Layers run from 0 to 31, so 32 is the first value refused and 31 the last accepted.
    EXPECT_THROW(child->SetLayer(32), std::out_of_range);
    child->SetLayer(31);
    EXPECT_EQ(child->Layer(), 31);
}

TEST_F(EngineTest, InstantiateCopiesHierarchyAndComponents) {
    GameObject* original = GameObject::Create("Cube");
    original->GetTransform()->SetLocalPosition({1, 2, 3});
    original->SetLayer(4);
    auto material = MakeMaterial("Pink");
    original->AddComponent<MeshRenderer>(nullptr, material);
    GameObject::Create("Icon", original->GetTransform())->SetActive(false);

    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    GameObject* copy = GameObject::Instantiate(*original, parent->GetTransform());
    EXPECT_EQ(copy->Name(), "Cube");
    EXPECT_EQ(copy->Layer(), 4);
    // The clone keeps its local position under the new parent: (10, 0, 0) + (1, 2, 3) = (11, 2,
    // 3).
    ExpectVecNear(copy->GetTransform()->Position(), {11, 2, 3});
    ASSERT_NE(copy->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(copy->GetComponent<MeshRenderer>(), original->GetComponent<MeshRenderer>());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial, material);  // shared, not copied
    ASSERT_EQ(copy->GetTransform()->ChildCount(), 1);
    EXPECT_FALSE(copy->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf());

    // MeshRenderer can be cloned, but a component type that supplies nothing for copying makes
    // Instantiate throw instead of being dropped silently from the clone.
    struct Opaque : Component {};
    original->AddComponent<Opaque>();
    EXPECT_THROW(GameObject::Instantiate(*original), std::logic_error);
}

// Euler angles of a rotation read back as the same rotation, and as the same angles when x is in
// (-90, 90).
class EulerRoundTrip : public ::testing::TestWithParam<Float3> {};

// Lookups by base class and by an interface a component also implements; asked again they take the
// remembered answer for the concrete type, which must be the same one, pointer adjustment and all.
struct Named {
    virtual ~Named() = default;
    virtual const char* Label() const = 0;
};
class Marker : public Component {};
// With two bases, the Named part need not share an address with the Marker part, so a lookup by
// interface must adjust the pointer.
class NamedMarker final : public Marker, public Named {
  public:
    const char* Label() const override { return "named"; }
};

TEST_F(EngineTest, ComponentsAreFoundByBaseAndInterfaceEveryTime) {
    GameObject* plain = GameObject::Create("Plain");
    GameObject* named = GameObject::Create("Named");
    auto* marker = plain->AddComponent<Marker>();
    auto* both = named->AddComponent<NamedMarker>();
    // The first pass asks afresh and the later ones repeat the same questions; a missing component
    // must be remembered as faithfully as a found one.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(plain->GetComponent<Marker>(), marker);
        EXPECT_EQ(plain->GetComponent<NamedMarker>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Named>(), nullptr);
        EXPECT_EQ(named->GetComponent<Marker>(), both);
        EXPECT_EQ(named->GetComponent<NamedMarker>(), both);
        // Stops the case here on a wrong pointer, because the next line calls a virtual function
        // through it.
        ASSERT_EQ(named->GetComponent<Named>(), static_cast<Named*>(both));
        EXPECT_STREQ(named->GetComponent<Named>()->Label(), "named");
        EXPECT_EQ(named->GetComponent<BoxCollider>(), nullptr);
        const Component* constBoth = both;
        EXPECT_EQ(ComponentAs<const Named>(constBoth), static_cast<const Named*>(both));
        EXPECT_EQ(ComponentAs<const Marker>(static_cast<const Component*>(nullptr)), nullptr);
    }
}

TEST_P(EulerRoundTrip, QuaternionAndBack) {
    const Float3 euler = GetParam();
    const Quat q = EulerToQuat(euler);
    const Float3 back = QuatToEuler(q);
    const Quat q2 = EulerToQuat(back);
    // q and -q describe the same rotation, so the absolute dot product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.0f, 1e-5f);
    // Close to x = 90 or -90 the y and z turns act about the same axis, and many pairs give one
    // rotation; there only the rotation above is compared. The 89.5 case falls under this too.
    if (std::abs(euler.x) < 89.0f) {
        for (int a = 0; a < 3; ++a) {
            // Brings the input into [0, 360): -350 becomes 370 and then 10, and 400 becomes 1120
            // and then 40.
            const float expected = std::fmod(euler[a] + 720.0f, 360.0f);
            const float diff = std::fmod(std::abs(back[a] - expected), 360.0f);
            // Measures the shorter way round the circle, so 359.999 and 0 count as 0.001 apart.
            EXPECT_NEAR(std::min(diff, 360.0f - diff), 0.0f, 1e-2f) << "axis " << a;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Float3(0, 0, 0), Float3(90, 0, 0), Float3(-90, 0, 0),
                                           Float3(30, 45, 60), Float3(-20, 200, -170), Float3(10, -350, 400),
                                           Float3(89.5f, 10, 20), Float3(0, 0, 90)));

// Swapping the order shows at once: turning (1, 0, 0) by y, then x, then z would give (0, 0, -1),
// (0, 1, 0) and finally (-1, 0, 0).
TEST(EulerOrder, ZThenXThenY) {
    // z first: (1,0,0) -> (0,1,0); then x by 90: (0,1,0) -> (0,0,1); then y by 90: (0,0,1) -> (1,0,0).
    ExpectVecNear(EulerToQuat({90, 90, 90}) * Float3(1, 0, 0), {1, 0, 0});
    ExpectVecNear(EulerToQuat({90, 0, 0}) * Float3(0, 0, 1), {0, -1, 0});
}

}  // namespace
}  // namespace engine_test
