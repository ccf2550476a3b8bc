/*
 * Runs a floating text through one use of a pooled object. Link subscribes to the entity, cancels
 * leftover tweens and starts the drift, while the words and the fade wait for the toast text
 * callback. Destruction unlinks the object and returns it to the pool.
 */
#include "views/ToastTextBehaviour.hpp"

#include "ecs/GameContext.hpp"
#include "engine/GameObject.hpp"
#include "engine/Text.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "views/EntityLink.hpp"
#include "views/PoolController.hpp"

void ToastTextBehaviour::Link(GameEntity* entity) {
    LinkObject(GetGameObject(), entity);
    _linkedEntity = entity;
    entity->AddPositionListener(this);
    entity->AddRotationListener(this);
    entity->AddScaleListener(this);
    entity->AddToastTextListener(this);
    entity->AddGameDestroyedListener(this);

    // A pooled text may still be drifting or fading from its last use.
    engine::Transform* t = GetTransform();
    engine::Tween::Kill(t);
    if (text) engine::Tween::Kill(text);
    if (shadow) engine::Tween::Kill(shadow);
    t->SetPosition(entity->position().Value);
    t->SetEulerAngles(entity->rotation().AngleInEuler);
    // The target is relative to the position just set, so placement must come first: from z 2 it
    // drifts to 2.2. Delay and duration add up to 1 second, as do those of the fade.
    engine::Tween::MoveZ(t, t->Position().z + 0.2f, 0.9f).SetDelay(0.1f).SetEase(engine::Ease::InOutSine);
}

void ToastTextBehaviour::OnToastText(GameEntity*, const std::string& value, Color color) {
    // The "PraiseText" template creates this view without any text, so null is a normal case.
    if (!text) return;
    text->text = value;
    // Also restores the alpha that an earlier fade took to zero.
    text->color = color;
    engine::Tween::Fade(text, 0.0f, 0.3f).SetDelay(0.7f).SetEase(engine::Ease::InOutSine);
    if (shadow) {
        shadow->text = value;
        shadow->color = Color(0.08f, 0.06f, 0.16f, 0.85f * color.a);
        engine::Tween::Fade(shadow, 0.0f, 0.3f).SetDelay(0.7f).SetEase(engine::Ease::InOutSine);
    }
}

void ToastTextBehaviour::OnPosition(GameEntity*, Float3 value) {
    GetTransform()->SetPosition(value);
}

void ToastTextBehaviour::OnRotation(GameEntity*, Float3 angleInEuler) {
    GetTransform()->SetEulerAngles(angleInEuler);
}

void ToastTextBehaviour::OnScale(GameEntity*, Float3 value) {
    GetTransform()->SetLocalScale(value);
}

void ToastTextBehaviour::OnDestroyed(GameEntity*) {
    UnlinkObject(GetGameObject());
    PoolController::Return(GetGameObject()->Name(), GetGameObject());
}
