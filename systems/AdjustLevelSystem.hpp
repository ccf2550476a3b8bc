#pragma once

#include <memory>
#include <vector>

#include "ecs/Contexts.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

// Selects the level configuration whenever the level number changes.
class AdjustLevelSystem final : public ecs::ReactiveSystem<DataEntity> {
  public:
    explicit AdjustLevelSystem(Contexts& contexts);

    static std::unique_ptr<ecs::Collector> GetTrigger(DataContext& context);
    // Makes the level of the 0-based number the running configuration; an empty set keeps the current one.
    static void SelectLevel(Contexts& contexts, int levelNumber);

  protected:
    bool Filter(DataEntity* entity) override;
    void Execute(std::vector<DataEntity*>& entities) override;

  private:
    Contexts& _contexts;
};
