#include "systems/HapticTimerSystem.hpp"

#include "engine/Time.hpp"

void HapticTimerSystem::Execute() {
    auto* entity = _contexts.haptic.hapticTimerEntity();
    if (entity == nullptr) return;
    // Nothing listens to the cool-down, so it runs in place, without a replacement's group updates.
    float& timer = entity->hapticTimer().Timer;
    if (timer > 0) timer -= engine::Time::DeltaTime();
}
