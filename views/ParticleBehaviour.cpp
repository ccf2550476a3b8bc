/*
 * Plays a particle burst on a pooled object and, where there is a popCube, squashes and bursts
 * that cube by rescaling it each frame. Link does the setup: colours, materials, sizes for the
 * current tile scale, then playback and placement. From there Update advances _popTime and
 * PlacePopCube turns it into a shape, until the time runs out or OnDestroyed ends it. A negative
 * _popTime means that no pop is running.
 */
#include "views/ParticleBehaviour.hpp"

#include <algorithm>

#include "config/ParticleConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Particles.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "views/EntityLink.hpp"
#include "views/PoolController.hpp"
#include "views/ViewAssets.hpp"
#include "views/ViewTemplates.hpp"

ParticleBehaviour::ParticleBehaviour(engine::ParticleSystem* parentParticleSystem,
                                     std::vector<engine::ParticleSystem*> colorChangeParticles,
                                     std::vector<engine::ParticleRenderer*> materialChangeParticles)
    : parentParticleSystem(parentParticleSystem),
      colorChangeParticles(std::move(colorChangeParticles)),
      materialChangeParticles(std::move(materialChangeParticles)) {}

// The sizes read here count as those at scale 1, so this has to run before a Link has scaled the
// systems. _baseSizes[i] belongs to _tileSized[i].
void ParticleBehaviour::SizeToTiles(std::vector<engine::ParticleSystem*> systems) {
    _tileSized = std::move(systems);
    _baseSizes.clear();
    for (engine::ParticleSystem* system : _tileSized)
        _baseSizes.push_back(system->startSize);
}

void ParticleBehaviour::Link(GameEntity* entity) {
    LinkObject(GetGameObject(), entity);
    _linkedEntity = entity;
    entity->AddPositionListener(this);
    entity->AddRotationListener(this);
    entity->AddGameDestroyedListener(this);

    const ParticleComponent& particle = entity->particle();
    if (particle.ChangeColor) {
        for (engine::ParticleSystem* system : colorChangeParticles)
            system->startColor = particle.Color;
    }
    if (particle.ChangeMaterial) {
        const IParticleConfig& config = *Contexts::sharedInstance().config.particleConfig().value;
        engine::MaterialPtr material =
            ViewMaterial(config.ExplodeParticleMaterials().MaterialAt(particle.MaterialIndex));
        for (engine::ParticleRenderer* renderer : materialChangeParticles)
            renderer->sharedMaterial = material;
        for (engine::ParticleSystem* system : materialTintParticles)
            system->startColor = material->color;
        if (popCube) popCube->sharedMaterial = material;
    }
    GameContext& game = Contexts::sharedInstance().game;
    _tileScale = game.hasTileScale() ? game.tileScale().Value.x : 1.0f;
    // Scaling starts from the stored sizes because a pooled object can be linked more than once:
    // at a tile scale of 0.8, scaling the current size would give 0.64 on the second use.
    for (std::size_t i = 0; i < _tileSized.size(); ++i)
        _tileSized[i]->startSize = {_baseSizes[i].min * _tileScale, _baseSizes[i].max * _tileScale};
    if (parentParticleSystem) parentParticleSystem->Play(true);
    GetTransform()->SetPosition(entity->position().Value);
    GetTransform()->SetEulerAngles(entity->rotation().AngleInEuler);
    _popTime = popCube ? 0.0f : -1.0f;
    if (popCube) {
        popCube->GetGameObject()->SetActive(true);
        // Needs _popTime, _tileScale and the object's position, all set above.
        PlacePopCube();
    }
}

void ParticleBehaviour::Update() {
    if (_popTime < 0.0f) return;
    _popTime += engine::Time::DeltaTime();
    if (_popTime >= PopEndSeconds) {
        _popTime = -1.0f;
        popCube->GetGameObject()->SetActive(false);
        return;
    }
    PlacePopCube();
}

void ParticleBehaviour::PlacePopCube() {
    // Squashed flat and wide up to the pop, then gone in a few frames as it bursts outwards.
    const float t = _popTime;
    float high = 1.0f, wide = 1.0f;
    if (t < PopSeconds) {
        const float k = t / PopSeconds;
        // Halfway, at t = 0.04, k is 0.5, so the height is 0.9 and the width 1.0625. At the pop
        // they reach 0.6 and 1.25, where the other branch takes over without a jump.
        high = 1.0f - 0.4f * k * k;
        wide = 1.0f + 0.25f * k * k;
    } else {
        const float k = std::min((t - PopSeconds) / (PopEndSeconds - PopSeconds), 1.0f);
        high = 0.6f * (1.0f - k);
        // At k = 1 the width has shrunk to 0.3 and the height to 0.
        wide = 1.25f + 0.25f * k - 1.2f * k * k;
    }
    const float size = CubeSize * _tileScale;
    engine::Transform* cube = popCube->GetTransform();
    const Float3 at = GetTransform()->Position();
    cube->SetEulerAngles(Float3(0.0f));
    // The centre sinks as the cube flattens, so its bottom stays half a tile scale below the
    // object's position.
    cube->SetPosition(Float3(at.x, at.y + (-0.5f + CubeSize * high * 0.5f) * _tileScale, at.z));
    cube->SetLocalScale(
        Float3(size * std::max(wide, 0.0f), size * std::max(high, 0.001f), size * std::max(wide, 0.0f)));
}

void ParticleBehaviour::OnPosition(GameEntity*, Float3 value) {
    GetTransform()->SetPosition(value);
}

void ParticleBehaviour::OnRotation(GameEntity*, Float3 angleInEuler) {
    GetTransform()->SetEulerAngles(angleInEuler);
}

void ParticleBehaviour::OnDestroyed(GameEntity*) {
    // Ends a pop cut short, so the object goes back to the pool with its cube hidden.
    _popTime = -1.0f;
    if (popCube) popCube->GetGameObject()->SetActive(false);
    UnlinkObject(GetGameObject());
    if (parentParticleSystem) parentParticleSystem->Stop(true);
    PoolController::Return(GetGameObject()->Name(), GetGameObject());
}
