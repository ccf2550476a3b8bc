#pragma once
// Tells the destroyed-listeners of an entity whose `View` was taken away, so the view goes back to the pool.

#include <memory>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

// Entry 12 of the frame. Destroyed entities have no listener left, so in play this calls no one.
class RemoveViewSystem final : public ecs::ReactiveSystem<GameEntity> {
  public:
    explicit RemoveViewSystem(Contexts& contexts);

    static std::unique_ptr<ecs::Collector> GetTrigger(GameContext& context);

  protected:
    bool Filter(GameEntity* entity) override;
    void Execute(std::vector<GameEntity*>& entities) override;

  private:
    Contexts& _contexts;
    std::vector<IGameDestroyedListener*> _listenerBuffer;
};
