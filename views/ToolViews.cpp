#include "views/ToolViews.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Particles.hpp"
#include "engine/Resources.hpp"
#include "views/ViewAssets.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;

GameObject* Model(GameObject* tool, const char* name, const char* material, engine::Color color, Vec3 size) {
    if (!engine::Engine::Current().GetResources().FindMaterial(material)) {
        engine::Engine::Current().GetResources().AddMaterial(engine::MakeMaterial(material, color));
    }
    GameObject* model = GameObject::Create(name, tool->GetTransform());
    // The model hangs above the tool's point so that it strikes down onto the tile.
    model->GetTransform()->SetLocalPosition(Vec3(0.0f, 1.5f, 0.0f));
    GameObject* mesh = GameObject::Create("Mesh", model->GetTransform());
    mesh->GetTransform()->SetLocalScale(size);
    mesh->AddComponent<engine::MeshRenderer>(engine::Resources::GetMesh("Cube"), ViewMaterial(material));
    model->SetActive(false);
    return model;
}

}  // namespace

GameObject* BuildHammer() {
    GameObject* hammer = GameObject::Create("Hammer");
    hammer->GetTransform()->SetPosition(Vec3(-10.0f, 0.0f, -5.3f));
    Model(hammer, "HammerModel", "HammerMaterial", engine::Color(0.55f, 0.4f, 0.3f, 1.0f),
          Vec3(0.5f, 0.5f, 1.2f));
    return hammer;
}

GameObject* BuildBrush() {
    GameObject* brush = GameObject::Create("Brush");
    brush->GetTransform()->SetPosition(Vec3(10.0f, 0.0f, -5.3f));
    GameObject* model = Model(brush, "BrushModel", "BrushMaterial", engine::Color(0.9f, 0.9f, 0.95f, 1.0f),
                              Vec3(0.25f, 1.0f, 0.25f));
    GameObject* paint = GameObject::Create("PaintParticle", brush->GetTransform());
    auto* particles = paint->AddComponent<engine::ParticleSystem>(64);
    particles->playOnAwake = true;
    particles->looping = true;
    particles->rateOverTime = 30.0f;
    particles->startSpeed = {0.5f, 1.5f};
    particles->startSize = {0.1f, 0.2f};
    particles->shapeAngle = 60.0f;
    paint->AddComponent<engine::ParticleRenderer>(ViewMaterial("Smoke"));
    paint->SetActive(false);
    (void)model;
    return brush;
}
