#include "views/ToolViews.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Particles.hpp"
#include "engine/Resources.hpp"
#include "views/ViewAssets.hpp"

namespace {

using engine::Float3;
using engine::GameObject;

struct Part {
    const char* material;
    engine::Color color;
    Float3 size;
    Float3 position;
};

GameObject* Model(GameObject* tool, const char* name, std::initializer_list<Part> parts) {
    engine::ResourceStore& store = engine::Engine::Current().GetResources();
    GameObject* model = GameObject::Create(name, tool->GetTransform());
    // The model hangs above the tool's point so that it strikes down onto the tile.
    model->GetTransform()->SetLocalPosition(Float3(0.0f, 1.5f, 0.0f));
    for (const Part& part : parts) {
        if (!store.FindMaterial(part.material))
            store.AddMaterial(engine::MakeMaterial(part.material, part.color));
        GameObject* mesh = GameObject::Create("Mesh", model->GetTransform());
        mesh->GetTransform()->SetLocalScale(part.size);
        mesh->GetTransform()->SetLocalPosition(part.position);
        mesh->AddComponent<engine::MeshRenderer>(engine::Resources::GetMesh("Cube"),
                                                 ViewMaterial(part.material));
    }
    model->SetActive(false);
    return model;
}

}  // namespace

GameObject* BuildHammer() {
    GameObject* hammer = GameObject::Create("Hammer");
    hammer->GetTransform()->SetPosition(Float3(-10.0f, 0.0f, -5.3f));
    // A steel head across a wooden handle reaching towards the slots: seen from above, a hammer.
    Model(hammer, "HammerModel",
          {Part{"HammerHandleMaterial", engine::Color(0.62f, 0.42f, 0.24f, 1.0f), Float3(0.2f, 0.2f, 1.5f),
                Float3(0.0f, 0.0f, -0.75f)},
           Part{"HammerMaterial", engine::Color(0.72f, 0.76f, 0.82f, 1.0f), Float3(1.1f, 0.5f, 0.5f),
                Float3(0.0f, 0.0f, 0.05f)}});
    return hammer;
}

GameObject* BuildBrush() {
    GameObject* brush = GameObject::Create("Brush");
    brush->GetTransform()->SetPosition(Float3(10.0f, 0.0f, -5.3f));
    // A pink handle with a rainbow tip, as on its button.
    GameObject* model = Model(brush, "BrushModel",
                              {Part{"BrushMaterial", engine::Color(1.0f, 0.45f, 0.72f, 1.0f),
                                    Float3(0.22f, 1.0f, 0.22f), Float3(0.0f)},
                               Part{"BrushTipMaterial", engine::Color(1.0f, 1.0f, 1.0f, 1.0f),
                                    Float3(0.34f, 0.4f, 0.34f), Float3(0.0f, -0.65f, 0.0f)}});
    if (engine::MaterialPtr tip = engine::Engine::Current().GetResources().FindMaterial("BrushTipMaterial"))
        tip->texture = "rainbow_face";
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
