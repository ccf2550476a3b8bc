#include "systems/DoRotateSystem.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Time.hpp"
#include "systems/MoveTowards.hpp"

DoRotateSystem::DoRotateSystem(Contexts& contexts)
    : _group(contexts.game.GetGroup(
          GameMatcher::AllOf({GameComponentsLookup::DoRotate}).NoneOf({GameComponentsLookup::Destroyed}))),
      _room(contexts.game, [this](std::size_t entities) { _buffer.reserve(entities); }) {}

void DoRotateSystem::Execute() {
    const float dt = engine::Time::DeltaTime();
    for (auto* entity : _group.GetEntities(_buffer)) {
        // A callback earlier in the walk may have finished or destroyed this one.
        if (!entity->hasDoRotate() || entity->isDestroyed()) continue;
        auto& request = entity->doRotate();
        if (request.Delay > 0) {
            request.Delay -= dt;  // in place: waiting raises no events
            continue;
        }
        const Float3 target = request.Position;
        const Float3 next = MoveTowards(entity->rotation().AngleInEuler, target, request.Time * dt);
        entity->ReplaceRotation(next);
        if (SquaredDistance(next, target) < 0.001f) {
            // Removed before the call, so the callback may ask for a new request on the same entity.
            auto action = std::move(entity->doRotate().Action);
            entity->RemoveDoRotate();
            if (action) action();
        }
    }
}
