#pragma once
// A one-shot sound: plays when bound, stops when its entity is destroyed.

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "views/IView.hpp"

namespace engine {
class AudioSource;
}

// View of a sound entity (`Position`, `Asset`, `Sound`, `DelayedDestroy`).
class SoundBehaviour final : public engine::Behaviour, public IView, public IGameDestroyedListener {
  public:
    explicit SoundBehaviour(engine::AudioSource* source = nullptr) : source(source) {}

    void Link(GameEntity* entity) override;
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }
    void OnDestroyed(GameEntity* entity) override;

    engine::AudioSource* source;

  private:
    GameEntity* _linkedEntity = nullptr;
};
