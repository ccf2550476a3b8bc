#pragma once

#include "ecs/Forward.hpp"
#include "ecs/framework/Systems.hpp"

// Counts the haptic cool-down down by the frame time.
class HapticTimerSystem final : public ecs::IExecuteSystem {
  public:
    explicit HapticTimerSystem(Contexts& contexts) : _contexts(contexts) {}
    void Execute() override;

  private:
    Contexts& _contexts;
};
