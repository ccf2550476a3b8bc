/*
 * Moves entities with a DoShake request to a random offset around the rest position stored in that
 * request and counts its time down. Once the time is used up, the entity returns to rest and loses
 * the request.
 */
#include "systems/DoShakeSystem.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Random.hpp"
#include "engine/Time.hpp"

DoShakeSystem::DoShakeSystem(Contexts& contexts)
    : _group(contexts.game.GetGroup(
          GameMatcher::AllOf({GameComponentsLookup::DoShake}).NoneOf({GameComponentsLookup::Destroyed}))),
      _room(contexts.game, [this](std::size_t entities) { _buffer.reserve(entities); }) {}

void DoShakeSystem::Execute() {
    const float dt = engine::Time::DeltaTime();
    for (auto* entity : _group.GetEntities(_buffer)) {
        if (!entity->hasDoShake() || entity->isDestroyed()) continue;
        auto& shake = entity->doShake();
        const Float3 rest = shake.OriginalPosition;
        if (shake.Duration > 0) {
            const float rx = engine::Random::Range(-1.0f, 1.0f);
            const float rz = engine::Random::Range(-1.0f, 1.0f);
            entity->ReplacePosition(rest + Float3(rx * shake.Intensity, 0.0f, rz * shake.Intensity));
            shake.Duration -= dt;  // in place: no event
        } else {
            // Reached on the run after Duration drops to zero or below, so the last random offset
            // stays for one frame.
            entity->ReplacePosition(rest);
            entity->RemoveDoShake();
        }
    }
}
