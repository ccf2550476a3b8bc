#pragma once
// Late pass: holds the camera offset at zero while a `Player` exists.

#include "ecs/Forward.hpp"
#include "ecs/framework/Systems.hpp"

// First entry of the late list; its own CameraOffsetEventSystem follows it there.
class CameraOffsetSystem final : public ecs::IExecuteSystem {
  public:
    explicit CameraOffsetSystem(Contexts& contexts) : _contexts(contexts) {}
    void Execute() override;

  private:
    Contexts& _contexts;
};
