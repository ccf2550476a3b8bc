#include "systems/LevelProgressSystem.hpp"

#include "config/Registry.hpp"
#include "systems/LevelAnalyticsSystem.hpp"

LevelProgressSystem::LevelProgressSystem(Contexts& contexts)
    : ReactiveSystem(LevelAnalyticsSystem::GetTrigger(contexts.analytics)), _contexts(contexts) {}

bool LevelProgressSystem::Filter(AnalyticsEntity*) {
    return true;
}

void LevelProgressSystem::Execute(std::vector<AnalyticsEntity*>& entities) {
    for (auto* entity : entities) {
        if (!entity->isLevelFinished()) continue;
        // The won level leaves the random queue before the number moves on, so the next head is next.
        Registry::RemoveOneRandomLevel();
        Registry::LevelNo(Registry::LevelNo() + 1);
        _contexts.data.ReplaceLevelNumber(Registry::LevelNo());
    }
}
