// Dropping the held block: the tutorial path, the normal drop rule, and landing the cubes.
#include "config/GameConfig.hpp"
#include "config/Registry.hpp"
#include "config/TutorialConfig.hpp"
#include "engine/Physics.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/DropRule.hpp"
#include "systems/Extentions.hpp"
#include "systems/ProcessInputSystem.hpp"
#include "views/TileBehaviour.hpp"

void ProcessInputSystem::DropBlock() {
    GameEntity* block = HeldBlock();
    if (!block) {
        Hold(nullptr);
        return;
    }
    engine::RaycastHit hit;
    const int tileMask = _gameConfig ? _gameConfig->TileLayerMask() : 0;
    const engine::Ray down(block->position().Value, Float3(0.0f, -1.0f, 0.0f));
    GameEntity* tile = nullptr;
    if (_gameConfig && engine::Physics::Raycast(down, hit, tileMask))
        tile = ContextExtension::GetTileWithCollider(_contexts, hit.collider);
    if (!tile) {
        ReleaseTheBlock();
        return;
    }
    const TutorialStep* step = RunningTutorialStep();
    if (step && step->HasTargetTile) {
        TutorialDrop(block, tile, *step);
    } else {
        NormalDrop(block, tile);
    }
    Hold(nullptr);
}

void ProcessInputSystem::TutorialDrop(GameEntity* block, GameEntity* hitTile, const TutorialStep& step) {
    const int count = PlacedCount();
    // A step configured with fewer targets than placements accepts nothing more.
    if (count < 0 || std::size_t(count) >= step.TargetTilePositions.size()) {
        ReleaseTheBlock();
        return;
    }
    const Int2 target = step.TargetTilePositions[std::size_t(count)];
    const int column = step.Type == TutorialType::Merge && count >= 2 ? 2 : target.x;
    if (hitTile->tile().Position != Int2(column, target.y)) {
        ReleaseTheBlock();
        return;
    }
    _tiles.clear();
    _tiles.push_back(hitTile);
    if (block->hasBlockGroup()) {
        for (const Int2& o : block->blockGroup().Positions) {
            if (GameEntity* t =
                    ContextExtension::GetTileWithPosition(_contexts, Int2(column + o.x, target.y + o.y)))
                _tiles.push_back(t);
        }
    }
    PlaceBlock(_tiles);
    Hold(nullptr);
    if (TileBehaviour* view = TileViewOf(hitTile)) view->CloseGlow();

    const int placed = count + 1;
    _contexts.game.ReplacePlacedBlockCount(placed);
    const bool placementStep = step.Type == TutorialType::Placement || step.Type == TutorialType::Merge ||
                               step.Type == TutorialType::Merge2 || step.Type == TutorialType::ColorSum;
    if (placementStep && std::size_t(placed) >= step.TargetTilePositions.size()) {
        const TutorialType type = step.Type;  // the step may stop being active once completed
        _contexts.game.isTutorialCompleted(true);
        Registry::SetTutorialComplete(type);
    }
}

void ProcessInputSystem::NormalDrop(GameEntity* block, GameEntity* hitTile) {
    _tiles.clear();
    // Every cube is judged, so each refusing cube pulses.
    const bool accepted = JudgeBlockDrop(
        EntityCells{_contexts}, hitTile->tile().Position, ShapeOf(block), CanChangeColorLevel2(_contexts),
        [this](Int2 cell, DropOutcome outcome) {
            if (outcome == DropOutcome::Accepted) {
                _tiles.push_back(ContextExtension::GetTileWithPosition(_contexts, cell));
            } else if (outcome == DropOutcome::RejectedWithPulse) {
                ContextExtension::GetBlockInTileWithTilePosition(_contexts, cell)->isDotsIconAnimation(true);
            }
            return true;
        });
    if (accepted) {
        PlaceBlock(_tiles);
    } else {
        ReleaseTheBlock();
    }
}

void ProcessInputSystem::PlaceBlock(const std::vector<GameEntity*>& tiles) {
    GameEntity* block = HeldBlock();
    if (!block) return;
    GameContext& game = _contexts.game;
    const Int3 c = block->blockColor().Value;
    const bool rainbow = block->isRainbow();
    std::vector<Int2> placed;
    placed.reserve(tiles.size());
    for (GameEntity* tile : tiles) {
        if (!tile || !tile->hasTile()) continue;
        const Int2 position = tile->tile().Position;
        GameEntity* cube = ContextExtension::GetBlockInTileWithTilePosition(_contexts, position);
        // A tile freed under a cube that stayed (wood broken or lock opened beneath it) merges like an
        // occupied one: a second cube in one cell would break the board's index.
        if (tile->isEmpty() && !cube) {
            CreateBlockInTile(rainbow, c, tile);
            tile->isEmpty(false);
        } else if (cube) {
            tile->isEmpty(false);
            const MergedCube merged = MergeRule(cube->blockColor().Value, cube->isRainbow(), c, rainbow);
            cube->isRainbow(merged.rainbow);
            cube->ReplaceBlockColor(merged.color);
        }
        Extentions::CreateSoundEntity(_contexts, tile->position().Value, "BlockPlaceSound");
        game.ReplaceCameraShake(1);
        placed.push_back(position);
    }
    game.ReplaceLastPlacedBlockPosition(std::move(placed));
    if (rainbow) {
        game.ReplaceComboCounter(0);
        game.ReplaceComboTimer(0.0f);
        game.ReplaceComboColor({});
    }
    block->isMainBlock(false);
    block->isDestroyed(true);
}

void ProcessInputSystem::CreateBlockInTile(bool isRainbow, Int3 color, GameEntity* tile) {
    if (!tile || !tile->hasTile()) return;
    GameEntity* cube = _contexts.game.CreateEntity();
    cube->isRainbow(isRainbow);
    // BlockColor before Tile: a Tile alone would make the cube look like a second tile to the board index.
    cube->AddBlockColor(color);
    cube->AddTile(tile->tile().Position);
    cube->AddPosition(tile->position().Value);
    cube->AddAsset("Block");
}
