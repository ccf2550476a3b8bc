#pragma once
// A particle burst: tinted or re-materialled from the `Particle` component, played when bound. A cube's
// burst also plays the cube itself squashing, then popping as its sparks fly.

#include <vector>

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Particles.hpp"
#include "views/IView.hpp"

namespace engine {
class MeshRenderer;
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
    // Started in the colour of the chosen material (white images tinted to the cube's colour).
    std::vector<engine::ParticleSystem*> materialTintParticles;
    // Drawn as the exploding cube for its last moments; takes the chosen material when there is one.
    engine::MeshRenderer* popCube = nullptr;
    // Sized to the board's tiles when bound, from the sizes they have now (at scale 1).
    void SizeToTiles(std::vector<engine::ParticleSystem*> systems);

    // Seconds from binding to the pop, when the bursts go off and the cube is gone.
    static constexpr float PopSeconds = 0.08f;
    static constexpr float PopEndSeconds = 0.15f;

    void Update() override;
    float PopTime() const { return _popTime; }

  private:
    void PlacePopCube();

    GameEntity* _linkedEntity = nullptr;
    float _popTime = -1.0f;  // negative: no cube to pop
    float _tileScale = 1.0f;
    std::vector<engine::ParticleSystem*> _tileSized;
    std::vector<engine::MinMax> _baseSizes;  // theirs at scale 1
};
