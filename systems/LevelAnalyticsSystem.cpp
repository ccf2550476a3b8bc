/*
 * Turns level events, raised as flags on analytics entities, into calls to the analytics sink.
 * Execute sends one report per collected entity, picked by the first flag that matches, then marks
 * the entity destroyed.
 */
#include "systems/LevelAnalyticsSystem.hpp"

#include "core/Saturating.hpp"
#include "engine/Analytics.hpp"

namespace {
// Fraction of the level reported with every failure.
constexpr float kFailedCompletion = 0.01f;
}  // namespace

LevelAnalyticsSystem::LevelAnalyticsSystem(Contexts& contexts)
    : ReactiveSystem(GetTrigger(contexts.analytics)), _contexts(contexts) {}

std::unique_ptr<ecs::Collector> LevelAnalyticsSystem::GetTrigger(AnalyticsContext& context) {
    // Built once and shared by every call, while each caller still gets a collector of its own.
    static const ecs::Matcher matcher =
        AnalyticsMatcher::AnyOf({AnalyticsMatcher::LevelFailed(), AnalyticsMatcher::LevelFinished(),
                                 AnalyticsMatcher::LevelStarted(), AnalyticsMatcher::LevelRestarted()});
    return context.CreateCollector(matcher, ecs::GroupEvent::Added);
}

bool LevelAnalyticsSystem::Filter(AnalyticsEntity*) {
    return true;
}

void LevelAnalyticsSystem::Execute(std::vector<AnalyticsEntity*>& entities) {
    for (auto* entity : entities) {
        if (entity->isLevelFailed()) {
            engine::Analytics::LevelFailed("regular", kFailedCompletion);
        } else if (entity->isLevelFinished()) {
            engine::Analytics::LevelCompleted();
        } else if (entity->isLevelStarted()) {
            // The stored number is reported one higher: 4 goes out as 5, and a missing number as
            // 1.
            int number = _contexts.data.hasLevelNumber() ? _contexts.data.levelNumber().Number : 0;
            engine::Analytics::LevelStarted(SaturatingAdd(number, 1));
        } else if (entity->isLevelRestarted()) {
            // A restart is reported as a failure too; only the label tells it apart.
            engine::Analytics::LevelFailed("restart", kFailedCompletion);
        }
        entity->isDestroyed(true);
    }
}
