/*
 * Plays haptic requests through a cool-down kept on a single timer entity, which all requests
 * share.
 */
#include "systems/PlayHapticSystem.hpp"

#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Haptics.hpp"

PlayHapticSystem::PlayHapticSystem(Contexts& contexts)
    : ReactiveSystem(GetTrigger(contexts.haptic)), _contexts(contexts) {}

std::unique_ptr<ecs::Collector> PlayHapticSystem::GetTrigger(HapticContext& context) {
    return context.CreateCollector(HapticMatcher::HapticRequest(), ecs::GroupEvent::Added);
}

bool PlayHapticSystem::Filter(HapticEntity* entity) {
    return entity->hasHapticRequest();
}

void PlayHapticSystem::Execute(std::vector<HapticEntity*>& entities) {
    HapticEntity* timer = _contexts.haptic.hapticTimerEntity();
    for (auto* request : entities) {
        // Starting at 0 lets the very first request through.
        if (timer == nullptr) timer = _contexts.haptic.SetHapticTimer(0);
        if (timer->hapticTimer().Timer <= 0) {
            // The cool-down is armed even when vibration is off, so toggling it never bursts pulses.
            if (Registry::VibrationOn()) engine::Haptics::Play(request->hapticRequest().Preset);
            // This also limits a single batch: of three requests collected together at timer 0,
            // the first sets 0.2 and the other two are skipped.
            timer->ReplaceHapticTimer(CoolDown);
        }
        // Skipped requests are retired as well, so none is played late.
        request->isDestroyed(true);
    }
}
