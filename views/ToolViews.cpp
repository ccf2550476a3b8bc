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

// The model's origin is the grip at the handle's far end, so the tool swings from the wrist; `reach` is
// how far its working end lies ahead of the grip and `height` how high that end rests over the target.
GameObject* Model(GameObject* tool, const char* name, float reach, float height,
                  std::initializer_list<Part> parts) {
    engine::ResourceStore& store = engine::Engine::Current().GetResources();
    GameObject* model = GameObject::Create(name, tool->GetTransform());
    model->GetTransform()->SetLocalPosition(Float3(0.0f, height, -reach));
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
    // Seen from above a T: a steel head as wide as a tile lying on the cube, its wooden handle reaching
    // down the screen towards the slots, a dark striking face and a grip band at the end.
    constexpr float reach = 1.9f;
    Model(hammer, "HammerModel", reach, 0.62f,
          {Part{"HammerHandleMaterial", engine::Color(0.66f, 0.44f, 0.24f, 1.0f), Float3(0.22f, 0.2f, 1.7f),
                Float3(0.0f, 0.0f, 0.85f)},
           Part{"HammerGripMaterial", engine::Color(0.2f, 0.2f, 0.24f, 1.0f), Float3(0.28f, 0.26f, 0.5f),
                Float3(0.0f, 0.0f, 0.25f)},
           Part{"HammerMaterial", engine::Color(0.74f, 0.78f, 0.84f, 1.0f), Float3(1.0f, 0.5f, 0.52f),
                Float3(0.0f, 0.0f, reach)},
           Part{"HammerFaceMaterial", engine::Color(0.42f, 0.45f, 0.5f, 1.0f), Float3(0.16f, 0.56f, 0.58f),
                Float3(-0.5f, 0.0f, reach)}});
    return hammer;
}

GameObject* BuildBrush() {
    GameObject* brush = GameObject::Create("Brush");
    brush->GetTransform()->SetPosition(Float3(10.0f, 0.0f, -5.3f));
    // Seen from above: a pink handle down the screen, a silver ferrule and a broad rainbow tip on the tile.
    constexpr float reach = 1.75f;
    Model(brush, "BrushModel", reach, 0.45f,
          {Part{"BrushMaterial", engine::Color(1.0f, 0.45f, 0.72f, 1.0f), Float3(0.22f, 0.22f, 1.3f),
                Float3(0.0f, 0.0f, 0.65f)},
           Part{"BrushFerruleMaterial", engine::Color(0.8f, 0.82f, 0.86f, 1.0f), Float3(0.36f, 0.3f, 0.26f),
                Float3(0.0f, 0.0f, 1.38f)},
           Part{"BrushTipMaterial", engine::Color(1.0f, 1.0f, 1.0f, 1.0f), Float3(0.56f, 0.26f, 0.6f),
                Float3(0.0f, 0.0f, reach)}});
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
    return brush;
}
