#include "engine/Transform.hpp"

#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, ParentingKeepsOrResetsWorldPlacement) {
    Engine engine;
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});

    GameObject* kept = GameObject::Create("Kept");
    kept->GetTransform()->SetPosition({1, 2, 3});
    kept->GetTransform()->SetParent(parent->GetTransform(), true);
    ExpectNear(kept->GetTransform()->Position(), {1, 2, 3});
    ExpectNear(kept->GetTransform()->LossyScale(), {1, 1, 1});

    GameObject* local = GameObject::Create("Local");
    local->GetTransform()->SetPosition({1, 0, 0});
    local->GetTransform()->SetParent(parent->GetTransform(), false);
    ExpectNear(local->GetTransform()->LocalPosition(), {1, 0, 0});
    // +90 degrees about y turns +x into -z; the parent's scale doubles the offset.
    ExpectNear(local->GetTransform()->Position(), {10, 0, -2});

    // Moving the parent moves the cached world placement of the child.
    parent->GetTransform()->SetPosition({0, 5, 0});
    ExpectNear(local->GetTransform()->Position(), {0, 5, -2});
    EXPECT_THROW(parent->GetTransform()->SetParent(local->GetTransform()), std::invalid_argument);
}

}  // namespace
}  // namespace engine
