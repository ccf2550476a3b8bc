#pragma once

#include <memory>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

// Raises the analytics flag that matches each new level stage (started, finished, failed).
class LevelStageSystem final : public ecs::ReactiveSystem<LevelEntity> {
  public:
    explicit LevelStageSystem(Contexts& contexts);

    static std::unique_ptr<ecs::Collector> GetTrigger(LevelContext& context);

  protected:
    bool Filter(LevelEntity* entity) override;
    void Execute(std::vector<LevelEntity*>& entities) override;

  private:
    Contexts& _contexts;
};
