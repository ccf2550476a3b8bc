#pragma once
// A particle burst: tinted or re-materialled from the `Particle` component, played when bound.

#include <vector>

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "views/IView.hpp"

namespace engine {
class ParticleSystem;
class ParticleRenderer;
}  // namespace engine

// View of a particle entity (`Particle`, `Position`, `Rotation`, `Asset`).
class ParticleBehaviour final : public engine::Behaviour,
                                public IView,
                                public IPositionListener,
                                public IRotationListener,
                                public IGameDestroyedListener {
  public:
    ParticleBehaviour(engine::ParticleSystem* parentParticleSystem,
                      std::vector<engine::ParticleSystem*> colorChangeParticles,
                      std::vector<engine::ParticleRenderer*> materialChangeParticles);

    void Link(GameEntity* entity) override;
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }

    void OnPosition(GameEntity* entity, Float3 value) override;
    void OnRotation(GameEntity* entity, Float3 angleInEuler) override;
    void OnDestroyed(GameEntity* entity) override;

    engine::ParticleSystem* parentParticleSystem;
    std::vector<engine::ParticleSystem*> colorChangeParticles;
    std::vector<engine::ParticleRenderer*> materialChangeParticles;

  private:
    GameEntity* _linkedEntity = nullptr;
};
