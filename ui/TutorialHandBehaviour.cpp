/*
 * Drives the tutorial hand from the shared tutorial-hand state and the active step. Booster events
 * rewrite that state through SetBoosterUse(), and its listener leads back to SetTutorial(), which
 * picks between a looping slide and, for booster steps, a pulse over a tile. Stop() ends both
 * motions and resets the scale.
 */
#include "ui/TutorialHandBehaviour.hpp"

#include <glm/geometric.hpp>

#include "config/TutorialConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"
#include "systems/ContextExtension.hpp"

namespace {
constexpr float kMoveTime = 1.5f;
constexpr float kPulseTime = 0.5f;
constexpr float kPulseScale = 1.2f;
// Compared with a squared distance, so it stands for about 0.00001 units.
constexpr float kSamePosition = 1e-10f;

float SquaredDistance(Float3 a, Float3 b) {
    Float3 d = a - b;
    return glm::dot(d, d);
}
}  // namespace

void TutorialHandBehaviour::OnCreate() {
    _contexts = &Contexts::sharedInstance();
    if (hand != nullptr) hand->SetActive(false);
    auto* listener = _contexts->game.CreateEntity();
    listener->AddAnyTutorialHandListener(this);
    listener->AddAnyBoosterUseListener(this);
    listener->AddAnyBoosterUseRemovedListener(this);
    // Picks up a state that was set before the listeners existed.
    SetTutorial();
}

void TutorialHandBehaviour::OnAnyTutorialHand(GameEntity*, bool, Float3, Float3) {
    SetTutorial();
}
void TutorialHandBehaviour::OnAnyBoosterUse(GameEntity*, BoosterType) {
    SetBoosterUse();
}
void TutorialHandBehaviour::OnAnyBoosterUseRemoved(GameEntity*) {
    SetBoosterUse();
}

bool TutorialHandBehaviour::IsBoosterStep() const {
    if (!_contexts->config.hasTutorialConfig()) return false;
    auto* config = _contexts->config.tutorialConfig().value;
    if (!config->HasAnyTutorial()) return false;
    TutorialType type = config->GetActiveTutorialStep().Type;
    return type == TutorialType::HammerBooster || type == TutorialType::BrushBooster;
}

void TutorialHandBehaviour::Stop() {
    moveTween.Kill();
    scaleTween.Kill();
    GetTransform()->SetLocalScale(Float3(1.0f));
}

void TutorialHandBehaviour::SetTutorial() {
    auto& game = _contexts->game;
    if (!game.hasTutorialHand()) game.SetTutorialHand(false, Float3(0.0f), Float3(0.0f));
    const auto& state = game.tutorialHand();
    bool hasTutorial =
        _contexts->config.hasTutorialConfig() && _contexts->config.tutorialConfig().value->HasTutorial();
    // Booster steps take the pulsing path even when the state says hide, since that path does its
    // own hiding.
    if (IsBoosterStep() && (!state.Show || hasTutorial)) {
        SetHandForHammerAndBrush();
        return;
    }
    if (!state.Show) {
        if (hand != nullptr && hand->ActiveSelf()) {
            Stop();
            hand->SetActive(false);
        }
        return;
    }
    // The same slide requested again is left running; restarting it would make the hand jump back
    // to its start.
    if (moveTween.IsActive() && SquaredDistance(state.StartPosition, startPosition) < kSamePosition &&
        SquaredDistance(state.EndPosition, endPosition) < kSamePosition)
        return;
    Stop();
    startPosition = state.StartPosition;
    endPosition = state.EndPosition;
    GetTransform()->SetPosition(startPosition);
    if (hand != nullptr) hand->SetActive(true);
    moveTween = engine::Tween::Move(GetTransform(), endPosition, kMoveTime)
                    .SetLoops(-1, engine::LoopType::Restart)
                    .SetLink(GetGameObject());
}

// Reads the tutorial config unchecked, so a booster step must be active, as SetTutorial() makes
// sure.
void TutorialHandBehaviour::SetHandForHammerAndBrush() {
    auto& game = _contexts->game;
    if (!game.hasBoosterUse() || game.isTutorialCompleted()) {
        Stop();
        if (hand != nullptr) hand->SetActive(false);
        return;
    }
    // A running pulse keeps its tile; a new target is chosen only after Stop() has ended it.
    if (scaleTween.IsActive()) return;
    const auto& targets =
        _contexts->config.tutorialConfig().value->GetActiveTutorialStep().TargetTilePositions;
    // The number of blocks placed so far is the index of the target: with two placed, the third
    // entry is used.
    int placed = game.hasPlacedBlockCount() ? game.placedBlockCount().Value : 0;
    // A step with fewer targets than placements points nowhere rather than past its list.
    if (placed < 0 || std::size_t(placed) >= targets.size()) return;
    GameEntity* tile = ContextExtension::GetTileWithPosition(*_contexts, targets[std::size_t(placed)]);
    if (tile == nullptr || !tile->hasPosition()) return;
    GetTransform()->SetPosition(tile->position().Value);
    scaleTween = engine::Tween::Scale(GetTransform(), kPulseScale, kPulseTime)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetLink(GetGameObject());
    if (hand != nullptr) hand->SetActive(true);
}

void TutorialHandBehaviour::SetBoosterUse() {
    if (!_contexts->config.hasTutorialConfig() || !_contexts->config.tutorialConfig().value->HasTutorial())
        return;
    if (!IsBoosterStep()) return;
    // Show simply mirrors whether a booster is in use. The positions are zero because the pulse
    // takes its place from the step's target tile.
    _contexts->game.ReplaceTutorialHand(_contexts->game.hasBoosterUse(), Float3(0.0f), Float3(0.0f));
}
