#pragma once
// The autoplayer's copy of the board. Moves are tried on it with the game's own cell, line and score rules
// (systems/DropRule.hpp, systems/LineRule.hpp, BlockExplodeSystem::CubeScore), so it never disagrees
// with the game about what a drop does.

#include <span>
#include <vector>

#include "core/Types.hpp"
#include "systems/DropRule.hpp"
#include "systems/LineRule.hpp"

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

// Which rows and columns of a board hold a run of the line rule.
struct LineRuns {
    std::span<const char> rows, columns;
    bool Has(bool vertical, int line) const { return (vertical ? columns : rows)[std::size_t(line)] != 0; }
};

class AutoplayerBoard {
  public:
    // Reads the board of the running level into this one, reusing its storage; cubes still flagged
    // Destroyed are left out.
    void Read(Contexts& contexts);
    // Puts back the cells of `original` (the board this one was copied from) that a Place and Explode with
    // the last `placed` cells can have changed, so one copy serves many tries.
    void Restore(const AutoplayerBoard& original, const std::vector<Int2>& placed);
    // The cells the last Explode emptied.
    const std::vector<Int2>& ExplodedCells() const { return _explodeCells; }
    AutoplayerBoard() = default;
    explicit AutoplayerBoard(Int2 size);
    // Room for a board of `size`, so reading, copying and exploding one allocates nothing.
    void Reserve(Int2 size);

    Int2 Size() const { return _size; }
    bool Inside(Int2 p) const { return p.x >= 0 && p.y >= 0 && p.x < _size.x && p.y < _size.y; }
    // Outside the grid: a cell without a tile.
    const CellState& At(Int2 p) const { return Inside(p) ? _cells[IndexOf(p)] : _outside; }
    CellState& At(Int2 p) {
        if (Inside(p)) return _cells[IndexOf(p)];
        _outside = CellState{};
        return _outside;
    }
    // Cell `i` in row-major order, which must be inside.
    const CellState& Cell(std::size_t i) const { return _cells[i]; }
    CellState& Cell(std::size_t i) { return _cells[i]; }
    // The board as the drop rule reads it.
    const CellState& operator()(Int2 p) const { return At(p); }

    // Lands the block with its main cube at `anchor` when the drop rule accepts every cell; `placed` gets
    // the cells in landing order.
    bool Place(const AutoBlock& block, Int2 anchor, bool canChangeColorLevel2, std::vector<Int2>& placed);
    // Explodes every run through the placed cells' rows and columns; returns the points and counts cubes.
    // `before`, when given, tells which lines held a run before the placement: the others are scanned
    // only across the stretch of cubes through the placed cell.
    int Explode(std::span<const Int2> placed, const IBlockConfig* config, int comboCounter, int& exploded,
                const LineRuns* before = nullptr);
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
    std::size_t IndexOf(Int2 p) const { return std::size_t(p.y) * std::size_t(_size.x) + std::size_t(p.x); }

    Int2 _size{0};
    std::vector<CellState> _cells;
    CellState _outside;
    std::vector<int> _run;            // line scan scratch
    std::vector<Int2> _explodeCells;  // cells collected for one placement
};

// A cube of `block` lands on `cell` (which the drop rule accepted).
inline void LandOn(CellState& cell, const AutoBlock& block) {
    if (cell.empty && !cell.cube) {
        cell.cube = true;
        cell.color = block.color;
        cell.rainbow = block.rainbow;
    } else if (cell.cube) {
        const MergedCube merged = MergeRule(cell.color, cell.rainbow, block.color, block.rainbow);
        cell.color = merged.color;
        cell.rainbow = merged.rainbow;
    }
    cell.empty = false;
}

// The line rule over the stretch of cubes through position `at` of a line of `length` cells (`isCube(i)`,
// `cellAt(i)` the LineCell): the runs a cube there can join, which are all the line can explode when its
// other stretches hold no run (each stretch is judged alone). Returns the stretch as [x, y).
template <class IsCube, class CellAt, class Collect>
Int2 ScanStretch(int length, int at, IsCube&& isCube, CellAt&& cellAt, std::vector<int>& run,
                 Collect&& collect) {
    int from = at, to = at + 1;
    while (from > 0 && isCube(from - 1))
        --from;
    while (to < length && isCube(to))
        ++to;
    if (to - from >= 3)
        ScanLine(
            to - from, [&](int i) { return cellAt(from + i); }, run, [&](int i) { collect(from + i); });
    return {from, to};
}
