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
        if (!entity->hasLevelNumber()) continue;
        const ILevelSetConfig* levelSet = _contexts.config.levelSetConfig().value;
        // An empty set has no level to offer; the current configuration stays.
        if (const auto* level = levelSet->GetLevelConfig(entity->levelNumber().Number))
            _contexts.config.ReplaceLevelConfig(level);
    }
}
