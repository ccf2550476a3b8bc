#pragma once

#include "core/Types.hpp"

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

// The fail test's own fit rule for one cell and a waiting block's composition (not the drop rule).
bool FitRule(const CellState& cell, Int3 waiting);

// The cube a landing block leaves in an occupied cell.
struct MergedCube {
    Int3 color{0};
    bool rainbow = false;
};
MergedCube MergeRule(Int3 cubeColor, bool cubeRainbow, Int3 heldColor, bool heldRainbow);
