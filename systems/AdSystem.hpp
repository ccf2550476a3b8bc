#pragma once

#include <memory>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

// Reserved for advertising requests; no list runs it and it acts on nothing.
class AdSystem final : public ecs::ReactiveSystem<AdsEntity> {
  public:
    explicit AdSystem(Contexts& contexts);

    static std::unique_ptr<ecs::Collector> GetTrigger(AdsContext& context);

  protected:
    bool Filter(AdsEntity* entity) override;
    void Execute(std::vector<AdsEntity*>& entities) override;
};
