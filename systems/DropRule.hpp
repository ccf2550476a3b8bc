#pragma once
// The drop rule: whether a block may land with its main cube in a cell, and which cells it then fills. The
// drop, the fail test, the last-free-tile warning, the autoplayer and the landing preview all ask it, so
// none of them can disagree about what a move does.

#include <cstddef>
#include <span>

#include "core/Types.hpp"

class Contexts;
class GameEntity;

// What a normal drop does with one cell under a block.
enum class DropOutcome { Accepted, Rejected, RejectedWithPulse };

// What the cell rules read of one board cell: the tile there and the cube standing on it. The systems fill
// it from entities; the autoplayer from its copy of the board, so both judge a cell by the same rules.
struct CellState {
    bool tile = false;  // a tile exists in the cell
    bool empty = false;
    bool locked = false;
    bool wooden = false;
    bool target = false;
    bool cube = false;  // a cube stands in the cell
    Int3 color{0};      // the cube's composition
    bool rainbow = false;
};

CellState CellStateOf(const GameEntity* tile, const GameEntity* cube);

// The acceptance rule of one cell for a held block of composition `held`: the tile there (or null) and
// the cube standing on it (or null). A pulse asks the cube's view to show why it refused.
DropOutcome DropRule(const GameEntity* tile, const GameEntity* cube, Int3 held, bool canChangeColorLevel2);
DropOutcome DropRule(const CellState& cell, Int3 held, bool canChangeColorLevel2);

// A free cell: a placeable tile holding nothing, where any block may land.
bool FreeCell(const CellState& cell);

// A block as the drop rule sees it: one composition for every cube, the further cubes' offsets from the
// main one as stored (a block is never rotated).
struct BlockShape {
    Int3 color{0};
    std::span<const Int2> offsets;
    std::size_t Cubes() const { return 1 + offsets.size(); }
    // The cell of cube `i` (0 is the main cube) with the main cube at `anchor`.
    Int2 CellOf(Int2 anchor, std::size_t i) const { return i == 0 ? anchor : anchor + offsets[i - 1]; }
};

// The shape of an offered block entity (its BlockColor and BlockGroup); valid while the entity keeps them.
BlockShape ShapeOf(const GameEntity* block);
// The block configuration's CanChangeColorLevel2, false without one.
bool CanChangeColorLevel2(Contexts& contexts);

// Reads the running level's board from its entities, for callers outside the autoplayer.
struct EntityCells {
    const Contexts& contexts;
    CellState operator()(Int2 cell) const;
};

// The drop rule for a whole block with its main cube at `anchor`: every cube's cell is judged by the cell
// rule, main cube first. `visit(cell, outcome)` sees each judged cell and returns whether to judge the
// next; true when every cube's cell accepts, i.e. the drop would fill exactly those cells. `cellsAt(Int2)`
// reads the board (a CellState, or a reference to one): EntityCells for the running level, an
// AutoplayerBoard for a copy. Nothing is allocated; a landing preview collects the cells in its visit.
template <class CellsAt, class Visit>
bool JudgeBlockDrop(const CellsAt& cellsAt, Int2 anchor, const BlockShape& block, bool canChangeColorLevel2,
                    Visit&& visit) {
    bool all = true;
    for (std::size_t i = 0; i < block.Cubes(); ++i) {
        const Int2 cell = block.CellOf(anchor, i);
        const DropOutcome outcome = DropRule(cellsAt(cell), block.color, canChangeColorLevel2);
        all = all && outcome == DropOutcome::Accepted;
        if (!visit(cell, outcome)) return false;
    }
    return all;
}

// Can the block land with its main cube at `anchor`? Stops at the first refusing cell.
template <class CellsAt>
bool CanPlaceBlock(const CellsAt& cellsAt, Int2 anchor, const BlockShape& block, bool canChangeColorLevel2) {
    return JudgeBlockDrop(cellsAt, anchor, block, canChangeColorLevel2,
                          [](Int2, DropOutcome outcome) { return outcome == DropOutcome::Accepted; });
}

// Can the block land anywhere on a board of `gridSize` cells?
template <class CellsAt>
bool CanPlaceBlockAnywhere(const CellsAt& cellsAt, Int2 gridSize, const BlockShape& block,
                           bool canChangeColorLevel2) {
    for (int y = 0; y < gridSize.y; ++y)
        for (int x = 0; x < gridSize.x; ++x)
            if (CanPlaceBlock(cellsAt, Int2(x, y), block, canChangeColorLevel2)) return true;
    return false;
}

// The cube a landing block leaves in an occupied cell.
struct MergedCube {
    Int3 color{0};
    bool rainbow = false;
};
MergedCube MergeRule(Int3 cubeColor, bool cubeRainbow, Int3 heldColor, bool heldRainbow);
