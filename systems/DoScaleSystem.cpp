#include "systems/DoScaleSystem.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Time.hpp"
#include "systems/MoveTowards.hpp"

DoScaleSystem::DoScaleSystem(Contexts& contexts)
    : _group(contexts.game.GetGroup(
          GameMatcher::AllOf({GameComponentsLookup::DoScale}).NoneOf({GameComponentsLookup::Destroyed}))),
      _room(contexts.game, [this](std::size_t entities) { _buffer.reserve(entities); }) {}

void DoScaleSystem::Execute() {
    const float dt = engine::Time::DeltaTime();
    for (auto* entity : _group.GetEntities(_buffer)) {
        // A callback earlier in the walk may have finished or destroyed this one.
        if (!entity->hasDoScale() || entity->isDestroyed()) continue;
        auto& request = entity->doScale();
        if (request.Delay > 0) {
            request.Delay -= dt;  // in place: waiting raises no events
            continue;
        }
        const Float3 target = request.Scale;
        const Float3 next = MoveTowards(entity->scale().Value, target, request.Time * dt);
        entity->ReplaceScale(next);
        if (SquaredDistance(next, target) < 0.001f) {
            // Removed before the call, so the callback may ask for a new request on the same entity.
            auto action = std::move(entity->doScale().Action);
            entity->RemoveDoScale();
            if (action) action();
        }
    }
}
