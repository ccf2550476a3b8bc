#pragma once
// The three system lists the game controller drives; each fills itself from its schedule.

#include "ecs/framework/Systems.hpp"

class Contexts;

class UpdateSystems final : public ecs::Feature {
  public:
    explicit UpdateSystems(Contexts& contexts);
};

class FixUpdateSystems final : public ecs::Feature {
  public:
    explicit FixUpdateSystems(Contexts& contexts);
};

class LateUpdateSystems final : public ecs::Feature {
  public:
    explicit LateUpdateSystems(Contexts& contexts);
};
