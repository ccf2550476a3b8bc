#pragma once

#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReserveHook.hpp"
#include "ecs/framework/Systems.hpp"

// Moves scales toward their DoScale targets at a constant speed.
class DoScaleSystem final : public ecs::IExecuteSystem {
  public:
    explicit DoScaleSystem(Contexts& contexts);
    void Execute() override;

  private:
    ecs::Group& _group;
    std::vector<GameEntity*> _buffer;
    ecs::ReserveHook _room;  // the buffer holds every entity the context has room for
};
