#pragma once

#include <vector>

#include "ecs/Components.hpp"
#include "views/BoosterTool.hpp"

class Contexts;
class ToolAnimator;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The brush booster's tool: flies to the aimed tile and paints its cube, or a new cube, rainbow.
class BrushBehaviour final : public BoosterTool, public IAnyBoosterTypeListener {
  public:
    static constexpr float RestX = 10.0f, RestY = 0.0f, RestZ = -5.3f;

    BrushBehaviour(engine::Transform* brushModel, ToolAnimator* animator, engine::GameObject* paintParticle);
    // Dresses the scene's brush object: its children "BrushModel" (gets the painting swing) and
    // "PaintParticle".
    static BrushBehaviour* AttachTo(engine::GameObject* brush);

    void Initialize();
    void AddListeners();
    engine::Transform* GetTransform() const { return engine::Component::GetTransform(); }
    void OnAnyBoosterType(GameEntity* entity, BoosterType value) override;
    // A new rainbow cube on a free tile.
    void CreateBlockInTile(GameEntity* tile);

    engine::Transform* brushModel;
    ToolAnimator* animator;
    engine::GameObject* paintParticle;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Paint();
    void StopAnimations();
    GameEntity* LiveTarget() const;

    Contexts* _contexts = nullptr;
    GameEntity* _listenerEntity = nullptr;
    GameEntity* _target = nullptr;
    int _targetCreationIndex = -1;
    std::vector<Int2> _paintedCell = std::vector<Int2>(1);  // the placement a paint counts as, kept
};
