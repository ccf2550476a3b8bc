/*
 * Answers a level number set on a data entity by looking that level up in the current level set
 * and publishing the result as the running level configuration.
 */
#include "systems/AdjustLevelSystem.hpp"

#include "config/LevelSetConfig.hpp"

AdjustLevelSystem::AdjustLevelSystem(Contexts& contexts)
    : ReactiveSystem(GetTrigger(contexts.data)), _contexts(contexts) {}

std::unique_ptr<ecs::Collector> AdjustLevelSystem::GetTrigger(DataContext& context) {
    return context.CreateCollector(DataMatcher::LevelNumber(), ecs::GroupEvent::Added);
}

bool AdjustLevelSystem::Filter(DataEntity*) {
    return true;
}

void AdjustLevelSystem::Execute(std::vector<DataEntity*>& entities) {
    for (auto* entity : entities) {
        // The number can be gone by the time the collected entity is processed.
        if (entity->hasLevelNumber()) SelectLevel(_contexts, entity->levelNumber().Number);
    }
}

void AdjustLevelSystem::SelectLevel(Contexts& contexts, int levelNumber) {
    if (!contexts.config.hasLevelSetConfig()) return;
    const ILevelSetConfig* levelSet = contexts.config.levelSetConfig().value;
    // A null lookup leaves the running configuration untouched.
    if (const auto* level = levelSet->GetLevelConfig(levelNumber)) contexts.config.ReplaceLevelConfig(level);
}
