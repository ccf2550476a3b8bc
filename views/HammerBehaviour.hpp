#pragma once

#include "ecs/Components.hpp"
#include "views/BoosterTool.hpp"

class Contexts;
class ToolAnimator;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The hammer booster's tool: flies to the aimed tile, strikes the cube (or the wood) away, flies home.
class HammerBehaviour final : public BoosterTool, public IAnyBoosterTypeListener {
  public:
    static constexpr float RestX = -10.0f, RestY = 0.0f, RestZ = -5.3f;

    HammerBehaviour(engine::Transform* hammerModel, ToolAnimator* animator);
    // Dresses the scene's hammer object: its child "HammerModel" gets the strike animation.
    static HammerBehaviour* AttachTo(engine::GameObject* hammer);

    void Initialize();
    void AddListeners();
    engine::Transform* GetTransform() const { return engine::Component::GetTransform(); }
    void OnAnyBoosterType(GameEntity* entity, BoosterType value) override;

    engine::Transform* hammerModel;
    ToolAnimator* animator;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Strike();
    void StopAnimations();
    GameEntity* LiveTarget() const;

    Contexts* _contexts = nullptr;
    GameEntity* _listenerEntity = nullptr;
    GameEntity* _target = nullptr;
    int _targetCreationIndex = -1;
    Int2 _targetPosition{0};
};
