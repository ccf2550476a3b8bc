/*
 * Declares a reactive system: the trigger collects changed data entities, Filter screens them, and
 * Execute receives those that pass.
 */
#pragma once

#include <memory>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

// Stores every change of the coin count at once.
class CurrencySaveSystem final : public ecs::ReactiveSystem<DataEntity> {
  public:
    explicit CurrencySaveSystem(Contexts& contexts);

    static std::unique_ptr<ecs::Collector> GetTrigger(DataContext& context);

  protected:
    bool Filter(DataEntity* entity) override;
    void Execute(std::vector<DataEntity*>& entities) override;
};
