#pragma once
// Gives every entity with an `Asset` a pooled view of that template, under the "Views" container.

#include <memory>
#include <string>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

namespace engine {
class Transform;
}

// Entry 11 of the frame: binds a view to each entity that gained (or replaced) `Asset` and has no `View`.
class AddViewSystem final : public ecs::ReactiveSystem<GameEntity> {
  public:
    explicit AddViewSystem(Contexts& contexts);

    static std::unique_ptr<ecs::Collector> GetTrigger(GameContext& context);

    engine::Transform* Parent() const { return _parent; }

  protected:
    bool Filter(GameEntity* entity) override;
    void Execute(std::vector<GameEntity*>& entities) override;

  private:
    void ReservePlayViews(const std::vector<GameEntity*>& entities);

    Contexts& _contexts;
    engine::Transform* _parent;
    std::string _key;  // a template name, kept for its storage
};
