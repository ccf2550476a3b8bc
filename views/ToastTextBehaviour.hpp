#pragma once
// A floating score or combo text that drifts along world z and fades out.

#include "ecs/Components.hpp"
#include "engine/Behaviour.hpp"
#include "views/IView.hpp"

namespace engine {
class Text;
}

// View of a floating-text entity (`ToastText`, `Position`, `Rotation`, `Scale`, `DelayedDestroy`).
class ToastTextBehaviour final : public engine::Behaviour,
                                 public IView,
                                 public IPositionListener,
                                 public IRotationListener,
                                 public IGameDestroyedListener,
                                 public IToastTextListener,
                                 public IScaleListener {
  public:
    explicit ToastTextBehaviour(engine::Text* text = nullptr, engine::Text* shadow = nullptr)
        : text(text), shadow(shadow) {}

    void Link(GameEntity* entity) override;
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }

    void OnPosition(GameEntity* entity, Float3 value) override;
    void OnRotation(GameEntity* entity, Float3 angleInEuler) override;
    void OnDestroyed(GameEntity* entity) override;
    void OnToastText(GameEntity* entity, const std::string& text, Color color) override;
    void OnScale(GameEntity* entity, Float3 value) override;

    engine::Text* text;
    engine::Text* shadow;  // optional dark copy under the text

  private:
    GameEntity* _linkedEntity = nullptr;
};
