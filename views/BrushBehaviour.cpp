/*
 * Plays the rainbow-paint booster from aim to effect. An aim event looks up the marked tile,
 * remembers it and starts a chain of tweens: a flight of 0.5 s, 1 s of painting, the change to the
 * board, then a 0.1 s shrink before the tool is parked. The board changes only when the painting
 * ends, so the tile is checked again at that point. Awake must come first, since it sets the
 * contexts the rest relies on.
 */
#include "views/BrushBehaviour.hpp"

#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/Extentions.hpp"
#include "views/ToolAnimator.hpp"

BrushBehaviour::BrushBehaviour(engine::Transform* brushModel, ToolAnimator* animator,
                               engine::GameObject* paintParticle)
    : BoosterTool(BoosterType::ColorfulPaint),
      brushModel(brushModel),
      animator(animator),
      paintParticle(paintParticle) {}

// A missing child is passed on as null and checked for at each use, so a brush without model or
// particle still flies and paints.
BrushBehaviour* BrushBehaviour::AttachTo(engine::GameObject* brush) {
    engine::Transform* model = brush->GetTransform()->Find("BrushModel");
    engine::Transform* paint = brush->GetTransform()->Find("PaintParticle");
    ToolAnimator* animator =
        model ? model->GetGameObject()->AddComponent<ToolAnimator>(model, 25.0f, 3.0f) : nullptr;
    return brush->AddComponent<BrushBehaviour>(model, animator, paint ? paint->GetGameObject() : nullptr);
}

void BrushBehaviour::Awake() {
    _contexts = &Contexts::sharedInstance();
    AddListeners();
    Initialize();
}

void BrushBehaviour::OnDestroy() {
    // Pending callbacks hold a raw this, so they must be cancelled before the object goes away.
    StopAnimations();
    // The world may already have been replaced (tests); only our own listener entity is touched.
    if (_contexts == &Contexts::sharedInstance() && _listenerEntity && _listenerEntity->IsEnabled() &&
        _listenerEntity->hasAnyBoosterTypeListener())
        _listenerEntity->RemoveAnyBoosterTypeListener(this);
}

void BrushBehaviour::AddListeners() {
    _listenerEntity = _contexts->game.CreateEntity();
    _listenerEntity->AddAnyBoosterTypeListener(this);
}

// Three targets are needed: the flight runs on the root transform, the delayed call is tagged with
// this, and the shrink runs on the model.
void BrushBehaviour::StopAnimations() {
    engine::Tween::Kill(GetTransform());
    engine::Tween::Kill(this);
    if (brushModel) engine::Tween::Kill(brushModel);
}

// Parks the tool, at start-up and again after the shrink. The model is hidden before its full
// scale is restored, so it doesn't pop up at the tile.
void BrushBehaviour::Initialize() {
    if (brushModel) brushModel->GetGameObject()->SetActive(false);
    if (animator) animator->SetEnabled(false);
    GetTransform()->SetPosition(engine::Float3(RestX, RestY, RestZ));
    if (brushModel) brushModel->SetLocalScale(engine::Float3(1.0f));
    if (paintParticle) paintParticle->SetActive(false);
    SetAnimating(false);
}

GameEntity* BrushBehaviour::LiveTarget() const {
    // An entity object may be reused, so the pointer alone proves nothing: if the aim stored
    // creation index 40 and the object now reports 57, the target counts as gone.
    if (!_target || !_target->IsEnabled() || _target->CreationIndex() != _targetCreationIndex ||
        _target->isDestroyed())
        return nullptr;
    return _target;
}

void BrushBehaviour::OnAnyBoosterType(GameEntity* /*entity*/, BoosterType value) {
    if (value != BoosterType::ColorfulPaint) return;
    // A fresh aim supersedes whatever was still pending.
    StopAnimations();
    // A shrink cut short by StopAnimations may have left the model partly scaled, so full size is
    // restored before it is shown.
    if (brushModel) {
        brushModel->SetLocalScale(engine::Float3(1.0f));
        brushModel->GetGameObject()->SetActive(true);
    }
    GameEntity* target = ContextExtension::GetTileWithBoosterType(*_contexts, BoosterType::ColorfulPaint);
    if (!target) {
        SetAnimating(false);
        return;
    }
    _target = target;
    _targetCreationIndex = target->CreationIndex();
    // Sized to the board's tiles, which shrink on large boards.
    GameContext& game = _contexts->game;
    GetTransform()->SetLocalScale(game.hasTileScale() ? game.tileScale().Value : Float3(1.0f));
    SetAnimating(true);

    engine::Tween::Move(GetTransform(), target->position().Value, 0.5f).OnComplete([this] {
        if (animator) animator->SetEnabled(true);
        if (paintParticle) paintParticle->SetActive(true);
        engine::Tween::DelayedCall(1.0f, [this] { Paint(); }).SetTarget(this);
    });
}

void BrushBehaviour::Paint() {
    // If the tile is gone the board is left alone, but the tool still returns to rest.
    if (GameEntity* target = LiveTarget()) {
        const Int2 position = target->tile().Position;
        // Both branches below leave a cube on the tile, so it is marked occupied up front.
        target->isEmpty(false);
        if (GameEntity* cube = ContextExtension::GetBlockInTileWithTilePosition(*_contexts, position)) {
            cube->isRainbow(true);
            cube->ReplaceBlockColor(Int3(0));
        } else {
            CreateBlockInTile(target);
        }
        Extentions::CreateParticleEntity(*_contexts, target->position().Value + Float3(0.0f, 1.0f, 0.0f),
                                         "SmokeParticle");
        _paintedCell[0] = position;
        _contexts->game.ReplaceLastPlacedBlockPosition(_paintedCell);
        // The aim handler searches for this marker, so a used one must go or a later lookup could
        // find this tile again.
        if (target->hasBoosterType()) target->RemoveBoosterType();
    }
    _target = nullptr;
    if (animator) animator->SetEnabled(false);
    if (paintParticle) paintParticle->SetActive(false);
    if (!brushModel) {
        Initialize();
        return;
    }
    engine::Tween::Scale(brushModel, engine::Float3(0.0f), 0.1f).OnComplete([this] { Initialize(); });
}

void BrushBehaviour::CreateBlockInTile(GameEntity* tile) {
    if (!tile || !tile->hasTile()) return;
    GameEntity* cube = _contexts->game.CreateEntity();
    cube->isRainbow(true);
    // BlockColor before Tile: a Tile alone would make the cube look like a second tile to the board index.
    cube->AddBlockColor(Int3(0));
    cube->AddTile(tile->tile().Position);
    cube->AddPosition(tile->position().Value);
    cube->AddAsset("Block");
}
