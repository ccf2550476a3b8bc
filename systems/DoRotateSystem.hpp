#pragma once

#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReserveHook.hpp"
#include "ecs/framework/Systems.hpp"

// Turns Euler angles toward their DoRotate targets at a constant speed (built by no list).
class DoRotateSystem final : public ecs::IExecuteSystem {
  public:
    explicit DoRotateSystem(Contexts& contexts);
    void Execute() override;

  private:
    ecs::Group& _group;
    std::vector<GameEntity*> _buffer;
    ecs::ReserveHook _room;  // the buffer holds every entity the context has room for
};
