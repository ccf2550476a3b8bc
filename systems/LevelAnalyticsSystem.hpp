#pragma once

#include <memory>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

// Reports each raised level event to the analytics sink and retires its analytics entity.
class LevelAnalyticsSystem final : public ecs::ReactiveSystem<AnalyticsEntity> {
  public:
    explicit LevelAnalyticsSystem(Contexts& contexts);

    // Any of the four level flags being added; shared with LevelProgressSystem (each its own instance).
    static std::unique_ptr<ecs::Collector> GetTrigger(AnalyticsContext& context);

  protected:
    bool Filter(AnalyticsEntity* entity) override;
    void Execute(std::vector<AnalyticsEntity*>& entities) override;

  private:
    Contexts& _contexts;
};
