/*
 * Places a pooled scene object at its entity's position and rotation, and moves it whenever either
 * one changes. Link has to run first, since AddListeners and Initialize read the entity it stores.
 * OnDestroyed unlinks the object and hands it back to the pool.
 */
#include "views/ObstacleBehaviour.hpp"

#include "ecs/GameContext.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "views/EntityLink.hpp"
#include "views/PoolController.hpp"

void ObstacleBehaviour::Link(GameEntity* entity) {
    LinkObject(GetGameObject(), entity);
    _linkedEntity = entity;
    AddListeners();
    Initialize();
}

void ObstacleBehaviour::AddListeners() {
    _linkedEntity->AddPositionListener(this);
    _linkedEntity->AddRotationListener(this);
    _linkedEntity->AddGameDestroyedListener(this);
}

void ObstacleBehaviour::Initialize() {
    GetTransform()->SetPosition(_linkedEntity->position().Value);
    GetTransform()->SetEulerAngles(_linkedEntity->rotation().AngleInEuler);
}

void ObstacleBehaviour::OnPosition(GameEntity*, Float3 value) {
    GetTransform()->SetPosition(value);
}

void ObstacleBehaviour::OnRotation(GameEntity*, Float3 angleInEuler) {
    GetTransform()->SetEulerAngles(angleInEuler);
}

void ObstacleBehaviour::OnDestroyed(GameEntity* entity) {
    UnlinkObject(GetGameObject());
    // The pool key is the entity's asset name, so the entity must still have its asset here.
    PoolController::Return(entity->asset().Name, GetGameObject());
}
