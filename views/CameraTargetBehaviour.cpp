/*
 * Creates the entity that stands for the camera's target and copies its reported positions onto
 * the scene transform that the virtual cameras follow.
 */
#include "views/CameraTargetBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Transform.hpp"

void CameraTargetBehaviour::Awake() {
    _entity = Contexts::sharedInstance().game.CreateEntity();
    _entity->AddPositionListener(this);
    _entity->AddPosition(Float3(0.0f));
    _entity->AddView(this);
    _entity->isCameraTarget(true);
}

void CameraTargetBehaviour::OnPosition(GameEntity*, Float3 value) {
    GetTransform()->SetPosition(value);
}
