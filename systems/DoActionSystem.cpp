#include "systems/DoActionSystem.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Time.hpp"

DoActionSystem::DoActionSystem(Contexts& contexts)
    : _group(contexts.game.GetGroup(
          GameMatcher::AllOf({GameComponentsLookup::DoAction}).NoneOf({GameComponentsLookup::Destroyed}))),
      _room(contexts.game, [this](std::size_t entities) { _buffer.reserve(entities); }) {}

void DoActionSystem::Execute() {
    const float dt = engine::Time::DeltaTime();
    for (auto* entity : _group.GetEntities(_buffer)) {
        if (!entity->hasDoAction() || entity->isDestroyed()) continue;
        auto& request = entity->doAction();
        if (request.Time > 0) {
            request.Time -= dt;
            continue;
        }
        // Removed before the call, so the action may re-arm its own entity.
        auto action = std::move(request.Action);
        entity->RemoveDoAction();
        if (action) action();
        // An entity that only carried the request is gone at once; the action may already have ended it.
        if (entity->IsEnabled() && entity->ComponentCount() == 0) entity->Destroy();
    }
}
