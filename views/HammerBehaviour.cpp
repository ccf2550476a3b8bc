/*
 * Carries out the hammer booster: an aim event finds the marked tile, the tool flies there in 0.5
 * s, swings for 0.4 s and strikes, then waits 0.2 s and shrinks for 0.1 s before it is parked,
 * about 1.2 s in all. The tool reports itself busy for that whole time. The board changes only at
 * the strike, and a new aim cancels the steps still pending and starts over.
 */
#include "views/HammerBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/Extentions.hpp"
#include "views/ToolAnimator.hpp"

HammerBehaviour::HammerBehaviour(engine::Transform* hammerModel, ToolAnimator* animator)
    : BoosterTool(BoosterType::Hammer), hammerModel(hammerModel), animator(animator) {}

// Without a "HammerModel" child both pointers are null; the tool then flies and strikes unseen.
HammerBehaviour* HammerBehaviour::AttachTo(engine::GameObject* hammer) {
    engine::Transform* model = hammer->GetTransform()->Find("HammerModel");
    ToolAnimator* animator =
        model ? model->GetGameObject()->AddComponent<ToolAnimator>(model, 70.0f, 2.5f) : nullptr;
    return hammer->AddComponent<HammerBehaviour>(model, animator);
}

void HammerBehaviour::Awake() {
    _contexts = &Contexts::sharedInstance();
    AddListeners();
    Initialize();
}

void HammerBehaviour::OnDestroy() {
    // The tween callbacks capture this, so none may outlive the object.
    StopAnimations();
    // The world may already have been replaced (tests); only our own listener entity is touched.
    if (_contexts == &Contexts::sharedInstance() && _listenerEntity && _listenerEntity->IsEnabled() &&
        _listenerEntity->hasAnyBoosterTypeListener())
        _listenerEntity->RemoveAnyBoosterTypeListener(this);
}

void HammerBehaviour::AddListeners() {
    _listenerEntity = _contexts->game.CreateEntity();
    _listenerEntity->AddAnyBoosterTypeListener(this);
}

// Covers each stage of the chain: the flight on the root, the delayed calls tagged with this, and
// the shrink on the model.
void HammerBehaviour::StopAnimations() {
    engine::Tween::Kill(GetTransform());
    engine::Tween::Kill(this);
    if (hammerModel) engine::Tween::Kill(hammerModel);
}

void HammerBehaviour::Initialize() {
    if (hammerModel) hammerModel->GetGameObject()->SetActive(false);
    if (animator) {
        animator->SetEnabled(true);
        animator->SetEnabled(false);
    }
    GetTransform()->SetPosition(engine::Float3(RestX, RestY, RestZ));
    if (hammerModel) hammerModel->SetLocalScale(engine::Float3(1.0f));
    SetAnimating(false);
}

GameEntity* HammerBehaviour::LiveTarget() const {
    // Guards against a tile that was destroyed, or whose entity object was reused, during the
    // flight and swing; a reused object shows a different creation index.
    if (!_target || !_target->IsEnabled() || _target->CreationIndex() != _targetCreationIndex ||
        _target->isDestroyed())
        return nullptr;
    return _target;
}

void HammerBehaviour::OnAnyBoosterType(GameEntity* /*entity*/, BoosterType value) {
    if (value != BoosterType::Hammer) return;
    // A fresh aim supersedes whatever was still pending.
    StopAnimations();
    // Undoes a shrink that a new aim interrupted, which would otherwise leave the hammer small.
    if (hammerModel) {
        hammerModel->SetLocalScale(engine::Float3(1.0f));
        hammerModel->GetGameObject()->SetActive(true);
    }
    if (animator) animator->SetEnabled(false);

    GameEntity* target = ContextExtension::GetTileWithBoosterType(*_contexts, BoosterType::Hammer);
    if (!target) {
        SetAnimating(false);
        return;
    }
    _target = target;
    _targetCreationIndex = target->CreationIndex();
    // Sized to the board's tiles, which shrink on large boards.
    GameContext& game = _contexts->game;
    GetTransform()->SetLocalScale(game.hasTileScale() ? game.tileScale().Value : Float3(1.0f));
    // Kept from the aim so that the strike looks up cube and tile by the same cell.
    _targetPosition = target->tile().Position;
    SetAnimating(true);

    engine::Tween::Move(GetTransform(), target->position().Value, 0.5f).OnComplete([this] {
        if (animator) animator->SetEnabled(true);
        // Tagged with this so StopAnimations can cancel a strike that has not landed yet.
        engine::Tween::DelayedCall(0.4f, [this] { Strike(); }).SetTarget(this);
    });
}

void HammerBehaviour::Strike() {
    // A lost target skips the effects and the board change, but not the return to rest below.
    if (GameEntity* target = LiveTarget()) {
        GameContext& game = _contexts->game;
        GameEntity* cube = ContextExtension::GetBlockInTileWithTilePosition(*_contexts, _targetPosition);
        // Any value other than -1 makes the camera behaviour shake.
        game.ReplaceCameraShake(1);
        // Must be read before the wooden flag is cleared below, or a wooden tile would give smoke
        // instead of splinters.
        const char* particle = target->isWooden() ? "WoodPieceParticle" : "SmokeParticle";
        Extentions::CreateParticleEntity(*_contexts, target->position().Value + Float3(0.0f, 1.0f, 0.0f),
                                         particle)
            ->AddDelayedDestroy(1.5f);
        target->isWooden(false);
        // A tile may hold no cube, for instance when only its wood is struck.
        if (cube) cube->isDestroyed(true);
        // Takes the tile out of the search for aimed tiles, so the next aim doesn't find it again.
        if (target->hasBoosterType()) target->RemoveBoosterType();
        if (GameEntity* tile = ContextExtension::GetTileWithPosition(*_contexts, _targetPosition))
            tile->isEmpty(true);
    }
    _target = nullptr;
    // Leaves the hammer on the tile for a moment after the blow before it shrinks away.
    engine::Tween::DelayedCall(0.2f, [this] {
        if (animator) animator->SetEnabled(false);
        if (!hammerModel) {
            Initialize();
            return;
        }
        // Parking waits for the shrink to end, since Initialize hides the model and moves the tool
        // off at once.
        engine::Tween::Scale(hammerModel, engine::Float3(0.0f), 0.1f).OnComplete([this] { Initialize(); });
    }).SetTarget(this);
}
