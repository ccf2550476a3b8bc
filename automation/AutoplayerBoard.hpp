#pragma once
// The autoplayer's copy of the board. Moves are tried on it with the game's own cell, line and score rules
// (systems/DropRule.hpp, systems/LineRule.hpp, BlockExplodeSystem::CubeScore), so it never disagrees
// with the game about what a drop does.

#include <cstdint>
#include <span>
#include <vector>

#include "core/Types.hpp"
#include "systems/DropRule.hpp"

class Contexts;
class IBlockConfig;

// An offered block as the rules see it.
struct AutoBlock {
    Int3 color{0};
    bool rainbow = false;
    std::vector<Int2> offsets;  // further cubes from the main one, as stored
    BlockShape Shape() const { return {color, offsets}; }
};

// What the rules need besides the board.
struct AutoRules {
    const IBlockConfig* blockConfig = nullptr;
    bool canChangeColorLevel2 = false;
    int comboCounter = 0;
    int score = 0;
    int targetScore = 0;
};

// What one tried move did.
struct MoveOutcome {
    bool valid = false;
    int points = 0;    // the score its explosions add
    int exploded = 0;  // cubes exploded
    bool wins = false;
    std::int64_t value = 0;  // higher is better; integral so ties are exact
};

class AutoplayerBoard {
  public:
    // The board of the running level; cubes still flagged Destroyed are left out.
    static AutoplayerBoard Of(Contexts& contexts);
    // The same, into this board, reusing its storage.
    void Read(Contexts& contexts);
    // Puts back the cells of `original` (the board this one was copied from) that a Place and Explode with
    // the last `placed` cells can have changed, so one copy serves many tries.
    void Restore(const AutoplayerBoard& original, const std::vector<Int2>& placed);
    AutoplayerBoard() = default;
    explicit AutoplayerBoard(Int2 size);

    Int2 Size() const { return _size; }
    bool Inside(Int2 p) const { return p.x >= 0 && p.y >= 0 && p.x < _size.x && p.y < _size.y; }
    // Outside the grid: a cell without a tile.
    const CellState& At(Int2 p) const;
    CellState& At(Int2 p);
    // The board as the drop rule reads it.
    const CellState& operator()(Int2 p) const { return At(p); }

    // Lands the block with its main cube at `anchor` when the drop rule accepts every cell; `placed` gets
    // the cells in landing order.
    bool Place(const AutoBlock& block, Int2 anchor, bool canChangeColorLevel2, std::vector<Int2>& placed);
    // Explodes every run through the placed cells' rows and columns; returns the points and counts cubes.
    int Explode(const std::vector<Int2>& placed, const IBlockConfig* config, int comboCounter, int& exploded);
    // The hammer's strike: wood broken, or the cube smashed; the tile is free afterwards.
    void Hammer(Int2 cell);
    // The brush: a rainbow cube in the cell (painted over the cube there).
    void Paint(Int2 cell);

    // The fail test: the drop rule takes the waiting block somewhere.
    bool Fits(const AutoBlock& block, bool canChangeColorLevel2) const;
    // Anchors where the drop rule takes the whole block.
    int Mobility(const AutoBlock& block, bool canChangeColorLevel2) const;
    int FreeTiles() const;
    int TileCount() const;

  private:
    Int2 _size{0};
    std::vector<CellState> _cells;
    CellState _outside;
    std::vector<int> _run;            // line scan scratch
    std::vector<Int2> _explodeCells;  // cells collected for one placement
};

// Tries `block` at `anchor` on a copy of `board` and values the result; `waiting` are the other offered
// blocks (the next to be played first).
MoveOutcome TryPlacement(const AutoplayerBoard& board, const AutoBlock& block, Int2 anchor,
                         std::span<const AutoBlock> waiting, const AutoRules& rules,
                         AutoplayerBoard& scratch);
// The most points one drop of the block can score on the board.
int BestPoints(const AutoplayerBoard& board, const AutoBlock& block, const AutoRules& rules);
// Values a board after a move that scored `points` (already applied) and whose explosions counted
// `exploded` cubes.
MoveOutcome ValueBoard(const AutoplayerBoard& after, int points, int exploded,
                       std::span<const AutoBlock> waiting, const AutoRules& rules);
