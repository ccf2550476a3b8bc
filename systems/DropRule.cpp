/*
 * Judges a board cell for a held block by reducing its tile and cube to a CellState and passing
 * that down a fixed order of tests. The entity overload ends in the CellState overload, and
 * EntityCells builds the same state from live contexts. MergeRule works out the resulting cube on
 * its own and does not test whether the drop is allowed.
 */
#include "systems/DropRule.hpp"

#include "config/BlockConfig.hpp"
#include "ecs/Contexts.hpp"
#include "ecs/GameContext.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/Extentions.hpp"

namespace {

bool AllPositive(Int3 v) {
    return v.x > 0 && v.y > 0 && v.z > 0;
}

}  // namespace

CellState CellStateOf(const GameEntity* tile, const GameEntity* cube) {
    CellState cell;
    if (tile && tile->hasTile()) {
        cell.tile = true;
        cell.empty = tile->isEmpty();
        cell.locked = tile->isLocked();
        cell.wooden = tile->isWooden();
        cell.target = tile->hasTarget();
    }
    if (cube && cube->hasBlockColor()) {
        cell.cube = true;
        cell.color = cube->blockColor().Value;
        cell.rainbow = cube->isRainbow();
    }
    return cell;
}

DropOutcome DropRule(const GameEntity* tile, const GameEntity* cube, Int3 held, bool canChangeColorLevel2) {
    return DropRule(CellStateOf(tile, cube), held, canChangeColorLevel2);
}

DropOutcome DropRule(const CellState& cell, Int3 held, bool canChangeColorLevel2) {
    if (!cell.tile || cell.locked || cell.wooden || cell.target) return DropOutcome::Rejected;
    if (cell.empty) return DropOutcome::Accepted;
    if (!cell.cube) return DropOutcome::Rejected;
    const Int3 existing = cell.color;
    // Must come before the doubled test: (1,1,1) has no doubled count and would be accepted there.
    if (Extentions::IsBlack(existing)) return DropOutcome::Rejected;
    if (!Extentions::TwoOfTheSameColor(existing, cell.rainbow)) return DropOutcome::Accepted;

    const bool heldIsMain = Extentions::IsMainColor(held);
    const bool cubeIsMain = Extentions::IsMainColor(existing);
    bool accepted = false;
    if (cubeIsMain && heldIsMain) {
        // With the flag on, a doubled (2,0,0) takes (0,1,0) but not another (1,0,0); with it off
        // it refuses both.
        accepted = canChangeColorLevel2 && !Extentions::IsSameColor(existing, held);
    } else if (cubeIsMain != heldIsMain) {
        // The sum must hold all three primaries: (2,0,0) takes (0,1,1) but refuses (1,1,0). Two
        // mixed colours reach neither branch and are refused.
        accepted = AllPositive(existing + held);
    }
    return accepted ? DropOutcome::Accepted : DropOutcome::RejectedWithPulse;
}

bool FreeCell(const CellState& cell) {
    return cell.tile && cell.empty && !cell.cube && !cell.locked && !cell.wooden && !cell.target;
}

BlockShape ShapeOf(const GameEntity* block) {
    BlockShape shape;
    if (!block || !block->hasBlockColor()) return shape;
    shape.color = block->blockColor().Value;
    if (block->hasBlockGroup()) shape.offsets = block->blockGroup().Positions;
    return shape;
}

bool CanChangeColorLevel2(Contexts& contexts) {
    return contexts.config.hasBlockConfig() && contexts.config.blockConfig().value &&
           contexts.config.blockConfig().value->CanChangeColorLevel2();
}

CellState EntityCells::operator()(Int2 cell) const {
    const GameEntity* tile = ContextExtension::GetTileWithPosition(contexts, cell);
    return CellStateOf(tile,
                       tile ? ContextExtension::GetBlockInTileWithTilePosition(contexts, cell) : nullptr);
}

MergedCube MergeRule(Int3 cubeColor, bool cubeRainbow, Int3 heldColor, bool heldRainbow) {
    // A rainbow cube drops both compositions and restarts as a single rainbow unit. Otherwise
    // counts add up, (1,0,0) and (0,1,0) giving (1,1,0), and the rainbow flag is the held block's.
    if (cubeRainbow) return {Int3(1, 0, 0), true};
    return {cubeColor + heldColor, heldRainbow};
}
