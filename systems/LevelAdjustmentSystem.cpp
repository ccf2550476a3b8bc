#include "systems/LevelAdjustmentSystem.hpp"

#include <algorithm>

#include "config/GameConfig.hpp"
#include "config/LevelConfig.hpp"
#include "config/TutorialConfig.hpp"
#include "ecs/Contexts.hpp"
#include "systems/BoardLayout.hpp"
#include "systems/ContextExtension.hpp"

LevelAdjustmentSystem::LevelAdjustmentSystem(Contexts& contexts)
    : ReactiveSystem(GetTrigger(contexts.level)),
      _contexts(contexts),
      _destroyGroup(contexts.game.GetGroup(GameMatcher::AnyOf(
          {GameComponentsLookup::Obstacle, GameComponentsLookup::Particle, GameComponentsLookup::Sound,
           GameComponentsLookup::Tile, GameComponentsLookup::BlockColor, GameComponentsLookup::BlockGroup,
           GameComponentsLookup::Wooden, GameComponentsLookup::Target, GameComponentsLookup::Rainbow,
           // The old attempt's pending explosions, combo update and fail check must not reach the new one.
           GameComponentsLookup::DoAction}))),
      _room(contexts.game, [this](std::size_t entities) { _entities.reserve(entities); }) {
    // The tutorial hand reads the placed count at a level start; its group is made now rather than then.
    contexts.game.placedBlockCountEntity();
}

std::unique_ptr<ecs::Collector> LevelAdjustmentSystem::GetTrigger(LevelContext& context) {
    return context.CreateCollector(LevelMatcher::LevelStage(), ecs::GroupEvent::Added);
}

bool LevelAdjustmentSystem::Filter(LevelEntity*) {
    return true;
}

void LevelAdjustmentSystem::Execute(std::vector<LevelEntity*>& entities) {
    for (auto* entity : entities) {
        if (!entity->hasLevelStage()) continue;
        const Stage stage = entity->levelStage().Stage;
        if (stage == Stage::MainMenu || stage == Stage::Restart) {
            _contexts.game.ReplaceGeneratedBlockCount(0);
            for (auto* e : _destroyGroup.GetEntities(_entities))
                e->isDestroyed(true);
            _initialized = false;
            // Before the slots refill this same frame: the old attempt's combo would offer rainbows.
            EndAttempt();
            if (stage == Stage::Restart) {
                _contexts.game.ReplaceGeneratedBlockCount(0);
                // Collected again: the board is rebuilt next frame.
                entity->ReplaceLevelStage(Stage::GameStage);
            }
        } else if (stage == Stage::GameStage) {
            if (!_initialized) Initialize();
        }
    }
}

void LevelAdjustmentSystem::Initialize() {
    _initialized = true;
    auto& game = _contexts.game;
    game.ReplaceScore(0);
    EndAttempt();
    if (!game.hasGeneratedBlockCount()) game.ReplaceGeneratedBlockCount(0);

    if (auto* camera = game.cameraOffsetEntity()) {
        camera->ReplaceCameraOffset(0.0f, {0, 0, 0});
        if (game.hasSelectedCamera())
            game.ReplaceSelectedCamera(0);
        else
            camera->AddSelectedCamera(0);
    }
    if (auto* target = game.cameraTargetEntity()) target->ReplacePosition({0, 0, 0});

    game.isInputInterruption(false);
    game.isLevelCompleted(false);
    if (game.hasLastEmptyTile()) game.RemoveLastEmptyTile();

    CreateGrid();
    StartTutorialHand();
}

void LevelAdjustmentSystem::EndAttempt() {
    auto& game = _contexts.game;
    game.ReplaceComboCounter(0);
    game.ReplaceComboTimer(0);
    game.ReplaceComboColor({});
    // An armed booster is given back unspent: its targets belonged to the old board.
    if (game.hasBoosterUse()) game.RemoveBoosterUse();
}

void LevelAdjustmentSystem::CreateGrid() {
    const ILevelConfig& level = *_contexts.config.levelConfig().value;
    // Everything play on this board can have alive at once, made before the first move: per cell its tile,
    // cube and the effects, sound, toast and score of its cube exploding, with room to spare; the rest of
    // the game besides. Components get what the catalogue says this many cells need. Only a board bigger
    // than any before makes anything.
    const std::size_t cells = level.Tiles().size();
    _contexts.game.ReserveForEntities(8 * cells + 128, cells);
    // The contexts play makes a few entities in: pulses, level events, the level number's listeners.
    _contexts.haptic.ReserveForEntities(32);
    _contexts.analytics.ReserveForEntities(32);
    _contexts.data.ReserveForEntities(32);
    const BoardLayout layout = LayOutBoard(*_contexts.config.gameConfig().value, level.GridSize());
    const Float3 scale(layout.tileScale);
    _contexts.game.ReplaceTileScale(scale);

    for (const Tile& record : level.Tiles()) {
        const Int2 cell = record.Position;
        // Two records for one cell would break the one-tile-per-cell index; the first one wins.
        if (_contexts.GetEntityWithTilePosition(cell)) continue;
        const Float3 p = layout.CellPosition(cell);

        auto* tile = _contexts.game.CreateEntity();
        tile->AddPosition(p);
        tile->isEmpty(true);
        if (record.IsWooden) {
            tile->isEmpty(false);
            tile->isWooden(true);
        }
        if (record.IsTarget) {
            tile->isEmpty(false);
            tile->AddTarget(record.TargetType, record.TargetValue);
        }
        tile->isLocked(false);
        if (record.IsRainbow || record.HasBlock) {
            // The cube gets its Tile while the tile has none yet, so the two never share a cell key.
            auto* cube = _contexts.game.CreateEntity();
            cube->AddTile(cell);
            cube->AddPosition(p);
            cube->AddBlockColor(record.HasBlock ? record.BlockColor : Int3(0, 0, 0));
            cube->AddScale(scale);
            cube->isRainbow(record.IsRainbow);
            cube->AddAsset("Block");
            tile->isEmpty(false);
        }
        tile->AddScale(scale);
        tile->AddTile(cell);
        tile->AddAsset("Tile");
    }
}

void LevelAdjustmentSystem::StartTutorialHand() {
    const ITutorialConfig& tutorial = *_contexts.config.tutorialConfig().value;
    if (!tutorial.HasTutorial()) return;
    auto& game = _contexts.game;
    game.ReplacePlacedBlockCount(0);
    game.isTutorialCompleted(false);

    const TutorialStep& step = tutorial.GetActiveTutorialStep();
    GameEntity* tile = nullptr;
    const auto index = std::size_t(game.placedBlockCount().Value);
    // A hand step without target cells shows no hand rather than reading past the list.
    if (step.MoveHand && index < step.TargetTilePositions.size())
        tile = ContextExtension::GetTileWithPosition(_contexts, step.TargetTilePositions[index]);
    if (step.MoveHand && tile) {
        const IGameConfig& config = *_contexts.config.gameConfig().value;
        game.ReplaceTutorialHand(true, config.MainBlockGenerationAreaPosition(), tile->position().Value);
    } else {
        game.ReplaceTutorialHand(false, {0, 0, 0}, {0, 0, 0});
    }
}
