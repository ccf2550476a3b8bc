/*
 * Shows one board tile: its material, lock, coin and target number, plus a glow and a red warning.
 * Link registers the tile for its events and sets the first look; after that each event updates
 * the part it concerns. ChangeMaterial works the look out afresh from the entity's current state,
 * so the entity has to be changed before the call. The glow keeps no record of why it is on:
 * tutorial and hammer code both switch it, and the last call wins.
 */
#include "views/TileBehaviour.hpp"

#include <stdexcept>
#include <string>

#include "config/TileConfig.hpp"
#include "config/TutorialConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/BoxCollider.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Text.hpp"
#include "engine/Transform.hpp"
#include "systems/Extentions.hpp"
#include "views/EntityLink.hpp"
#include "views/PoolController.hpp"
#include "views/ViewAssets.hpp"

TileBehaviour::TileBehaviour(const Parts& parts)
    : renderer(parts.renderer),
      collider(parts.collider),
      lockSprite(parts.lockSprite),
      coinSprite(parts.coinSprite),
      targetValueText(parts.targetValueText),
      glow(parts.glow),
      glowRed(parts.glowRed) {}

// The parts of a tile are optional, so a null one is skipped.
void TileBehaviour::SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void TileBehaviour::Link(GameEntity* entity) {
    LinkObject(GetGameObject(), entity);
    _linkedEntity = entity;
    AddListeners();
    Initialize();
}

// The handlers leave their entity argument unused and read _linkedEntity, which Link must
// therefore set first.
void TileBehaviour::AddListeners() {
    GameEntity* e = _linkedEntity;
    e->AddPositionListener(this);
    e->AddGameDestroyedListener(this);
    e->AddWoodenRemovedListener(this);
    e->AddLockedRemovedListener(this);
    e->AddScaleListener(this);
    e->AddAnyTutorialCompletedListener(this);
    e->AddAnyLastEmptyTileListener(this);
    e->AddAnyLastEmptyTileRemovedListener(this);
    e->AddAnyScoreListener(this);
    e->AddAnyBoosterUseListener(this);
    e->AddAnyBoosterUseRemovedListener(this);
}

void TileBehaviour::Initialize() {
    CloseGlow();
    // A pooled tile may come back with the warning of the level it last served.
    SetShown(glowRed, false);
    _linkedEntity->AddCollider(collider);
    ChangeMaterial();
    // Comes after CloseGlow, so that a glow it lights is not put out again.
    CheckTutorial();
    GetTransform()->SetPosition(_linkedEntity->position().Value);
}

void TileBehaviour::ChangeMaterial() {
    if (!renderer) return;
    const ITileConfig& config = *Contexts::sharedInstance().config.tileConfig().value;
    GameEntity* e = _linkedEntity;
    // Later checks win: a tile both locked and wooden looks wooden, and one with a target gets the
    // locked material whatever else it is.
    const std::string* material = &config.UnlockedMaterial();
    if (e->isLocked()) material = &config.LockedMaterial();
    if (e->isWooden()) material = &config.WoodMaterial();
    const bool hasTarget = e->hasTarget();
    if (hasTarget) {
        const TargetComponent& target = e->target();
        const bool coin = target.Type == TargetType::Money;
        if (targetValueText) {
            targetValueText->text = std::to_string(target.OpeningValue);
            engine::Transform* t = targetValueText->GetTransform();
            engine::Float3 p = t->LocalPosition();
            // Set in both cases, as a reused tile may still have the shift of a coin target.
            p.x = coin ? 0.105f : 0.0f;
            t->SetLocalPosition(p);
        }
        material = &config.LockedMaterial();
        SetShown(coinSprite, coin);
    } else {
        SetShown(coinSprite, false);
    }
    SetShown(lockSprite, hasTarget);
    if (targetValueText) SetShown(targetValueText->GetGameObject(), hasTarget);
    renderer->sharedMaterial = ViewMaterial(*material);
}

void TileBehaviour::CheckTutorial() {
    Contexts& contexts = Contexts::sharedInstance();
    if (!contexts.config.hasTutorialConfig()) return;
    const ITutorialConfig& tutorial = *contexts.config.tutorialConfig().value;
    if (!tutorial.HasTutorial()) return;
    const TutorialStep& step = tutorial.GetActiveTutorialStep();
    // The placed count is the index of the next target: at 0 the first position in the list is
    // next, at 1 the second.
    const int placed = contexts.game.hasPlacedBlockCount() ? contexts.game.placedBlockCount().Value : 0;
    // Past the end of the list no tile is the next target.
    const bool next =
        placed >= 0 && placed < static_cast<int>(step.TargetTilePositions.size()) &&
        _linkedEntity->tile().Position == step.TargetTilePositions[static_cast<std::size_t>(placed)];
    switch (step.Type) {
        case TutorialType::HammerBooster:
        case TutorialType::BrushBooster:
            // The lesson says "tap the glowing tile": its target glows from the start.
            ShowGlow(next);
            return;
        case TutorialType::Placement:
        case TutorialType::Merge:
        case TutorialType::Merge2:
        case TutorialType::ColorSum:
            // These lessons can light the glow here but do not put it out, unlike the booster ones
            // above.
            if (step.HasTargetTile && next) ShowGlow();
            return;
    }
    // Reached by a type with no case above, so a new tutorial type needs its own case.
    throw std::out_of_range("CheckTutorial: tutorial type " + std::to_string(int(step.Type)));
}

void TileBehaviour::UnlockTarget() {
    GameEntity* e = _linkedEntity;
    // The target goes first: ChangeMaterial below would otherwise keep the lock and the number,
    // and a later score would open the tile again.
    if (e->hasTarget()) e->RemoveTarget();
    e->isEmpty(true);
    Extentions::CreateParticleEntity(Contexts::sharedInstance(),
                                     e->position().Value + Float3(0.0f, 1.0f, 0.0f), "SmokeParticle");
    ChangeMaterial();
}

void TileBehaviour::ShowGlow(bool active) {
    SetShown(glow, active);
}

void TileBehaviour::OnPosition(GameEntity*, Float3 value) {
    GetTransform()->SetPosition(value);
}

void TileBehaviour::OnScale(GameEntity*, Float3 value) {
    GetTransform()->SetLocalScale(value);
}

void TileBehaviour::OnLockedRemoved(GameEntity*) {
    ChangeMaterial();
}

void TileBehaviour::OnWoodenRemoved(GameEntity*) {
    ChangeMaterial();
}

void TileBehaviour::OnAnyScore(GameEntity*, int value) {
    GameEntity* e = _linkedEntity;
    // With an opening value of 50, a score of 49 does nothing and 50 opens the tile. Targets of
    // other types are left alone here.
    if (e->hasTarget() && e->target().Type == TargetType::Score && value >= e->target().OpeningValue)
        UnlockTarget();
}

void TileBehaviour::OnAnyBoosterUse(GameEntity*, BoosterType boosterType) {
    if (boosterType != BoosterType::Hammer) return;
    const GameEntity* e = _linkedEntity;
    // A block on the tile or the tile's own wood makes it glow; tiles with neither go dark.
    const bool target =
        Contexts::sharedInstance().GetEntityWithBlockInTile(e->tile().Position) || e->isWooden();
    ShowGlow(target);
}

void TileBehaviour::OnAnyBoosterUseRemoved(GameEntity*) {
    CloseGlow();
    CheckTutorial();  // a booster lesson's target keeps glowing when the booster is put back
}

void TileBehaviour::OnAnyTutorialCompleted(GameEntity*) {
    CloseGlow();
}

void TileBehaviour::OnAnyLastEmptyTile(GameEntity*, Int2 position) {
    // Each listening tile compares the position with its own, so when the warning moves, the old
    // tile clears itself.
    SetShown(glowRed, position == _linkedEntity->tile().Position);
}

void TileBehaviour::OnAnyLastEmptyTileRemoved(GameEntity*) {
    SetShown(glowRed, false);
}

void TileBehaviour::OnDestroyed(GameEntity*) {
    UnlinkObject(GetGameObject());
    // The object's name serves as its pool key; Pool::Make set it to the template name.
    PoolController::Return(GetGameObject()->Name(), GetGameObject());
}
