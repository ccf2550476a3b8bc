#pragma once

#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReserveHook.hpp"
#include "ecs/framework/Systems.hpp"

// Counts delayed actions down and runs each once its time is up.
class DoActionSystem final : public ecs::IExecuteSystem {
  public:
    explicit DoActionSystem(Contexts& contexts);
    void Execute() override;

  private:
    ecs::Group& _group;
    std::vector<GameEntity*> _buffer;
    ecs::ReserveHook _room;  // the buffer holds every entity the context has room for
};
