#pragma once

#include <memory>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

// Hears upgrade-level changes; the levels drive no rule yet (the buttons save them).
class IncrementChangedSystem final : public ecs::ReactiveSystem<UIEntity> {
  public:
    explicit IncrementChangedSystem(Contexts& contexts);

    static std::unique_ptr<ecs::Collector> GetTrigger(UIContext& context);

  protected:
    bool Filter(UIEntity* entity) override;
    void Execute(std::vector<UIEntity*>& entities) override;
};
