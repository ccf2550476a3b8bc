#pragma once
// The plain view: follows its entity's position and rotation and goes back to the pool when destroyed.

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "views/IView.hpp"

// View of an entity that only needs to follow `Position` and `Rotation` (both required when linked).
class View : public engine::Behaviour,
             public IView,
             public IPositionListener,
             public IRotationListener,
             public IGameDestroyedListener {
  public:
    View() = default;
    View(const View& other) : engine::Behaviour(other) {}

    void Link(GameEntity* entity) override;
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }

    void OnPosition(GameEntity* entity, Float3 value) override;
    void OnRotation(GameEntity* entity, Float3 angleInEuler) override;
    void OnDestroyed(GameEntity* entity) override;

    GameEntity* LinkedEntity() const { return _linkedEntity; }

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<View>(*this); }

  protected:
    GameEntity* _linkedEntity = nullptr;
};
