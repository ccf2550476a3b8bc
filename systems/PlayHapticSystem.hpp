#pragma once

#include <memory>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

// Plays requested haptic pulses, at most one per cool-down, when vibration is on.
class PlayHapticSystem final : public ecs::ReactiveSystem<HapticEntity> {
  public:
    // Seconds after a pulse during which further requests are dropped.
    static constexpr float CoolDown = 0.2f;

    explicit PlayHapticSystem(Contexts& contexts);

    static std::unique_ptr<ecs::Collector> GetTrigger(HapticContext& context);

  protected:
    bool Filter(HapticEntity* entity) override;
    void Execute(std::vector<HapticEntity*>& entities) override;

  private:
    Contexts& _contexts;
};
