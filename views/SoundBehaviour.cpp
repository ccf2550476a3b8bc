/*
 * Plays an audio source at its entity's position when linked, then stops it and returns the object
 * to the pool when OnDestroyed is called. Without a source it does the same silently.
 */
#include "views/SoundBehaviour.hpp"

#include "ecs/GameContext.hpp"
#include "engine/Audio.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "views/EntityLink.hpp"
#include "views/PoolController.hpp"

void SoundBehaviour::Link(GameEntity* entity) {
    LinkObject(GetGameObject(), entity);
    _linkedEntity = entity;
    entity->AddGameDestroyedListener(this);
    GetTransform()->SetPosition(entity->position().Value);
    if (source) source->Play();
}

void SoundBehaviour::OnDestroyed(GameEntity*) {
    if (source) source->Stop();
    UnlinkObject(GetGameObject());
    PoolController::Return(GetGameObject()->Name(), GetGameObject());
}
