// Dropping the held block: the tutorial path, the normal drop rule, and landing the cubes.
#include "config/GameConfig.hpp"

#include "config/Registry.hpp"
#include "config/TutorialConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Physics.hpp"
#include "systems/BoardPresentation.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/DropRule.hpp"
#include "systems/Extentions.hpp"
#include "systems/ProcessInputSystem.hpp"

// The ray falls from a fixed height of 2 and takes only x and z from the landing point, so the
// height at which the block is drawn plays no part. The layer mask limits hits to tiles, so cubes
// and the dragged block on other layers cannot stop it.
GameEntity* ProcessInputSystem::LandingTile() const {
    if (!_hasLanding || !_gameConfig) return nullptr;
    engine::RaycastHit hit;
    const engine::Ray down(Float3(_landingPoint.x, 2.0f, _landingPoint.z), Float3(0.0f, -1.0f, 0.0f));
    if (!engine::Physics::Raycast(down, hit, _gameConfig->TileLayerMask())) return nullptr;
    return ContextExtension::GetTileWithCollider(_contexts, hit.collider);
}

// Ends the drag. A held block that has vanished just clears the hold, a missing tile or a refused
// plan goes to ReleaseTheBlock, and an accepted plan is placed. The preview is hidden first
// because every one of these ways out ends the drag.
void ProcessInputSystem::DropBlock() {
    HidePreview();
    GameEntity* block = HeldBlock();
    if (!block) {
        Hold(nullptr);
        return;
    }
    // PlanDrop fills `_tiles` as it judges, so the placement below uses just what was accepted
    // here.
    GameEntity* tile = LandingTile();
    if (!tile || !PlanDrop(block, tile, _tiles, true)) {
        ReleaseTheBlock();
        return;
    }
    // The step is fetched before placing, so the count goes to the step that planned this drop.
    // PlaceBlock must run before Hold(nullptr), since it asks HeldBlock() for the block and
    // returns without placing when there is none.
    const TutorialStep* step = RunningTutorialStep();
    PlaceBlock(_tiles);
    Hold(nullptr);
    if (step && step->HasTargetTile) CountTutorialPlacement(tile, *step);
}

// The list is cleared before any check, so nothing is left from an earlier plan. After a false
// result it may still hold the tiles of cubes that were accepted before or after a refusing one:
// read it only when the result is true.
bool ProcessInputSystem::PlanDrop(GameEntity* block, GameEntity* hitTile, std::vector<GameEntity*>& tiles,
                                  bool pulse) {
    tiles.clear();
    if (!block || !hitTile || !hitTile->hasTile()) return false;
    const TutorialStep* step = RunningTutorialStep();
    if (step && step->HasTargetTile) return PlanTutorialDrop(block, hitTile, *step, tiles);
    return PlanNormalDrop(block, hitTile, tiles, pulse);
}

// The number of blocks already placed picks the target, so the targets must be met in their
// configured order. The hit tile has to be that target exactly; an offset without a tile is left
// out of the list and does not refuse the drop.
bool ProcessInputSystem::PlanTutorialDrop(GameEntity* block, GameEntity* hitTile, const TutorialStep& step,
                                          std::vector<GameEntity*>& tiles) const {
    const int count = PlacedCount();
    // A step configured with fewer targets than placements accepts nothing more.
    if (count < 0 || std::size_t(count) >= step.TargetTilePositions.size()) return false;
    const Int2 target = step.TargetTilePositions[std::size_t(count)];
    // From the third placement of a Merge step on, column 2 stands in for the configured one while
    // the row stays. With count 2 and a target of (0, 1), the drop is accepted on (2, 1).
    const int column = step.Type == TutorialType::Merge && count >= 2 ? 2 : target.x;
    if (hitTile->tile().Position != Int2(column, target.y)) return false;
    tiles.push_back(hitTile);
    if (block->hasBlockGroup()) {
        for (const Int2& o : block->blockGroup().Positions) {
            if (GameEntity* t =
                    ContextExtension::GetTileWithPosition(_contexts, Int2(column + o.x, target.y + o.y)))
                tiles.push_back(t);
        }
    }
    return true;
}

// Stores the new count, which is also the index of the next target. With two targets the first
// drop stores 1 and the step goes on; the second stores 2 and completes it. Step types outside the
// list are counted but not completed here.
void ProcessInputSystem::CountTutorialPlacement(GameEntity* hitTile, const TutorialStep& step) {
    _board.SetGlow(hitTile, false);
    const int placed = PlacedCount() + 1;
    _contexts.game.ReplacePlacedBlockCount(placed);
    const bool placementStep = step.Type == TutorialType::Placement || step.Type == TutorialType::Merge ||
                               step.Type == TutorialType::Merge2 || step.Type == TutorialType::ColorSum;
    if (placementStep && std::size_t(placed) >= step.TargetTilePositions.size()) {
        const TutorialType type = step.Type;  // the step may stop being active once completed
        _contexts.game.isTutorialCompleted(true);
        Registry::SetTutorialComplete(type);
    }
}

bool ProcessInputSystem::PlanNormalDrop(GameEntity* block, GameEntity* hitTile,
                                        std::vector<GameEntity*>& tiles, bool pulse) {
    // Every cube is judged, so on a drop each refusing cube pulses.
    return JudgeBlockDrop(
        EntityCells{_contexts}, hitTile->tile().Position, ShapeOf(block), CanChangeColorLevel2(_contexts),
        [&](Int2 cell, DropOutcome outcome) {
            // Accepted tiles are collected in the order the cells are judged, and PlaceBlock lands
            // the cubes in that same order.
            if (outcome == DropOutcome::Accepted) {
                tiles.push_back(ContextExtension::GetTileWithPosition(_contexts, cell));
            } else if (pulse && outcome == DropOutcome::RejectedWithPulse) {
                // The lookup is used unchecked, so a pulsing refusal must only be reported for a
                // cell that holds a cube.
                ContextExtension::GetBlockInTileWithTilePosition(_contexts, cell)->isDotsIconAnimation(true);
            }
            return true;
        });
}

// Asks LandingTile and PlanDrop just as DropBlock does, so the mark and the drop agree. It keeps
// its own tile list and passes no pulse, because merely hovering must not animate the refusing
// cubes.
void ProcessInputSystem::UpdatePreview() {
    GameEntity* block = HeldBlock();
    GameEntity* tile = block ? LandingTile() : nullptr;
    if (!tile) {
        HidePreview();
        return;
    }
    const bool accepted = PlanDrop(block, tile, _previewTiles, false);
    _previewCells.clear();
    if (accepted) {
        for (GameEntity* t : _previewTiles)
            _previewCells.push_back(t->tile().Position);
    } else {
        // A refused spot shows the cells the block would cover there.
        const Int2 base = tile->tile().Position;
        // These cells come from the shape alone and may have no tile: a base of (3, 1) with an
        // offset of (1, 0) gives (3, 1) and (4, 1), even at the board's edge.
        _previewCells.push_back(base);
        if (block->hasBlockGroup())
            for (const Int2& o : block->blockGroup().Positions)
                _previewCells.push_back(base + o);
    }
    GameContext& game = _contexts.game;
    const Int3 color = block->blockColor().Value;
    const bool rainbow = block->isRainbow();
    if (game.hasLandingPreview()) {
        const LandingPreviewComponent& now = game.landingPreview();
        // Replaced only on a change, so a still pointer costs nothing.
        if (now.Show && now.Accepted == accepted && now.Cells == _previewCells && now.Color == color &&
            now.Rainbow == rainbow)
            return;
    }
    game.ReplaceLandingPreview(true, accepted, _previewCells, color, rainbow);
}

// Replaces the component only while it is showing, so repeated calls cause no further change.
void ProcessInputSystem::HidePreview() {
    GameContext& game = _contexts.game;
    if (game.hasLandingPreview() && game.landingPreview().Show)
        game.ReplaceLandingPreview(false, false, {}, Int3(0), false);
}

// Fills free tiles with new cubes and merges into standing ones, then publishes the cells and
// retires the held block. It does not judge the spot again, so the tiles must come from a plan
// that was accepted.
void ProcessInputSystem::PlaceBlock(const std::vector<GameEntity*>& tiles) {
    GameEntity* block = HeldBlock();
    if (!block) return;
    GameContext& game = _contexts.game;
    const Int3 c = block->blockColor().Value;
    const bool rainbow = block->isRainbow();
    std::vector<Int2>& placed = _placedCells;
    placed.clear();
    for (GameEntity* tile : tiles) {
        if (!tile || !tile->hasTile()) continue;
        const Int2 position = tile->tile().Position;
        // Looked up before anything is created, because a new cube in this cell would otherwise be
        // taken for one to merge with.
        GameEntity* cube = ContextExtension::GetBlockInTileWithTilePosition(_contexts, position);
        // A tile freed under a cube that stayed (wood broken or lock opened beneath it) merges like an
        // occupied one: a second cube in one cell would break the board's index.
        if (tile->isEmpty() && !cube) {
            CreateBlockInTile(rainbow, c, tile);
            tile->isEmpty(false);
        } else if (cube) {
            tile->isEmpty(false);
            // Both colour and rainbow state come from the rule, with the standing cube first.
            // Plain (1, 0, 0) hit by plain (0, 1, 0) becomes (1, 1, 0). The standing entity is
            // kept, so the cell still has one cube.
            const MergedCube merged = MergeRule(cube->blockColor().Value, cube->isRainbow(), c, rainbow);
            cube->isRainbow(merged.rainbow);
            cube->ReplaceBlockColor(merged.color);
        }
        Extentions::CreateSoundEntity(_contexts, tile->position().Value, "BlockPlaceSound");
        game.ReplaceCameraShake(1);
        placed.push_back(position);
    }
    // Published once, after the loop, so a reader of these positions finds every cube of the block
    // already in its cell.
    game.ReplaceLastPlacedBlockPosition(placed);
    // A rainbow block ends the running combo: count, timer and colours are reset together so that
    // none outlives the others.
    if (rainbow) {
        game.ReplaceComboCounter(0);
        game.ReplaceComboTimer(0.0f);
        game.ReplaceComboColor({});
    }
    // The cubes on the board are entities of their own, so they stay when the held block goes. It
    // is only flagged for destruction here, after its last use.
    block->isMainBlock(false);
    block->isDestroyed(true);
}

// Gives the new cube the tile's cell and world position. It does not mark the tile as filled;
// PlaceBlock does that right after the call.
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
