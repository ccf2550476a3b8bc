#pragma once

#include <memory>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

// Advances and saves the level number when a level is won.
class LevelProgressSystem final : public ecs::ReactiveSystem<AnalyticsEntity> {
  public:
    explicit LevelProgressSystem(Contexts& contexts);

  protected:
    bool Filter(AnalyticsEntity* entity) override;
    void Execute(std::vector<AnalyticsEntity*>& entities) override;

  private:
    Contexts& _contexts;
};
