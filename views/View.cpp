/*
 * Keeps a pooled object at its entity's pose from Link until destruction, when the object is
 * unlinked and handed back.
 */
#include "views/View.hpp"

#include "ecs/GameContext.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "views/EntityLink.hpp"
#include "views/PoolController.hpp"

void View::Link(GameEntity* entity) {
    LinkObject(GetGameObject(), entity);
    _linkedEntity = entity;
    entity->AddPositionListener(this);
    entity->AddRotationListener(this);
    entity->AddGameDestroyedListener(this);
    // The current pose is copied here so the object starts in place without waiting for a change
    // callback.
    GetTransform()->SetPosition(entity->position().Value);
    GetTransform()->SetEulerAngles(entity->rotation().AngleInEuler);
}

void View::OnPosition(GameEntity*, Float3 value) {
    GetTransform()->SetPosition(value);
}

void View::OnRotation(GameEntity*, Float3 angleInEuler) {
    GetTransform()->SetEulerAngles(angleInEuler);
}

void View::OnDestroyed(GameEntity* entity) {
    UnlinkObject(GetGameObject());
    // Every destroyed-listener of the entity goes, not only this one: the entity is on its way out.
    if (entity->hasGameDestroyedListener()) entity->RemoveGameDestroyedListener();
    // The pool key is the entity's asset name, so the entity must still have its asset here.
    PoolController::Return(entity->asset().Name, GetGameObject());
}
