/*
 * Translates level stages into analytics entities. A stage that starts or ends a level creates a
 * new entity with one flag, which LevelAnalyticsSystem reports and LevelProgressSystem checks for
 * wins.
 */
#include "systems/LevelStageSystem.hpp"

#include "ecs/Contexts.hpp"

LevelStageSystem::LevelStageSystem(Contexts& contexts)
    : ReactiveSystem(GetTrigger(contexts.level)), _contexts(contexts) {}

std::unique_ptr<ecs::Collector> LevelStageSystem::GetTrigger(LevelContext& context) {
    return context.CreateCollector(LevelMatcher::LevelStage(), ecs::GroupEvent::Added);
}

bool LevelStageSystem::Filter(LevelEntity* entity) {
    // Execute reads the stage unchecked, so an entity that has lost it since collection must stop
    // here.
    return entity->hasLevelStage();
}

void LevelStageSystem::Execute(std::vector<LevelEntity*>& entities) {
    for (auto* entity : entities) {
        switch (entity->levelStage().Stage) {
            case Stage::FinishComplete:
                _contexts.analytics.CreateEntity()->isLevelFinished(true);
                break;
            case Stage::FinishFail:
                _contexts.analytics.CreateEntity()->isLevelFailed(true);
                break;
            case Stage::GameStage:
                _contexts.analytics.CreateEntity()->isLevelStarted(true);
                break;
            // Restart raises nothing itself; LevelAdjustmentSystem replaces it with GameStage,
            // which raises the started flag.
            default:
                break;
        }
    }
}
