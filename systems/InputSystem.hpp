#pragma once

#include "ecs/Forward.hpp"
#include "ecs/framework/Systems.hpp"

// Samples the primary pointer every frame into the input context's unique Input component.
class InputSystem final : public ecs::IExecuteSystem {
  public:
    explicit InputSystem(Contexts& contexts) : _contexts(contexts) {}

    void Execute() override;

  private:
    Contexts& _contexts;
};
