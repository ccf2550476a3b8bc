#include "views/ViewTemplates.hpp"

#include <stdexcept>
#include <string>

#include "config/BlockConfig.hpp"
#include "config/GameConfig.hpp"
#include "config/ParticleConfig.hpp"
#include "config/TileConfig.hpp"
#include "engine/Audio.hpp"
#include "engine/BoxCollider.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Particles.hpp"
#include "engine/Resources.hpp"
#include "engine/Text.hpp"
#include "views/BlockBehaviour.hpp"
#include "views/ParticleBehaviour.hpp"
#include "views/SoundBehaviour.hpp"
#include "views/TileBehaviour.hpp"
#include "views/ToastTextBehaviour.hpp"
#include "views/ViewAssets.hpp"

namespace {

using engine::Color;
using engine::Float3;
using engine::GameObject;

engine::ResourceStore& Store() {
    return engine::Engine::Current().GetResources();
}

// `texture` is laid over the colour on every face: the cubes' colour-blind marks, the wood grain.
void EnsureMaterial(const std::string& name, Color color, const char* texture = "") {
    if (Store().FindMaterial(name)) return;
    engine::MaterialPtr material = engine::MakeMaterial(name, color);
    material->texture = texture;
    Store().AddMaterial(std::move(material));
}

engine::AudioClipPtr EnsureClip(const std::string& name) {
    try {
        return Store().GetClip(name);
    } catch (const std::out_of_range&) {
        Store().AddClip(engine::AudioClip{name, 0.5f, ""});
        return Store().GetClip(name);
    }
}

// A child lying flat just above its parent's top face, as icons and tile marks do.
GameObject* FlatChild(GameObject& parent, const char* name, Float3 position, float scale) {
    GameObject* child = GameObject::Create(name, parent.GetTransform());
    child->GetTransform()->SetLocalPosition(position);
    child->GetTransform()->SetLocalEulerAngles(Float3(90.0f, 0.0f, 0.0f));
    child->GetTransform()->SetLocalScale(Float3(scale));
    return child;
}

GameObject* SpriteChild(GameObject& parent, const char* name, Float3 position, float scale, bool active) {
    GameObject* child = FlatChild(parent, name, position, scale);
    child->AddComponent<engine::SpriteRenderer>(EnsureSprite(name));
    child->SetActive(active);
    return child;
}

void RegisterBlock(const ViewTemplateConfig& config, int layer) {
    const std::string material = config.block.PinkMaterial();
    engine::Resources::RegisterTemplate("Block", [layer, material](GameObject& root) {
        root.SetLayer(layer);
        // One grid cell is one unit and catches the pointer; the cube drawn in it is a little smaller and
        // stands on the cell's floor, so seen from the camera it stays inside its tile.
        auto* collider = root.AddComponent<engine::BoxCollider>(Float3(1.0f));
        GameObject* cube = GameObject::Create("Cube", root.GetTransform());
        cube->SetLayer(layer);
        cube->GetTransform()->SetLocalScale(Float3(CubeSize));
        cube->GetTransform()->SetLocalPosition(Float3(0.0f, (CubeSize - 1.0f) * 0.5f, 0.0f));
        auto* renderer =
            cube->AddComponent<engine::MeshRenderer>(Store().GetMesh("Cube"), ViewMaterial(material));
        const float face = CubeSize - 0.5f + 0.01f;
        GameObject* deadIcon = SpriteChild(root, "DeadIcon", Float3(0.0f, face, 0.0f), 0.5f, false);
        GameObject* dotsIcon = SpriteChild(root, "DotsIcon", Float3(0.0f, face, 0.0f), 0.2f, false);
        // Cast on the board while the block is in the air; a little wider than the cube, as light spreads.
        GameObject* shadow = SpriteChild(root, "shadow_soft", Float3(0.0f, -0.49f, 0.0f), 1.1f, false);
        root.AddComponent<BlockBehaviour>(renderer, collider, deadIcon, dotsIcon, shadow);
    });
}

void RegisterTile(const ViewTemplateConfig& config, int layer) {
    const std::string material = config.tile.UnlockedMaterial();
    engine::Resources::RegisterTemplate("Tile", [layer, material](GameObject& root) {
        root.SetLayer(layer);
        // A thin slab whose top face is where a cube standing on the tile ends.
        const Float3 slab(0.0f, -0.55f, 0.0f);
        TileBehaviour::Parts parts;
        parts.collider = root.AddComponent<engine::BoxCollider>(Float3(1.0f, 0.1f, 1.0f), slab);
        GameObject* mesh = GameObject::Create("Slab", root.GetTransform());
        mesh->SetLayer(layer);
        // Drawn deeper than it is hit, with the same top face: deep enough for the renderer's full edge
        // rounding, which lights the tile's rim as a bevel.
        mesh->GetTransform()->SetLocalPosition(Float3(0.0f, TileSlabTop - TileDepth * 0.5f, 0.0f));
        mesh->GetTransform()->SetLocalScale(Float3(TileSlabSize, TileDepth, TileSlabSize));
        parts.renderer =
            mesh->AddComponent<engine::MeshRenderer>(Store().GetMesh("Cube"), ViewMaterial(material));
        parts.lockSprite = SpriteChild(root, "Lock", Float3(0.0f, -0.49f, 0.12f), 0.4f, false);
        // Far enough left that a three-digit price centred beside it stays clear of the coin.
        parts.coinSprite = SpriteChild(root, "Coin", Float3(-0.25f, -0.49f, -0.2f), 0.17f, false);
        GameObject* value = FlatChild(root, "TargetValue", Float3(0.0f, -0.49f, -0.2f), 1.0f);
        parts.targetValueText = value->AddComponent<engine::Text>();
        parts.targetValueText->fontSize = 24;
        value->SetActive(false);
        parts.glow = SpriteChild(root, "Glow", Float3(0.0f, -0.495f, 0.0f), 1.0f, false);
        parts.glowRed = SpriteChild(root, "GlowRed", Float3(0.0f, -0.495f, 0.0f), 1.0f, false);
        root.AddComponent<TileBehaviour>(parts);
    });
}

void RegisterToastText() {
    engine::Resources::RegisterTemplate("ToastText", [](GameObject& root) {
        // A dark copy just behind and below, so the number reads on pale tiles and bright cubes alike.
        GameObject* shadowObject = GameObject::Create("Shadow", root.GetTransform());
        shadowObject->GetTransform()->SetLocalPosition(Float3(0.04f, -0.04f, 0.02f));
        auto* shadow = shadowObject->AddComponent<engine::Text>();
        shadow->fontSize = 48;
        auto* text = root.AddComponent<engine::Text>();
        text->fontSize = 48;
        root.AddComponent<ToastTextBehaviour>(text, shadow);
    });
    // The combo banner shows praise; its entity needs no world text.
    engine::Resources::RegisterTemplate("PraiseText",
                                        [](GameObject& root) { root.AddComponent<ToastTextBehaviour>(); });
}

void RegisterSound(const std::string& name) {
    engine::AudioClipPtr clip = EnsureClip(name);
    engine::Resources::RegisterTemplate(name, [clip](GameObject& root) {
        auto* source = root.AddComponent<engine::AudioSource>(clip);
        root.AddComponent<SoundBehaviour>(source);
    });
}

struct BurstLook {
    std::string material;
    int count;
    float speed;
    float size;
    float gravity;
    bool rainbow;      // colour over lifetime cycles through the hues
    bool takesColour;  // a `Particle` colour tints it
    bool takesMaterial;
    bool cubeBurst = false;  // the cube squashes and pops, with a flash and sparks, before the dots fly
};

// A child burst of the same object, played with it.
engine::ParticleSystem* ChildBurst(GameObject& root, const char* name, const char* material, int count,
                                   float time) {
    GameObject* child = GameObject::Create(name, root.GetTransform());
    auto* system = child->AddComponent<engine::ParticleSystem>(count);
    system->playOnAwake = false;
    system->duration = 0.5f;
    system->rateOverTime = 0.0f;
    system->bursts = {engine::ParticleBurst{time, count}};
    system->shapeAngle = 180.0f;
    system->simulationSpace = engine::SimulationSpace::World;
    system->colorOverLifetimeEnabled = true;
    system->colorOverLifetime.SetKeys({{Color(1, 1, 1, 1), 0.0f}, {Color(1, 1, 1, 1), 1.0f}},
                                      {{1.0f, 0.0f}, {0.0f, 1.0f}});
    child->AddComponent<engine::ParticleRenderer>(ViewMaterial(material));
    return system;
}

void RegisterParticle(const std::string& name, const BurstLook& look) {
    engine::Resources::RegisterTemplate(name, [look](GameObject& root) {
        auto* system = root.AddComponent<engine::ParticleSystem>(64);
        system->playOnAwake = false;
        system->duration = 0.5f;
        system->rateOverTime = 0.0f;
        const float burstAt = look.cubeBurst ? ParticleBehaviour::PopSeconds : 0.0f;
        system->bursts = {engine::ParticleBurst{burstAt, look.count}};
        system->startLifetime = {0.4f, 0.8f};
        system->startSpeed = {look.speed * 0.5f, look.speed};
        system->startSize = {look.size * 0.5f, look.size};
        system->gravityModifier = look.gravity;
        system->shapeAngle = 180.0f;
        system->simulationSpace = engine::SimulationSpace::World;
        if (look.rainbow) {
            system->colorOverLifetimeEnabled = true;
            system->colorOverLifetime.SetKeys({{Color(1, 0.3f, 0.6f, 1), 0.0f},
                                               {Color(1, 0.9f, 0.2f, 1), 0.5f},
                                               {Color(0.3f, 0.5f, 1, 1), 1.0f}},
                                              {{1.0f, 0.0f}, {0.0f, 1.0f}});
        }
        auto* renderer = root.AddComponent<engine::ParticleRenderer>(ViewMaterial(look.material));
        std::vector<engine::ParticleSystem*> tinted;
        if (look.takesColour) tinted.push_back(system);
        std::vector<engine::ParticleRenderer*> rematerialled;
        if (look.takesMaterial) rematerialled.push_back(renderer);
        auto* behaviour =
            root.AddComponent<ParticleBehaviour>(system, std::move(tinted), std::move(rematerialled));
        if (!look.cubeBurst) return;
        // A white flash as wide as the tile, gone in a few frames.
        engine::ParticleSystem* flash = ChildBurst(root, "Flash", "BurstFlash", 1, burstAt);
        flash->startLifetime = {0.16f, 0.16f};
        flash->startSpeed = {0.0f, 0.0f};
        flash->startSize = {1.8f, 1.8f};
        // Twinkling sparks in the cube's colour, faster and shorter-lived than the dots.
        engine::ParticleSystem* sparks = ChildBurst(root, "Sparks", "BurstSpark", 14, burstAt);
        sparks->startLifetime = {0.25f, 0.55f};
        sparks->startSpeed = {look.speed * 0.9f, look.speed * 1.8f};
        sparks->startSize = {0.2f, 0.42f};
        sparks->gravityModifier = 0.4f;
        if (look.rainbow) sparks->colorOverLifetime = system->colorOverLifetime;
        behaviour->SizeToTiles({flash, sparks, system});
        if (look.takesMaterial) behaviour->materialTintParticles = {sparks};
        GameObject* pop = GameObject::Create("PopCube", root.GetTransform());
        behaviour->popCube =
            pop->AddComponent<engine::MeshRenderer>(Store().GetMesh("Cube"), ViewMaterial(look.material));
        pop->SetActive(false);
    });
}

void EnsureMaterials(const ViewTemplateConfig& config) {
    const IBlockConfig& b = config.block;
    // Banded in every hue with a star, so it never passes for an empty tile or a white cube.
    EnsureMaterial(b.RainbowMaterial(), Color(1.0f, 1.0f, 1.0f, 1), "rainbow_face");
    EnsureMaterial(b.BlackMaterial(), Color(0.15f, 0.15f, 0.17f, 1), "mark_black");
    EnsureMaterial(b.PinkMaterial(), Color(1.0f, 0.42f, 0.7f, 1), "mark_pink");
    EnsureMaterial(b.YellowMaterial(), Color(1.0f, 0.85f, 0.2f, 1), "mark_yellow");
    EnsureMaterial(b.BlueMaterial(), Color(0.25f, 0.5f, 1.0f, 1), "mark_blue");
    EnsureMaterial(b.RedMaterial(), Color(0.9f, 0.2f, 0.2f, 1), "mark_red");
    EnsureMaterial(b.PurpleMaterial(), Color(0.6f, 0.3f, 0.85f, 1), "mark_purple");
    EnsureMaterial(b.GreenMaterial(), Color(0.3f, 0.8f, 0.35f, 1), "mark_green");
    // Landing previews: each cube material see-through, marks kept for colour-blind players.
    for (const std::string* name :
         {&b.RainbowMaterial(), &b.BlackMaterial(), &b.PinkMaterial(), &b.YellowMaterial(), &b.BlueMaterial(),
          &b.RedMaterial(), &b.PurpleMaterial(), &b.GreenMaterial()}) {
        const engine::MaterialPtr cube = ViewMaterial(*name);
        const Color c = cube->color;
        EnsureMaterial(GhostMaterialName(*name), Color(c.r, c.g, c.b, 0.8f), cube->texture.c_str());
    }
    EnsureMaterial(RefusedGhostMaterial, Color(0.95f, 0.2f, 0.2f, 0.7f), "mark_black");
    const ITileConfig& t = config.tile;
    EnsureMaterial(t.UnlockedMaterial(), Color(0.82f, 0.84f, 0.88f, 1));
    EnsureMaterial(t.LockedMaterial(), Color(0.45f, 0.47f, 0.52f, 1));
    EnsureMaterial(t.WoodMaterial(), Color(0.6f, 0.42f, 0.25f, 1), "wood_grain");
    const ExplodeParticleMaterials& p = config.particle.ExplodeParticleMaterials();
    EnsureMaterial(p.DeadMaterial, Color(0.15f, 0.15f, 0.17f, 1));
    EnsureMaterial(p.PinkMaterial, Color(1.0f, 0.42f, 0.7f, 1));
    EnsureMaterial(p.YellowMaterial, Color(1.0f, 0.85f, 0.2f, 1));
    EnsureMaterial(p.BlueMaterial, Color(0.25f, 0.5f, 1.0f, 1));
    EnsureMaterial(p.RedMaterial, Color(0.9f, 0.2f, 0.2f, 1));
    EnsureMaterial(p.PurpleMaterial, Color(0.6f, 0.3f, 0.85f, 1));
    EnsureMaterial(p.GreenMaterial, Color(0.3f, 0.8f, 0.35f, 1));
    EnsureMaterial("Smoke", Color(0.85f, 0.85f, 0.85f, 0.8f), "particle_smoke");
    EnsureMaterial("BurstFlash", Color(1.0f, 1.0f, 0.95f, 0.9f));
    EnsureMaterial("BurstSpark", Color(1.0f, 1.0f, 1.0f, 1.0f), "particle_spark");
    // A burst's three systems stand at one point: their own queues fix the order they blend in, which
    // equal depths would otherwise leave to chance.
    ViewMaterial("BurstFlash")->renderQueue = 1;
    ViewMaterial("BurstSpark")->renderQueue = 2;
}

}  // namespace

engine::SpritePtr EnsureSprite(const std::string& name) {
    if (engine::SpritePtr sprite = Store().FindSprite(name)) return sprite;
    engine::Sprite sprite;
    sprite.name = name;
    sprite.texture = name;
    sprite.rect = engine::Rect{0.0f, 0.0f, 100.0f, 100.0f};
    Store().AddSprite(sprite);
    return Store().GetSprite(name);
}

void RegisterViewTemplates(const ViewTemplateConfig& config) {
    EnsureMaterials(config);
    RegisterBlock(config, LayerOfMask(config.game.BlockLayerMask()));
    RegisterTile(config, LayerOfMask(config.game.TileLayerMask()));
    RegisterToastText();
    for (const char* sound : {"BlockExplodeSound", "BlockPlaceSound", "BlockSwitchSound"})
        RegisterSound(sound);

    const ExplodeParticleMaterials& p = config.particle.ExplodeParticleMaterials();
    RegisterParticle("ExplosionParticle", {p.DeadMaterial, 24, 4.0f, 0.2f, 1.0f, false, false, true, true});
    RegisterParticle("ExplosionColorfulParticle",
                     {config.block.RainbowMaterial(), 32, 4.5f, 0.2f, 1.0f, true, false, false, true});
    RegisterParticle("SmokeParticle", {"Smoke", 16, 1.5f, 0.5f, -0.1f, false, true, false});
    RegisterParticle("WoodPieceParticle",
                     {config.tile.WoodMaterial(), 12, 3.0f, 0.25f, 1.5f, false, false, false});
}
