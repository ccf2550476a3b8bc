#pragma once

#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReserveHook.hpp"
#include "ecs/framework/Systems.hpp"

// Moves positions toward their DoMove targets at a constant speed.
class DoMoveSystem final : public ecs::IExecuteSystem {
  public:
    explicit DoMoveSystem(Contexts& contexts);
    void Execute() override;

  private:
    ecs::Group& _group;
    std::vector<GameEntity*> _buffer;
    ecs::ReserveHook _room;  // the buffer holds every entity the context has room for
};
