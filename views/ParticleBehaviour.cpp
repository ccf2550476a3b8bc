#include "views/ParticleBehaviour.hpp"

#include "config/ParticleConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"
#include "engine/Particles.hpp"
#include "engine/Transform.hpp"
#include "views/EntityLink.hpp"
#include "views/PoolController.hpp"
#include "views/ViewAssets.hpp"

ParticleBehaviour::ParticleBehaviour(engine::ParticleSystem* parentParticleSystem,
                                     std::vector<engine::ParticleSystem*> colorChangeParticles,
                                     std::vector<engine::ParticleRenderer*> materialChangeParticles)
    : parentParticleSystem(parentParticleSystem),
      colorChangeParticles(std::move(colorChangeParticles)),
      materialChangeParticles(std::move(materialChangeParticles)) {}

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
    }
    if (parentParticleSystem) parentParticleSystem->Play(true);
    GetTransform()->SetPosition(entity->position().Value);
    GetTransform()->SetEulerAngles(entity->rotation().AngleInEuler);
}

void ParticleBehaviour::OnPosition(GameEntity*, Float3 value) {
    GetTransform()->SetPosition(value);
}

void ParticleBehaviour::OnRotation(GameEntity*, Float3 angleInEuler) {
    GetTransform()->SetEulerAngles(angleInEuler);
}

void ParticleBehaviour::OnDestroyed(GameEntity*) {
    UnlinkObject(GetGameObject());
    if (parentParticleSystem) parentParticleSystem->Stop(true);
    PoolController::Return(GetGameObject()->Name(), GetGameObject());
}
