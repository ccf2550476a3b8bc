#pragma once
// Where the board's cells sit in the world: one answer for the grid builder, the camera framing and the
// layout tests.

#include "core/Types.hpp"

class IGameConfig;

struct BoardLayout {
    float tileScale = 1.0f;  // a tile's (and a resting cube's) scale
    float step = 1.1f;       // centre to centre of neighbouring cells
    Float2 firstCell{0.0f};  // world x, z of cell (0, 0)
    Float2 size{0.0f};       // the board's width and depth in world units

    Float3 CellPosition(Int2 cell) const {
        return Float3(firstCell.x + step * float(cell.x), 0.0f, firstCell.y + step * float(cell.y));
    }
};

// Tiles take the configured scale range; a board too large for its area at the smallest scale shrinks
// tiles and gaps together instead of growing over the slots. Non-positive sizes count as one cell.
BoardLayout LayOutBoard(const IGameConfig& config, Int2 gridSize);
