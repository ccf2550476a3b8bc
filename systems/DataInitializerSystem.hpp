#pragma once

#include "ecs/Forward.hpp"
#include "ecs/framework/Systems.hpp"

// Seeds the data, level and game singletons once, when the system lists are initialised.
class DataInitializerSystem final : public ecs::IInitializeSystem {
  public:
    explicit DataInitializerSystem(Contexts& contexts) : _contexts(contexts) {}
    void Initialize() override;

  private:
    Contexts& _contexts;
};
