#include "systems/ProcessInputSystem.hpp"

#include <algorithm>
#include <cmath>

#include "config/GameConfig.hpp"
#include "config/TutorialConfig.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Screen.hpp"
#include "engine/Transform.hpp"
#include "systems/BoardPresentation.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/Extentions.hpp"

namespace {

// World height of a block under the finger.
constexpr float LiftHeight = 2.0f;
// Cells one block can cover or show, with room to spare (a Triple is three).
constexpr std::size_t kBlockCellsAtMost = 8;

}  // namespace

Float3 DragOffset(const IGameConfig& config, engine::PointerKind kind) {
    return kind == engine::PointerKind::Mouse ? config.MouseOffset() : config.FingerOffset();
}

ProcessInputSystem::ProcessInputSystem(Contexts& contexts, IBoardPresentation& board)
    : ecs::ReactiveSystem<InputEntity>(GetTrigger(contexts.input)),
      _contexts(contexts),
      _board(board),
      // Tools build the lists without an engine; such a world casts no rays.
      _mainCamera(engine::Engine::HasCurrent() ? engine::Camera::Main() : nullptr),
      _gameConfig(contexts.config.hasGameConfig() ? contexts.config.gameConfig().value : nullptr) {
    // Room for a block's cells (a Triple and its base), so the first bigger block allocates nothing.
    for (auto* tiles : {&_tiles, &_previewTiles})
        tiles->reserve(kBlockCellsAtMost);
    for (auto* cells : {&_previewCells, &_placedCells})
        cells->reserve(kBlockCellsAtMost);
}

std::unique_ptr<ecs::Collector> ProcessInputSystem::GetTrigger(InputContext& context) {
    return context.CreateCollector(InputMatcher::Input(), ecs::GroupEvent::Added);
}

void ProcessInputSystem::Execute(std::vector<InputEntity*>& entities) {
    for (InputEntity* entity : entities) {
        if (_contexts.game.isInputInterruption()) continue;
        const InputComponent& input = entity->input();
        if (input.PointerOn && input.StartOrEnd) {
            if (IsGameStage()) {
                ReleaseTheBlock();
                // A tap with the hammer or brush armed aims it; it never also buys a lock open.
                const bool aiming = ToolArmed();
                if (_contexts.game.hasBoosterUse()) UseBooster(input);
                SelectBlock(input);
                if (!aiming) OpenTile(input);
            }
        } else if (input.PointerOn) {
            if (IsGameStage()) MoveBlock(input);
        } else if (IsGameStage()) {
            DropBlock();
        }
        SetTutorialHand();
    }
}

bool ProcessInputSystem::ToolArmed() const {
    GameContext& game = _contexts.game;
    return game.hasBoosterUse() && (game.boosterUse().BoosterType == BoosterType::Hammer ||
                                    game.boosterUse().BoosterType == BoosterType::ColorfulPaint);
}

bool ProcessInputSystem::IsGameStage() const {
    LevelContext& level = _contexts.level;
    return level.hasLevelStage() && level.levelStage().Stage == Stage::GameStage;
}

const TutorialStep* ProcessInputSystem::RunningTutorialStep() const {
    ConfigContext& config = _contexts.config;
    if (!config.hasTutorialConfig() || !config.tutorialConfig().value) return nullptr;
    const ITutorialConfig& tutorial = *config.tutorialConfig().value;
    if (!tutorial.HasTutorial() || _contexts.game.isTutorialCompleted()) return nullptr;
    return &tutorial.GetActiveTutorialStep();
}

int ProcessInputSystem::PlacedCount() const {
    return _contexts.game.hasPlacedBlockCount() ? _contexts.game.placedBlockCount().Value : 0;
}

bool ProcessInputSystem::CastFromCamera(Float3 screenPosition, int layerMask, engine::RaycastHit& hit) const {
    if (!_mainCamera) return false;
    return engine::Physics::Raycast(_mainCamera->ScreenPointToRay(screenPosition), hit, layerMask);
}

GameEntity* ProcessInputSystem::TileUnderPointer(Float3 screenPosition) {
    if (!_gameConfig) return nullptr;
    engine::RaycastHit hit;
    if (!CastFromCamera(screenPosition, _gameConfig->TileLayerMask(), hit)) return nullptr;
    return ContextExtension::GetTileWithCollider(_contexts, hit.collider);
}

GameEntity* ProcessInputSystem::HeldBlock() const {
    GameEntity* block = _blockEntity;
    // A level reset may have destroyed the held block; its entity object is then free for reuse.
    if (!block || !block->IsEnabled() || block->CreationIndex() != _blockCreationIndex ||
        block->isDestroyed())
        return nullptr;
    return block;
}

void ProcessInputSystem::Hold(GameEntity* block) {
    _blockEntity = block;
    _blockCreationIndex = block ? block->CreationIndex() : -1;
}

void ProcessInputSystem::SelectBlock(const InputComponent& input) {
    if (const TutorialStep* step = RunningTutorialStep()) {
        if (step->Type == TutorialType::HammerBooster || step->Type == TutorialType::BrushBooster) return;
    }
    if (!_gameConfig) return;
    engine::RaycastHit hit;
    if (!CastFromCamera(input.MousePosition, _gameConfig->BlockLayerMask(), hit)) return;
    engine::BoxCollider* collider = _board.BlockColliderOf(hit.gameObject);
    if (!collider) return;
    // Every collider of a Double or Triple sits on the one view, so any cube resolves to the block.
    GameEntity* block = ContextExtension::GetBlockWithCollider(_contexts, collider);
    if (!Extentions::IsSelectableBlock(block)) return;

    GameContext& game = _contexts.game;
    if (block->isMainBlock()) {
        Hold(block);
        _hasLanding = false;
        // Caught while still flying to its slot: home is where the flight was going, and the finger now
        // owns the block, so the flight and a pending growth must not pull it back during the drag.
        _blockSelectPosition = block->hasDoMove() ? block->doMove().Position : block->position().Value;
        if (block->hasDoMove()) block->RemoveDoMove();
        if (block->hasDoScale()) block->RemoveDoScale();
        block->ReplaceScale(game.hasTileScale() ? game.tileScale().Value : Float3(1.0f));
        if (game.hasBoosterUse()) game.RemoveBoosterUse();
    } else {
        const Float3 original =
            block->hasDoShake() ? block->doShake().OriginalPosition : block->position().Value;
        block->ReplaceDoShake(original, 0.1f, 0.05f);
    }
}

void ProcessInputSystem::MoveBlock(const InputComponent& input) {
    GameEntity* block = HeldBlock();
    if (!block || !_gameConfig) return;
    engine::RaycastHit hit;
    if (!CastFromCamera(input.MousePosition, _gameConfig->GroundLayerMask(), hit)) return;
    const Float3 offset = DragOffset(*_gameConfig, input.Pointer);
    Float3 landing(hit.point.x + offset.x, hit.point.y, hit.point.z + offset.z);
    // Kept far enough inside the screen that the whole main cube stays in sight.
    const Float3 seen = _mainCamera->WorldToScreenPoint(landing);
    const float width = float(engine::Screen::Width()), height = float(engine::Screen::Height());
    const float margin = std::min(width, height) * 0.07f;
    const Float2 inside(std::clamp(seen.x, margin, std::max(margin, width - margin)),
                        std::clamp(seen.y, margin, std::max(margin, height - margin)));
    if ((inside.x != seen.x || inside.y != seen.y) &&
        CastFromCamera(Float3(inside, 0.0f), _gameConfig->GroundLayerMask(), hit))
        landing = Float3(hit.point.x, hit.point.y, hit.point.z);
    _landingPoint = landing;
    _hasLanding = true;

    // The block hangs on the line from the camera to its landing point, lifted above the board.
    const Float3 eye = _mainCamera->GetTransform()->Position();
    const Float3 sight = landing - eye;
    const float t = std::abs(sight.y) > 1e-4f ? (LiftHeight - eye.y) / sight.y : 0.0f;
    block->ReplacePosition(eye + sight * t);
    UpdatePreview();
}

void ProcessInputSystem::ReleaseTheBlock() {
    HidePreview();
    _hasLanding = false;
    if (GameEntity* block = HeldBlock()) {
        block->ReplaceDoMove(_blockSelectPosition, 20.0f, 0.0f, nullptr);
        block->ReplaceScale(Extentions::GetBlockScale(block));
    }
    Hold(nullptr);
}

void ProcessInputSystem::CloseHand() {
    _contexts.game.ReplaceTutorialHand(false, Float3(0.0f), Float3(0.0f));
}

void ProcessInputSystem::SetTutorialHand() {
    const TutorialStep* step = RunningTutorialStep();
    if (!step || HeldBlock() || !step->MoveHand) {
        CloseHand();
        return;
    }
    const int count = PlacedCount();
    const auto& targets = step->TargetTilePositions;
    // A step whose list is shorter than its placements has nowhere left to point.
    if (count < 0 || std::size_t(count) >= targets.size()) {
        CloseHand();
        return;
    }
    if (count > 0) {
        GameEntity* previous =
            ContextExtension::GetTileWithPosition(_contexts, targets[std::size_t(count) - 1]);
        _board.SetGlow(previous, false);
    }
    GameEntity* tile = ContextExtension::GetTileWithPosition(_contexts, targets[std::size_t(count)]);
    if (!tile) {
        CloseHand();
        return;
    }
    const Float3 start = _gameConfig ? _gameConfig->MainBlockGenerationAreaPosition() : Float3(0.0f);
    _contexts.game.ReplaceTutorialHand(true, start, tile->position().Value);
    _board.SetGlow(tile, true);
}
