#include "systems/HapticTimerSystem.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Time.hpp"

void HapticTimerSystem::Execute() {
    auto* entity = _contexts.haptic.hapticTimerEntity();
    if (entity == nullptr) return;
    float timer = entity->hapticTimer().Timer;
    if (timer > 0) entity->ReplaceHapticTimer(timer - engine::Time::DeltaTime());
}
