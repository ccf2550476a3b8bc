#pragma once

#include "ecs/Forward.hpp"
#include "ecs/framework/Systems.hpp"

// Lets a running combo (two or more) expire when its timer runs out; a combo of one never expires by time.
class ComboTimerSystem final : public ecs::IExecuteSystem {
  public:
    explicit ComboTimerSystem(Contexts& contexts) : _contexts(contexts) {}

    void Execute() override;

  private:
    Contexts& _contexts;
};
