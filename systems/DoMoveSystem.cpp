#include "systems/DoMoveSystem.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Time.hpp"
#include "systems/MoveTowards.hpp"

DoMoveSystem::DoMoveSystem(Contexts& contexts)
    : _group(contexts.game.GetGroup(
          GameMatcher::AllOf({GameComponentsLookup::DoMove}).NoneOf({GameComponentsLookup::Destroyed}))),
      _room(contexts.game, [this](std::size_t entities) { _buffer.reserve(entities); }) {}

void DoMoveSystem::Execute() {
    const float dt = engine::Time::DeltaTime();
    for (auto* entity : _group.GetEntities(_buffer)) {
        // A callback earlier in the walk may have finished or destroyed this one.
        if (!entity->hasDoMove() || entity->isDestroyed()) continue;
        auto& request = entity->doMove();
        if (request.Delay > 0) {
            request.Delay -= dt;  // in place: waiting raises no events
            continue;
        }
        const Float3 target = request.Position;
        const Float3 next = MoveTowards(entity->position().Value, target, request.Time * dt);
        entity->ReplacePosition(next);
        if (SquaredDistance(next, target) < 0.001f) {
            // Removed before the call, so the callback may ask for a new request on the same entity.
            auto action = std::move(entity->doMove().Action);
            entity->RemoveDoMove();
            if (action) action();
        }
    }
}
