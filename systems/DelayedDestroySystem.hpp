#pragma once

#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReserveHook.hpp"
#include "ecs/framework/Systems.hpp"

// Fixed-step countdown that flags entities Destroyed when their delay runs out.
class DelayedDestroySystem final : public ecs::IExecuteSystem {
  public:
    explicit DelayedDestroySystem(Contexts& contexts);
    void Execute() override;

  private:
    ecs::Group& _group;
    std::vector<GameEntity*> _buffer;
    ecs::ReserveHook _room;  // the buffer holds every entity the context has room for
};
