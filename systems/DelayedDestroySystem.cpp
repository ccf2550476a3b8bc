/*
 * Counts each delay down by the fixed step and flags the entity once it reaches zero.
 */
#include "systems/DelayedDestroySystem.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Time.hpp"

DelayedDestroySystem::DelayedDestroySystem(Contexts& contexts)
    : _group(contexts.game.GetGroup(GameMatcher::AllOf({GameComponentsLookup::DelayedDestroy})
                                        .NoneOf({GameComponentsLookup::Destroyed}))),
      _room(contexts.game, [this](std::size_t entities) { _buffer.reserve(entities); }) {}

void DelayedDestroySystem::Execute() {
    const float step = engine::Time::FixedDeltaTime();
    for (auto* entity : _group.GetEntities(_buffer)) {
        if (!entity->hasDelayedDestroy() || entity->isDestroyed()) continue;
        // Nothing listens to the countdown, so it runs in place, without a replacement's group updates.
        float& time = entity->delayedDestroy().Time;
        time -= step;
        // Flagging takes the entity out of the group, hence the walk over a buffer. A delay of
        // 0.05 with steps of 0.02 ends on the third run.
        if (time <= 0) entity->isDestroyed(true);
    }
}
