#pragma once
// How the autoplayer values a move: what it scores, then the board it leaves for the blocks still to come.
// TryPlacement and ValueBoard take every figure from the whole board; MoveValuer gives the same values
// from figures of the board taken once, because a move changes only a few cells.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "automation/AutoplayerBoard.hpp"

// What one tried move did.
struct MoveOutcome {
    bool valid = false;
    int points = 0;    // the score its explosions add
    int exploded = 0;  // cubes exploded
    bool wins = false;
    std::int64_t value = 0;  // higher is better; integral so ties are exact
    bool operator==(const MoveOutcome&) const = default;
};

// What the window terms of the valuation read of a cell.
struct WindowCell {
    bool free = false;      // a free cell (FreeCell)
    bool coloured = false;  // a cube that is not black
    bool rainbow = false;
    BlockColor color = BlockColor::Black;  // of the cube's composition
    static WindowCell Of(const CellState& cell);
};

// Tries `block` at `anchor` on a copy of `board` (`scratch`) and values the result; `waiting` are the
// other offered blocks (the next to be played first).
MoveOutcome TryPlacement(const AutoplayerBoard& board, const AutoBlock& block, Int2 anchor,
                         std::span<const AutoBlock> waiting, const AutoRules& rules,
                         AutoplayerBoard& scratch);
// The most points one drop of the block can score on the board.
int BestPoints(const AutoplayerBoard& board, const AutoBlock& block, const AutoRules& rules);
// Values a board after a move that scored `points` (already applied) and whose explosions counted
// `exploded` cubes.
MoveOutcome ValueBoard(const AutoplayerBoard& after, int points, int exploded,
                       std::span<const AutoBlock> waiting, const AutoRules& rules);

// Values moves on one board exactly as TryPlacement does. Prepare takes the board's figures once (free
// tiles, cube and window terms, where each waiting block fits, what the next block scores at every
// anchor); Try lands the block on a working copy, takes again only the terms of the cells the move
// changed, and puts the cells back. Nothing is allocated once the storage has grown to the board.
class MoveValuer {
  public:
    // `board` and `waiting` must outlive the tries.
    void Prepare(const AutoplayerBoard& board, std::span<const AutoBlock> waiting, const AutoRules& rules);
    MoveOutcome Try(const AutoBlock& block, Int2 anchor);
    // Room for boards up to `size` with up to `waiting` blocks, so no try grows a list.
    void Reserve(Int2 size, std::size_t waiting);

  private:
    struct Fit {
        std::vector<char> accepts;  // by anchor
        int count = 0;
        // By cell, whether the drop rule takes a cube of the block there, on the working board and on the
        // board.
        std::vector<char> takes, takesBefore;
        static bool Takes(const CellState& cell, Int3 color, bool canChangeColorLevel2);
    };
    // CanPlaceBlock on the working board, from `fit.takes`.
    bool TakesBlock(const Fit& fit, Int2 anchor, const BlockShape& shape) const;
    std::size_t IndexOf(Int2 p) const { return std::size_t(p.y) * std::size_t(_size.x) + std::size_t(p.x); }
    // Position `k` of a row or column.
    std::size_t LineIndex(bool vertical, int line, int k) const {
        return vertical ? IndexOf({line, k}) : IndexOf({k, line});
    }
    // The window term of the working board's three cells from `start`, which are all inside.
    std::int64_t WindowTermAt(Int2 start, bool vertical) const;
    // Whether a row or column of the working board holds a run.
    bool LineHasRunNow(bool vertical, int line);
    std::uint32_t NextStamp();
    void RestartStampsNearTheEnd();
    void CollectChanged();
    int FitsAfter(std::size_t w);
    // Whether the next block lands at anchor `i` once the tried move is down (FitsAfter(0) asked again
    // the anchors the move reached).
    bool NextAcceptsNow(std::size_t i) const {
        return _nextSeen[i] == _nextStamp ? _nextNow[i] != 0 : _fits[0].accepts[i] != 0;
    }
    int NextPointsAfter();
    bool ChangedStretchesHaveRun(bool vertical, int line);
    // What a drop of the next block at `anchor`, which the drop rule accepts, scores on the working
    // board, with _runsNow telling which of its lines hold a run.
    int DropPoints(Int2 anchor);
    // What the line rule reads of a cell once a cube of the next block landed on it.
    LineCell LandedLine(const CellState& cell) const;
    // Marks with `stamp` in _runSeen, and adds to _recompute, every anchor where the next block's drop
    // turns a window of three cells holding a cube the move changed into three that can run; for a move
    // that made no new run in a line.
    void MarkDropsRunningNearChanges(std::uint32_t stamp);
    // Puts back the cells under the next block's drop.
    void RestoreUnderDrop();

    const AutoplayerBoard* _board = nullptr;
    std::span<const AutoBlock> _waiting;
    AutoRules _rules;
    Int2 _size{0};
    bool _nextExact = true;  // the next block lands on distinct cells, so its points can be reused
    AutoplayerBoard _work;   // the board with the tried move on it
    AutoplayerBoard _fresh;  // for blocks the valuer cannot take incrementally
    int _free = 0;
    int _tiles = 0;
    std::int64_t _cubeTerms = 0;
    std::int64_t _windowTerms = 0;
    std::vector<std::int64_t> _windowBefore[2];  // window terms of the board, by first cell
    std::vector<char> _lineRuns[2];              // rows, columns of the board holding a run already
    std::vector<Fit> _fits;                      // the first _waiting.size() are this board's
    std::vector<int> _nextPoints;                // of waiting.front() by anchor, -1 where it cannot land
    std::vector<Int2> _nextCubes;                // the next block's cubes from its main one
    std::vector<std::ptrdiff_t> _nextSteps;      // the same as steps in row-major order
    LineCell _nextOnFree;      // what the line rule sees of a next block's cube on a free tile
    bool _nextBlack = false;   // and whether that cube is black
    std::vector<int> _ranked;  // anchors scoring above 0, best first
    // RunMaskOf each cell of the working board, and of the board; the same once the next block's cube
    // landed on it, 0 where the drop rule refuses that cube.
    std::vector<std::uint8_t> _runMasks, _runMasksBefore, _landedMasks, _landedMasksBefore;
    std::vector<std::uint8_t> _savedMasks;
    // By cube of the next block, in rows and in columns: bit d + 2 tells whether the block has a cube d
    // cells further along, d = -2..2.
    std::vector<std::uint8_t> _lineReach[2];
    // By anchor: the next block's drop was taken and found no three cells to run on the board.
    std::vector<char> _nextQuiet;
    std::vector<char> _loudCover;  // by cell: a cube of a drop that is not quiet lands there
    bool _dropMayScore = false;    // of the last DropPoints

    // One try's scratch: stamps tell which cells, anchors, windows and lines this try has seen.
    std::uint32_t _stamp = 0;
    std::vector<std::uint32_t> _cellSeen, _anchorSeen, _windowSeen[2], _lineChanged[2];
    std::uint32_t _nextStamp = 0;  // of the FitsAfter(0) that filled _nextNow
    std::vector<std::uint32_t> _nextSeen;
    std::vector<char> _nextNow;
    std::vector<std::size_t> _newlyTaken;  // anchors the next block lands on now but did not before
    std::uint32_t _collectStamp = 0;       // one per DropPoints, for the cells it collected
    std::vector<std::uint32_t> _collectSeen;
    std::vector<std::uint32_t> _runSeen;  // anchors MarkDropsRunningNearChanges marked
    std::vector<char> _runsNow[2];        // _lineRuns, but of the working board for the lines a try changed
    std::vector<Int2> _touchedLines;      // vertical, line
    std::vector<Int2> _placed;
    std::vector<Int2> _changed;      // cells the move changed
    std::vector<char> _cubeChanged;  // and whether what the line rule reads there changed
    std::vector<std::size_t> _recompute;
    std::vector<int> _run;
    std::vector<std::size_t> _cubes;  // cells under a block put down for a scan
    std::vector<CellState> _saved;    // what they held
    std::vector<char> _landedBlack;   // whether the cube left there is black
    std::vector<Int2> _scanned;       // stretches scanned, first and end
    // What the line rule reads of each cell of the working board, and of the board.
    std::vector<LineCell> _lineCells, _lineCellsBefore;
    std::vector<LineCell> _savedLines;
    std::vector<WindowCell> _windowCells, _windowCellsBefore;  // what the window terms read, the same way
    std::vector<Int3> _stretches;                              // scanned: 2 × line + vertical, first, end
};
