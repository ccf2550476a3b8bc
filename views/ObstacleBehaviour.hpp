#pragma once
// A decorative obstacle placed at its entity's position and rotation.

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "views/IView.hpp"

// View of any entity with `Position`, `Rotation` and `Asset`; no system creates such entities yet.
class ObstacleBehaviour final : public engine::Behaviour,
                                public IView,
                                public IPositionListener,
                                public IRotationListener,
                                public IGameDestroyedListener {
  public:
    ObstacleBehaviour() = default;

    void Link(GameEntity* entity) override;
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }
    void Initialize();
    void AddListeners();

    void OnPosition(GameEntity* entity, Float3 value) override;
    void OnRotation(GameEntity* entity, Float3 angleInEuler) override;
    void OnDestroyed(GameEntity* entity) override;

    // Editor fields no code reads.
    ObstacleType Type = ObstacleType::Obstacle1;

  private:
    GameEntity* _linkedEntity = nullptr;
    bool _disabled = false;
};
