/*
 * Checks how templates registered by name build scene objects, and how lookups behave when a name
 * is unknown. A template is a function that fills in a root object already created for it. It runs
 * again for each instance, so components are new every time while meshes and materials are shared.
 */
#include "engine/Resources.hpp"

#include "EngineFixture.hpp"
#include "engine/BoxCollider.hpp"
#include "engine/MeshRenderer.hpp"

namespace engine_test {
namespace {

using namespace engine;

TEST_F(EngineTest, TemplatesBuildFreshHierarchiesSharingAssets) {
    auto pink = MakeMaterial("Pink", Color(1, 0.4f, 0.7f, 1));
    engine->GetResources().AddMaterial(pink);
    Resources::RegisterTemplate("Block", [](GameObject& root) {
        // The mesh "Cube" is found without being added here, unlike the material, which had to be
        // added first.
        root.AddComponent<MeshRenderer>(Resources::GetMesh("Cube"), Resources::GetMaterial("Pink"));
        GameObject::Create("DeadIcon", root.GetTransform())->SetActive(false);
        root.AddComponent<BoxCollider>();
    });
    GameObject* parent = GameObject::Create("Views");
    GameObject* a = Resources::Instantiate("Block", parent->GetTransform());
    GameObject* b = Resources::Instantiate("Block");
    EXPECT_EQ(a->Name(), "Block");
    EXPECT_EQ(a->GetTransform()->Parent(), parent->GetTransform());
    // Different renderers, but the same mesh and material behind them.
    EXPECT_NE(a->GetComponent<MeshRenderer>(), b->GetComponent<MeshRenderer>());
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->sharedMaterial, pink);
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->mesh, b->GetComponent<MeshRenderer>()->mesh);
    // The inactive icon counts as a child too.
    EXPECT_EQ(a->GetTransform()->ChildCount(), 1);

    // Changing the shared material shows on every user, nothing is copied.
    pink->color = Color(0, 0, 0, 1);
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial->color, Color(0, 0, 0, 1));
}

TEST_F(EngineTest, UnknownNamesThrowNamingThem) {
    // Caught by hand because the message is inspected as well: it must quote the missing name.
    try {
        Resources::Instantiate("Missing");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"Missing\""), std::string::npos);
    }
    EXPECT_THROW(Resources::GetMaterial("Nope"), std::out_of_range);
    // Find reports an unknown name with null, where the Get lookups throw.
    EXPECT_EQ(engine->GetResources().FindSprite("Nope"), nullptr);
    // A factory that throws leaves nothing behind.
    Resources::RegisterTemplate("Broken", [](GameObject&) { throw std::runtime_error("bad"); });
    EXPECT_THROW(Resources::Instantiate("Broken"), std::runtime_error);
    // Destruction takes effect at the end of a frame, so one is run before counting what the
    // failed factory left in the scene.
    engine->RunFrame();
    EXPECT_EQ(engine->GetScene().ObjectCount(), 0u);
}

}  // namespace
}  // namespace engine_test
