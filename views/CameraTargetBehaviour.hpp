#pragma once
// The object the camera rig frames; it creates and binds its own entity and is never pooled.

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "views/IView.hpp"

// Creates the camera-target entity (`CameraTarget`, `Position`) when made and follows its `Position`.
class CameraTargetBehaviour final : public engine::Behaviour, public IView, public IPositionListener {
  public:
    CameraTargetBehaviour() = default;

    // Binds itself instead; AddViewSystem never binds it.
    void Link(GameEntity*) override {}
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }
    void OnPosition(GameEntity* entity, Float3 value) override;

    GameEntity* Entity() const { return _entity; }

  protected:
    void Awake() override;

  private:
    GameEntity* _entity = nullptr;
};
