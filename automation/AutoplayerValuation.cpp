#include "automation/AutoplayerValuation.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "systems/BlockExplodeSystem.hpp"
#include "systems/Extentions.hpp"
#include "systems/LineRule.hpp"

namespace {

// Weights of the valuation. Outcomes that end the level dwarf everything else; then points; then the
// shape of the board the move leaves.
constexpr std::int64_t kWin = 1'000'000'000;
constexpr std::int64_t kFullBoard = -500'000'000;
constexpr std::int64_t kNothingFits = -50'000'000;  // lost unless the block still to come fits
constexpr std::int64_t kNextStuck = -5'000'000;     // the next block has no drop anywhere
constexpr std::int64_t kPoint = 100;
constexpr std::int64_t kNextPoint = 60;  // per point the next (known) block can score afterwards
constexpr std::int64_t kFreeTile = 8;
constexpr std::int64_t kBlackCube = -80;
constexpr std::int64_t kLevelTwoCube = -15;
constexpr std::int64_t kNearRun = 25;    // three cells in a line, two holding one colour, the third free
constexpr std::int64_t kOpenWindow = 4;  // three cells in a line, one cube, two free
constexpr std::int64_t kMobility = 5;    // per anchor the next block can drop on, up to kMobilityCap
constexpr int kMobilityCap = 10;

bool FreeTile(const CellState& cell) {
    return cell.tile && cell.empty;
}

// What a cube costs where it stands: black ones never explode, level-two ones take a special partner.
std::int64_t CubeTerm(const CellState& cell) {
    if (!cell.cube) return 0;
    std::int64_t value = 0;
    if (Extentions::IsBlack(cell.color)) value += kBlackCube;
    if (!cell.rainbow && Extentions::TwoOfTheSameColor(cell.color, false)) value += kLevelTwoCube;
    return value;
}

constexpr Int2 StepOf(bool vertical) {
    return vertical ? Int2(0, 1) : Int2(1, 0);
}

}  // namespace

WindowCell WindowCell::Of(const CellState& c) {
    WindowCell cell;
    cell.free = FreeCell(c);
    cell.coloured = c.cube && !Extentions::IsBlack(c.color);
    cell.rainbow = c.rainbow;
    cell.color = Extentions::ConvertVector3IntToBlockColor(c.color);
    return cell;
}

namespace {

// Cubes that can end in one run: rainbow joins anything, black and empty cells join nothing.
bool SameRun(const WindowCell& a, const WindowCell& b) {
    return a.rainbow || b.rainbow || (a.color == b.color && a.color != BlockColor::Black);
}

// Three cells in a line (`cellAt(k)`, k = 0..2, gives a WindowCell): two cubes that can run together and
// a free cell make a near run; one cube and two free cells an open window.
template <class CellAt>
std::int64_t WindowTermOf(CellAt&& cellAt) {
    int cubes = 0, free = 0;
    WindowCell first;
    bool any = false;
    bool together = true;
    for (int k = 0; k < 3; ++k) {
        const WindowCell c = cellAt(k);
        if (c.coloured) {
            ++cubes;
            if (any && !SameRun(first, c)) together = false;
            if (!any || first.rainbow) first = c;
            any = true;
        } else if (c.free) {
            ++free;
        }
    }
    std::int64_t value = 0;
    if (together && cubes == 2 && free == 1) value += kNearRun;
    if (cubes == 1 && free == 2) value += kOpenWindow;
    return value;
}

std::int64_t WindowTerm(const AutoplayerBoard& board, Int2 start, bool vertical) {
    return WindowTermOf([&](int k) { return WindowCell::Of(board.At(start + StepOf(vertical) * k)); });
}

bool WindowInside(const AutoplayerBoard& board, Int2 start, bool vertical) {
    return board.Inside(start) && board.Inside(start + StepOf(vertical) * 2);
}

LineCell LineOf(const CellState& c) {
    return LineCell::Of(c.cube, c.color, c.rainbow);
}

bool SameCell(const CellState& a, const CellState& b) {
    return a.tile == b.tile && a.empty == b.empty && a.locked == b.locked && a.wooden == b.wooden &&
           a.target == b.target && a.cube == b.cube && a.color == b.color && a.rainbow == b.rainbow;
}

// What the line rule and the scores read of a cell.
bool CubeChanged(const CellState& a, const CellState& b) {
    return a.cube != b.cube || a.color != b.color || a.rainbow != b.rainbow;
}

// Every cube of the block in a cell of its own: the valuer lands a block cube by cube on a view of the board.
bool DistinctCells(const AutoBlock& block) {
    for (std::size_t i = 0; i < block.offsets.size(); ++i) {
        if (block.offsets[i] == Int2(0)) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (block.offsets[j] == block.offsets[i]) return false;
    }
    return true;
}

// What the line rule reads of a cell as a set of the colours a run through it can have: none for a cell
// without a cube, every one for a rainbow cube.
constexpr std::uint8_t kRainbowRun = 0xFF;
constexpr std::uint8_t kBlackRun = std::uint8_t(BlockColor::Black);
std::uint8_t RunMaskOf(const LineCell& cell) {
    if (!cell.cube) return 0;
    if (cell.rainbow) return kRainbowRun;
    return cell.color == BlockColor::None ? 0x80 : std::uint8_t(cell.color);
}

// Whether three neighbouring cells of a line make a run of the line rule: all cubes, the ones that are not
// rainbow of one colour, and a black one only with rainbows. A line holds a run exactly when it has three
// such cells, so a drop into a line without a run can only make one through its own cubes.
bool MasksRun(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const std::uint8_t common = a & b & c;
    if (common != kBlackRun) return common != 0;
    return int(a != kRainbowRun) + int(b != kRainbowRun) + int(c != kRainbowRun) == 1;
}

Int2 OffsetOf(const BlockShape& shape, std::size_t i) {
    return i == 0 ? Int2(0) : shape.offsets[i - 1];
}

}  // namespace

int BestPoints(const AutoplayerBoard& board, const AutoBlock& block, const AutoRules& rules) {
    static thread_local AutoplayerBoard scratch;
    static thread_local std::vector<Int2> placed;
    const int combo = block.rainbow ? 0 : rules.comboCounter;
    scratch = board;
    int best = 0;
    for (int y = 0; y < board.Size().y; ++y)
        for (int x = 0; x < board.Size().x; ++x) {
            if (scratch.Place(block, {x, y}, rules.canChangeColorLevel2, placed)) {
                int exploded = 0;
                best = std::max(best, scratch.Explode(placed, rules.blockConfig, combo, exploded));
            }
            scratch.Restore(board, placed);
        }
    return best;
}

MoveOutcome TryPlacement(const AutoplayerBoard& board, const AutoBlock& block, Int2 anchor,
                         std::span<const AutoBlock> waiting, const AutoRules& rules,
                         AutoplayerBoard& scratch) {
    // Most anchors are refused: find out before copying the board.
    if (!CanPlaceBlock(board, anchor, block.Shape(), rules.canChangeColorLevel2)) return {};
    scratch = board;
    static thread_local std::vector<Int2> placed;
    if (!scratch.Place(block, anchor, rules.canChangeColorLevel2, placed)) return {};
    // A rainbow block ends the combo before its own explosions score.
    const int combo = block.rainbow ? 0 : rules.comboCounter;
    int exploded = 0;
    const int points = scratch.Explode(placed, rules.blockConfig, combo, exploded);
    return ValueBoard(scratch, points, exploded, waiting, rules);
}

MoveOutcome ValueBoard(const AutoplayerBoard& after, int points, int exploded,
                       std::span<const AutoBlock> waiting, const AutoRules& rules) {
    MoveOutcome outcome;
    outcome.valid = true;
    outcome.points = points;
    outcome.exploded = exploded;
    outcome.wins = rules.score + points >= rules.targetScore;
    if (outcome.wins) {
        outcome.value = kWin + points;
        return outcome;
    }
    std::int64_t value = kPoint * points;
    const int free = after.FreeTiles();
    if (after.TileCount() > 0 && free == 0) value += kFullBoard;
    if (!waiting.empty()) {
        const bool anyFits = std::any_of(waiting.begin(), waiting.end(), [&](const AutoBlock& b) {
            return after.Fits(b, rules.canChangeColorLevel2);
        });
        if (!anyFits) value += kNothingFits;
        value += kNextPoint * BestPoints(after, waiting.front(), rules);
        const int mobility = after.Mobility(waiting.front(), rules.canChangeColorLevel2);
        if (mobility == 0) value += kNextStuck;
        value += kMobility * std::min(mobility, kMobilityCap);
    }
    value += kFreeTile * free;

    const Int2 size = after.Size();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            value += CubeTerm(after.At({x, y}));
            for (bool vertical : {false, true})
                if (WindowInside(after, {x, y}, vertical)) value += WindowTerm(after, {x, y}, vertical);
        }
    outcome.value = value;
    return outcome;
}

std::uint32_t MoveValuer::NextStamp() {
    return ++_stamp;
}

void MoveValuer::RestartStampsNearTheEnd() {
    // A try takes a handful of stamps: starting over between tries keeps every stamp of one try apart.
    if (_stamp < std::numeric_limits<std::uint32_t>::max() - 1024) return;
    for (auto* seen : {&_cellSeen, &_anchorSeen, &_windowSeen[0], &_windowSeen[1], &_lineChanged[0],
                       &_lineChanged[1], &_nextSeen, &_runSeen})
        std::fill(seen->begin(), seen->end(), 0u);
    _stamp = 0;
    _nextStamp = 0;
}

std::int64_t MoveValuer::WindowTermAt(Int2 start, bool vertical) const {
    const std::size_t first = IndexOf(start);
    const std::size_t step = vertical ? std::size_t(_size.x) : 1;
    return WindowTermOf([&](int k) { return _windowCells[first + std::size_t(k) * step]; });
}

bool MoveValuer::LineHasRunNow(bool vertical, int line) {
    const std::size_t first = vertical ? std::size_t(line) : IndexOf({0, line});
    const std::size_t step = vertical ? std::size_t(_size.x) : 1;
    bool found = false;
    ScanLine(
        vertical ? _size.y : _size.x, [&](int k) { return _lineCells[first + std::size_t(k) * step]; }, _run,
        [&](int) { found = true; });
    return found;
}

void MoveValuer::Prepare(const AutoplayerBoard& board, std::span<const AutoBlock> waiting,
                         const AutoRules& rules) {
    _board = &board;
    _waiting = waiting;
    _rules = rules;
    _size = board.Size();
    const std::size_t cells = std::size_t(_size.x) * std::size_t(_size.y);
    _work = board;
    for (auto& terms : _windowBefore)
        terms.resize(cells);
    _lineCellsBefore.resize(cells);
    _windowCellsBefore.resize(cells);
    for (int y = 0; y < _size.y; ++y)
        for (int x = 0; x < _size.x; ++x) {
            _lineCellsBefore[IndexOf({x, y})] = LineOf(board.At({x, y}));
            _windowCellsBefore[IndexOf({x, y})] = WindowCell::Of(board.At({x, y}));
        }
    _lineCells = _lineCellsBefore;
    _windowCells = _windowCellsBefore;
    _runMasksBefore.resize(cells);
    for (std::size_t i = 0; i < cells; ++i)
        _runMasksBefore[i] = RunMaskOf(_lineCellsBefore[i]);
    _runMasks = _runMasksBefore;

    _free = board.FreeTiles();
    _tiles = board.TileCount();
    _cubeTerms = 0;
    _windowTerms = 0;
    for (int y = 0; y < _size.y; ++y)
        for (int x = 0; x < _size.x; ++x) {
            _cubeTerms += CubeTerm(board.At({x, y}));
            for (bool vertical : {false, true}) {
                const std::int64_t term =
                    WindowInside(board, {x, y}, vertical) ? WindowTermAt({x, y}, vertical) : 0;
                _windowBefore[vertical][IndexOf({x, y})] = term;
                _windowTerms += term;
            }
        }
    for (bool vertical : {false, true}) {
        const std::size_t lines = std::size_t(vertical ? _size.x : _size.y);
        _lineRuns[vertical].resize(lines);
        for (std::size_t line = 0; line < lines; ++line)
            _lineRuns[vertical][line] = LineHasRunNow(vertical, int(line));
        _runsNow[vertical] = _lineRuns[vertical];
        _lineChanged[vertical].resize(lines);
        _windowSeen[vertical].resize(cells);
    }
    _cellSeen.resize(cells);
    _anchorSeen.resize(cells);
    _nextSeen.resize(cells);
    _nextNow.resize(cells);
    _collectSeen.resize(cells);
    _runSeen.resize(cells);
    RestartStampsNearTheEnd();

    if (_fits.size() < waiting.size()) _fits.resize(waiting.size());
    for (std::size_t w = 0; w < waiting.size(); ++w) {
        Fit& fit = _fits[w];
        const BlockShape shape = waiting[w].Shape();
        fit.takesBefore.resize(cells);
        for (std::size_t i = 0; i < cells; ++i)
            fit.takesBefore[i] = Fit::Takes(board.Cell(i), shape.color, rules.canChangeColorLevel2);
        fit.takes = fit.takesBefore;
        fit.accepts.assign(cells, 0);
        fit.count = 0;
        for (int y = 0; y < _size.y; ++y)
            for (int x = 0; x < _size.x; ++x) {
                const bool accepts = TakesBlock(fit, {x, y}, shape);
                fit.accepts[IndexOf({x, y})] = accepts;
                fit.count += accepts;
            }
    }

    _nextExact = waiting.empty() || DistinctCells(waiting.front());
    _nextPoints.assign(cells, -1);
    _ranked.clear();
    if (waiting.empty() || !_nextExact) return;
    const AutoBlock& next = waiting.front();
    _nextCubes.assign(1, Int2(0));
    _nextCubes.insert(_nextCubes.end(), next.offsets.begin(), next.offsets.end());
    _nextSteps.clear();
    for (const Int2& offset : _nextCubes)
        _nextSteps.push_back(std::ptrdiff_t(offset.y) * _size.x + offset.x);
    _cubes.resize(_nextCubes.size());
    _saved.resize(_nextCubes.size());
    _savedLines.resize(_nextCubes.size());
    _savedMasks.resize(_nextCubes.size());
    for (bool vertical : {false, true}) {
        _lineReach[vertical].assign(_nextCubes.size(), 0);
        for (std::size_t j = 0; j < _nextCubes.size(); ++j)
            for (int d = -2; d <= 2; ++d)
                if (std::find(_nextCubes.begin(), _nextCubes.end(), _nextCubes[j] + StepOf(vertical) * d) !=
                    _nextCubes.end())
                    _lineReach[vertical][j] |= std::uint8_t(1u << (d + 2));
    }
    _landedBlack.resize(_nextCubes.size());
    _nextOnFree = LineCell::Of(true, next.color, next.rainbow);
    _nextBlack = Extentions::IsBlack(next.color);
    _landedMasksBefore.resize(cells);
    for (std::size_t i = 0; i < cells; ++i)
        _landedMasksBefore[i] = _fits[0].takesBefore[i] ? RunMaskOf(LandedLine(board.Cell(i))) : 0;
    _landedMasks = _landedMasksBefore;
    _nextQuiet.assign(cells, 0);
    _loudCover.assign(cells, 0);
    for (int y = 0; y < _size.y; ++y)
        for (int x = 0; x < _size.x; ++x) {
            const std::size_t i = IndexOf({x, y});
            if (!_fits[0].accepts[i]) continue;
            _nextPoints[i] = DropPoints({x, y});
            _nextQuiet[i] = !_dropMayScore;
            if (_dropMayScore)
                for (const std::ptrdiff_t step : _nextSteps)
                    _loudCover[std::size_t(std::ptrdiff_t(i) + step)] = 1;
            if (_nextPoints[i] > 0) _ranked.push_back(i);
        }
    std::sort(_ranked.begin(), _ranked.end(),
              [&](std::size_t a, std::size_t b) { return _nextPoints[a] > _nextPoints[b]; });
}

MoveOutcome MoveValuer::Try(const AutoBlock& block, Int2 anchor) {
    RestartStampsNearTheEnd();
    if (!DistinctCells(block)) return TryPlacement(*_board, block, anchor, _waiting, _rules, _fresh);
    if (!_work.Place(block, anchor, _rules.canChangeColorLevel2, _placed)) return {};
    // A rainbow block ends the combo before its own explosions score.
    const int combo = block.rainbow ? 0 : _rules.comboCounter;
    MoveOutcome outcome;
    outcome.valid = true;
    const LineRuns before{_lineRuns[0], _lineRuns[1]};
    outcome.points = _work.Explode(_placed, _rules.blockConfig, combo, outcome.exploded, &before);
    outcome.wins = _rules.score + outcome.points >= _rules.targetScore;
    if (outcome.wins) {
        outcome.value = kWin + outcome.points;
        _work.Restore(*_board, _placed);
        return outcome;
    }

    CollectChanged();
    for (const Int2& p : _changed) {
        _lineCells[IndexOf(p)] = LineOf(_work.At(p));
        _runMasks[IndexOf(p)] = RunMaskOf(_lineCells[IndexOf(p)]);
        _windowCells[IndexOf(p)] = WindowCell::Of(_work.At(p));
    }
    std::int64_t value = kPoint * outcome.points;
    int free = _free;
    int tiles = _tiles;
    std::int64_t cubeTerms = _cubeTerms;
    for (const Int2& p : _changed) {
        const CellState& now = _work.At(p);
        const CellState& before = _board->At(p);
        free += int(FreeTile(now)) - int(FreeTile(before));
        tiles += int(now.tile) - int(before.tile);
        cubeTerms += CubeTerm(now) - CubeTerm(before);
    }
    if (tiles > 0 && free == 0) value += kFullBoard;
    if (!_waiting.empty()) {
        bool anyFits = false;
        int mobility = 0;
        for (std::size_t w = 0; w < _waiting.size(); ++w) {
            const int count = FitsAfter(w);
            anyFits = anyFits || count > 0;
            if (w == 0) mobility = count;
        }
        if (!anyFits) value += kNothingFits;
        value += kNextPoint * (_nextExact ? NextPointsAfter() : BestPoints(_work, _waiting.front(), _rules));
        if (mobility == 0) value += kNextStuck;
        value += kMobility * std::min(mobility, kMobilityCap);
    }
    value += kFreeTile * free;
    value += cubeTerms;

    const std::uint32_t stamp = NextStamp();
    for (const Int2& p : _changed)
        for (bool vertical : {false, true})
            for (int k = 0; k < 3; ++k) {
                const Int2 start = p - StepOf(vertical) * k;
                if (!WindowInside(_work, start, vertical)) continue;
                std::uint32_t& seen = _windowSeen[vertical][IndexOf(start)];
                if (seen == stamp) continue;
                seen = stamp;
                value += WindowTermAt(start, vertical) - _windowBefore[vertical][IndexOf(start)];
            }
    outcome.value = value + _windowTerms;
    for (const Int2& p : _changed) {
        _lineCells[IndexOf(p)] = _lineCellsBefore[IndexOf(p)];
        _runMasks[IndexOf(p)] = _runMasksBefore[IndexOf(p)];
        _windowCells[IndexOf(p)] = _windowCellsBefore[IndexOf(p)];
        if (!_waiting.empty()) _fits[0].takes[IndexOf(p)] = _fits[0].takesBefore[IndexOf(p)];
    }
    _work.Restore(*_board, _placed);
    return outcome;
}

void MoveValuer::CollectChanged() {
    _changed.clear();
    _cubeChanged.clear();
    const std::uint32_t stamp = NextStamp();
    auto consider = [&](Int2 p) {
        if (!_work.Inside(p)) return;
        const std::size_t i = IndexOf(p);
        std::uint32_t& seen = _cellSeen[i];
        if (seen == stamp) return;
        seen = stamp;
        const CellState& now = _work.Cell(i);
        const CellState& before = _board->Cell(i);
        if (SameCell(now, before)) return;
        _changed.push_back(p);
        _cubeChanged.push_back(CubeChanged(now, before));
    };
    for (const Int2& p : _placed)
        consider(p);
    // Explosions empty their cells and break the wood beside them.
    static constexpr Int2 kAround[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Int2& p : _work.ExplodedCells())
        for (const Int2 d : kAround)
            consider(p + d);
}

bool MoveValuer::Fit::Takes(const CellState& cell, Int3 color, bool canChangeColorLevel2) {
    return DropRule(cell, color, canChangeColorLevel2) == DropOutcome::Accepted;
}

bool MoveValuer::TakesBlock(const Fit& fit, Int2 anchor, const BlockShape& shape) const {
    for (std::size_t i = 0; i < shape.Cubes(); ++i) {
        const Int2 cell = shape.CellOf(anchor, i);
        if (!_work.Inside(cell) || !fit.takes[IndexOf(cell)]) return false;
    }
    return true;
}

int MoveValuer::FitsAfter(std::size_t w) {
    Fit& fit = _fits[w];
    const BlockShape shape = _waiting[w].Shape();
    const std::uint32_t stamp = NextStamp();
    if (w == 0) {
        _nextStamp = stamp;
        _newlyTaken.clear();
    }
    int count = fit.count;
    for (const Int2& p : _changed)
        fit.takes[IndexOf(p)] = Fit::Takes(_work.At(p), shape.color, _rules.canChangeColorLevel2);
    // Only anchors with a cube on a changed cell can change their answer.
    for (const Int2& p : _changed)
        for (std::size_t i = 0; i < shape.Cubes(); ++i) {
            const Int2 anchor = p - OffsetOf(shape, i);
            if (!_work.Inside(anchor)) continue;
            const std::size_t at = IndexOf(anchor);
            std::uint32_t& seen = _anchorSeen[at];
            if (seen == stamp) continue;
            seen = stamp;
            const bool accepts = TakesBlock(fit, anchor, shape);
            count += int(accepts) - int(fit.accepts[at]);
            if (w == 0) {
                _nextSeen[at] = stamp;
                _nextNow[at] = accepts;
                if (accepts && !fit.accepts[at]) _newlyTaken.push_back(at);
            }
        }
    // The next block's are read on to the end of the try.
    if (w != 0)
        for (const Int2& p : _changed)
            fit.takes[IndexOf(p)] = fit.takesBefore[IndexOf(p)];
    return count;
}

// For a line that held no run before the move: only a stretch of cubes holding or ending at a cube the
// move changed can hold one now; the others are stretches of the board before it.
bool MoveValuer::ChangedStretchesHaveRun(bool vertical, int line) {
    const int length = vertical ? _size.y : _size.x;
    bool found = false;
    _scanned.clear();
    for (std::size_t c = 0; c < _changed.size(); ++c) {
        const Int2 p = _changed[c];
        if ((vertical ? p.x : p.y) != line || !_cubeChanged[c]) continue;
        const int at = vertical ? p.y : p.x;
        for (int q = std::max(0, at - 1); q <= std::min(length - 1, at + 1) && !found; ++q)
            if (_lineCells[LineIndex(vertical, line, q)].cube &&
                std::none_of(_scanned.begin(), _scanned.end(), [&](Int2 s) { return q >= s.x && q < s.y; }))
                _scanned.push_back(ScanStretch(
                    length, q, [&](int k) { return _lineCells[LineIndex(vertical, line, k)].cube; },
                    [&](int k) { return _lineCells[LineIndex(vertical, line, k)]; }, _run,
                    [&](int) { found = true; }));
        if (found) break;
    }
    return found;
}

// The next block's drop at an anchor scores what it scored before the move unless the move changed a
// cell under it, or a cube in the stretch of cubes its own cubes join in a row or column (or next to that
// stretch), or a line through it that holds a run elsewhere. Those anchors are valued again; the rest keep
// their points, and the best of them is the first in the ranking not valued again. A quiet drop (no three
// cells to run before the move) scored nothing and can score now only through a window of three the move
// changed: it is valued again only where such a window can run, and only stretches that a drop that is not
// quiet lands on are walked.
int MoveValuer::NextPointsAfter() {
    const AutoBlock& next = _waiting.front();
    const BlockShape shape = next.Shape();
    const std::uint32_t stamp = NextStamp();
    _recompute.clear();
    for (const Int2& p : _changed)
        _landedMasks[IndexOf(p)] = _fits[0].takes[IndexOf(p)] ? RunMaskOf(LandedLine(_work.At(p))) : 0;
    auto addCovering = [&](Int2 cell) {
        for (std::size_t i = 0; i < shape.Cubes(); ++i) {
            const Int2 anchor = cell - OffsetOf(shape, i);
            if (!_work.Inside(anchor)) continue;
            std::uint32_t& seen = _anchorSeen[IndexOf(anchor)];
            if (seen == stamp) continue;
            seen = stamp;
            _recompute.push_back(IndexOf(anchor));
        }
    };
    // Whether each line the move changed holds a run now; put back to the board's at the end.
    _touchedLines.clear();
    for (std::size_t c = 0; c < _changed.size(); ++c) {
        if (!_cubeChanged[c]) continue;
        const Int2 p = _changed[c];
        for (bool vertical : {false, true}) {
            const int line = vertical ? p.x : p.y;
            std::uint32_t& changed = _lineChanged[vertical][std::size_t(line)];
            if (changed == stamp) continue;
            changed = stamp;
            _touchedLines.emplace_back(vertical, line);
        }
    }
    // The explosion took every run through a placed cube but a black one, so a line without a run before
    // can hold one now only through a black cube the block left.
    const bool blackPlaced = std::any_of(_placed.begin(), _placed.end(), [&](Int2 p) {
        return _work.At(p).cube && Extentions::IsBlack(_work.At(p).color);
    });
    for (const Int2& l : _touchedLines)
        _runsNow[l.x][std::size_t(l.y)] = _lineRuns[l.x][std::size_t(l.y)]
                                              ? LineHasRunNow(l.x != 0, l.y)
                                              : blackPlaced && ChangedStretchesHaveRun(l.x != 0, l.y);
    // A quiet drop has no cube in a line that held a run, so it finds three cells that can run only in a
    // window of three holding a cube the move changed, unless the move made a new run in a line: then
    // every drop the move reaches is valued again.
    const bool newRun = std::any_of(_touchedLines.begin(), _touchedLines.end(), [&](Int2 l) {
        return _runsNow[l.x][std::size_t(l.y)] && !_lineRuns[l.x][std::size_t(l.y)];
    });
    auto addReaching = [&](Int2 cell) {
        if (newRun || _loudCover[IndexOf(cell)]) addCovering(cell);
    };
    // Of the drops on a changed cell, a quiet one that was taken before is left to the window test.
    for (const std::size_t i : _newlyTaken)
        if (_anchorSeen[i] != stamp) {
            _anchorSeen[i] = stamp;
            _recompute.push_back(i);
        }
    for (std::size_t c = 0; c < _changed.size(); ++c) {
        const Int2 p = _changed[c];
        addReaching(p);
        if (!_cubeChanged[c]) continue;
        for (bool vertical : {false, true}) {
            const int line = vertical ? p.x : p.y;
            const int length = vertical ? _size.y : _size.x;
            auto cellOf = [&](int k) { return vertical ? Int2(line, k) : Int2(k, line); };
            if (_lineRuns[vertical][std::size_t(line)] || _runsNow[vertical][std::size_t(line)]) {
                for (int k = 0; k < length; ++k)
                    addReaching(cellOf(k));
                continue;
            }
            // An anchor sees the change through this line when every cell between its cube and the
            // change holds a cube once the block is down: through the stretch of cubes beside the change
            // and up to the first cell without one. An anchor reaching further covers that cell too.
            const int at = vertical ? p.y : p.x;
            for (int dir : {1, -1})
                for (int q = at + dir; q >= 0 && q < length; q += dir) {
                    addReaching(cellOf(q));
                    if (!_board->At(cellOf(q)).cube) break;
                }
        }
    }

    if (!newRun) MarkDropsRunningNearChanges(stamp);
    int best = 0;
    for (const std::size_t i : _recompute)
        if (NextAcceptsNow(i) && (newRun || !_nextQuiet[i] || _runSeen[i] == stamp))
            best = std::max(best, DropPoints({int(i % std::size_t(_size.x)), int(i / std::size_t(_size.x))}));
    for (const Int2& l : _touchedLines)
        _runsNow[l.x][std::size_t(l.y)] = _lineRuns[l.x][std::size_t(l.y)];
    for (const Int2& p : _changed)
        _landedMasks[IndexOf(p)] = _landedMasksBefore[IndexOf(p)];
    for (const std::size_t i : _ranked) {
        if (_anchorSeen[i] == stamp) continue;
        best = std::max(best, _nextPoints[i]);
        break;
    }
    return best;
}

LineCell MoveValuer::LandedLine(const CellState& cell) const {
    if (!cell.cube) return _nextOnFree;
    CellState landed = cell;
    LandOn(landed, _waiting.front());
    return LineOf(landed);
}

void MoveValuer::MarkDropsRunningNearChanges(std::uint32_t stamp) {
    const std::size_t cubes = _nextSteps.size();
    for (std::size_t c = 0; c < _changed.size(); ++c) {
        if (!_cubeChanged[c]) continue;
        const Int2 p = _changed[c];
        const std::size_t cell = IndexOf(p);
        for (bool vertical : {false, true}) {
            const int along = vertical ? p.y : p.x;
            const int length = vertical ? _size.y : _size.x;
            const std::ptrdiff_t step = vertical ? _size.x : 1;
            // The five cells from two before the change to two after it, as far as the line reaches.
            const int from = std::max(-2, -along), to = std::min(2, length - 1 - along);
            std::uint8_t now[5] = {}, landed[5] = {}, either[5] = {};
            for (int d = from; d <= to; ++d) {
                const std::size_t q = std::size_t(std::ptrdiff_t(cell) + d * step);
                now[d + 2] = _runMasks[q];
                landed[d + 2] = _landedMasks[q];
                either[d + 2] = now[d + 2] | landed[d + 2];
            }
            for (int first = from; first + 2 <= to && first <= 0; ++first) {
                const int w = first + 2;  // the window's cells are w..w+2 of the five
                // No colour every cell can take, with or without the drop: no run, whatever it covers.
                if ((either[w] & either[w + 1] & either[w + 2]) == 0) continue;
                unsigned open = 0;  // cells the drop rule lets the next block's cube land on
                for (int q = 0; q < 3; ++q)
                    open |= unsigned(landed[w + q] != 0) << q;
                // Each set of the window's cells a drop can cover (not none: that run would stand already).
                for (unsigned covered = open; covered != 0; covered = (covered - 1) & open) {
                    auto mask = [&](int q) { return (covered >> q & 1u) != 0 ? landed[w + q] : now[w + q]; };
                    if (!MasksRun(mask(0), mask(1), mask(2))) continue;
                    // The anchors covering exactly those cells of the window: cube j on its first covered
                    // cell.
                    const int q0 = std::countr_zero(covered);
                    const std::ptrdiff_t at = std::ptrdiff_t(cell) + (first + q0) * step;
                    for (std::size_t j = 0; j < cubes; ++j) {
                        if (((_lineReach[vertical][j] >> (2 - q0)) & 7u) != covered) continue;
                        const std::ptrdiff_t anchor = at - _nextSteps[j];
                        if (anchor < 0 || anchor >= std::ptrdiff_t(_runSeen.size())) continue;
                        const std::size_t i = std::size_t(anchor);
                        _runSeen[i] = stamp;
                        if (_anchorSeen[i] == stamp) continue;
                        _anchorSeen[i] = stamp;
                        _recompute.push_back(i);
                    }
                }
            }
        }
    }
}

int MoveValuer::DropPoints(Int2 anchor) {
    const AutoBlock& block = _waiting.front();
    const std::size_t cubes = _nextCubes.size();
    const std::ptrdiff_t at = std::ptrdiff_t(IndexOf(anchor));
    // The block goes down on the run masks first, and on the line cells and the working board only for a
    // scan.
    for (std::size_t c = 0; c < cubes; ++c) {
        const std::size_t i = std::size_t(at + _nextSteps[c]);
        _cubes[c] = i;
        _savedMasks[c] = _runMasks[i];
        _runMasks[i] = _landedMasks[i];
    }

    // Most drops make no run at all: find that out from the cells around the cubes before scanning.
    bool mayScore = false;
    for (std::size_t c = 0; c < cubes && !mayScore; ++c) {
        const Int2 p = anchor + _nextCubes[c];
        for (bool vertical : {false, true}) {
            const int line = vertical ? p.x : p.y;
            if (_runsNow[vertical][std::size_t(line)]) {
                mayScore = true;
                break;
            }
            const int along = vertical ? p.y : p.x;
            const int length = vertical ? _size.y : _size.x;
            const std::ptrdiff_t step = vertical ? _size.x : 1;
            const std::uint8_t* masks = _runMasks.data() + _cubes[c];
            for (int from = std::max(0, along - 2); from <= std::min(along, length - 3) && !mayScore;
                 ++from) {
                const std::uint8_t* first = masks - std::ptrdiff_t(along - from) * step;
                mayScore = MasksRun(first[0], first[step], first[2 * step]);
            }
            if (mayScore) break;
        }
    }
    for (std::size_t c = 0; c < cubes; ++c)
        _runMasks[_cubes[c]] = _savedMasks[c];
    _dropMayScore = mayScore;
    if (!mayScore) return 0;
    for (std::size_t c = 0; c < cubes; ++c) {
        _savedLines[c] = _lineCells[_cubes[c]];
        _lineCells[_cubes[c]] = LandedLine(_work.Cell(_cubes[c]));
    }
    for (std::size_t c = 0; c < cubes; ++c) {
        CellState& cell = _work.Cell(_cubes[c]);
        _saved[c] = cell;
        const bool wasCube = cell.cube;
        LandOn(cell, block);
        _landedBlack[c] = wasCube ? Extentions::IsBlack(cell.color) : _nextBlack;
    }

    if (++_collectStamp == 0) {
        std::fill(_collectSeen.begin(), _collectSeen.end(), 0u);
        _collectStamp = 1;
    }
    const int combo = block.rainbow ? 0 : _rules.comboCounter;
    int points = 0;
    _stretches.clear();
    for (std::size_t c = 0; c < cubes; ++c) {
        if (_landedBlack[c]) continue;
        const Int2 p = anchor + _nextCubes[c];
        for (bool vertical : {false, true}) {
            const int line = vertical ? p.x : p.y;
            const int along = vertical ? p.y : p.x;
            const int key = 2 * line + vertical;
            // A cube in a stretch already scanned joins the same runs.
            if (std::any_of(_stretches.begin(), _stretches.end(),
                            [&](const Int3& s) { return s.x == key && along >= s.y && along < s.z; }))
                continue;
            const int length = vertical ? _size.y : _size.x;
            const std::size_t step = vertical ? std::size_t(_size.x) : 1;
            const std::size_t first = vertical ? std::size_t(line) : std::size_t(line) * std::size_t(_size.x);
            const LineCell* cells = _lineCells.data() + first;
            auto lineCell = [&](int k) { return cells[std::size_t(k) * step]; };
            auto collect = [&](int k) {
                const std::size_t q = first + std::size_t(k) * step;
                if (_collectSeen[q] == _collectStamp) return;
                _collectSeen[q] = _collectStamp;
                const CellState& cell = _work.Cell(q);
                if (!cell.rainbow)
                    points += BlockExplodeSystem::CubeScore(_rules.blockConfig, cell.color, combo);
            };
            if (_runsNow[vertical][std::size_t(line)]) {
                ScanLine(length, lineCell, _run, collect);
                _stretches.emplace_back(key, 0, length);
            } else {
                const Int2 stretch = ScanStretch(
                    length, along, [&](int k) { return cells[std::size_t(k) * step].cube; }, lineCell, _run,
                    collect);
                _stretches.emplace_back(key, stretch.x, stretch.y);
            }
        }
    }
    RestoreUnderDrop();
    return points;
}

void MoveValuer::RestoreUnderDrop() {
    for (std::size_t c = 0; c < _nextCubes.size(); ++c) {
        _work.Cell(_cubes[c]) = _saved[c];
        _lineCells[_cubes[c]] = _savedLines[c];
    }
}

void MoveValuer::Reserve(Int2 size, std::size_t waiting) {
    const Int2 s = glm::max(size, Int2(0));
    // Every list is by cell, anchor or line, or holds fewer entries than those together.
    const std::size_t room = std::size_t(s.x) * std::size_t(s.y) + std::size_t(s.x) + std::size_t(s.y);
    _work.Reserve(s);
    _fresh.Reserve(s);
    const auto reserve = [room](auto&... lists) { (lists.reserve(room), ...); };
    reserve(_windowBefore[0], _windowBefore[1], _lineRuns[0], _lineRuns[1], _nextPoints, _nextCubes,
            _nextSteps, _ranked, _cellSeen, _anchorSeen, _windowSeen[0], _windowSeen[1], _lineChanged[0],
            _lineChanged[1], _nextSeen, _nextNow, _collectSeen, _runSeen, _nextQuiet, _loudCover, _newlyTaken,
            _runMasks, _runMasksBefore, _landedMasks, _landedMasksBefore, _savedMasks, _lineReach[0],
            _lineReach[1], _runsNow[0], _runsNow[1], _touchedLines, _placed, _changed, _cubeChanged,
            _recompute, _run, _cubes, _saved, _landedBlack, _scanned, _lineCells, _lineCellsBefore,
            _savedLines, _windowCells, _windowCellsBefore, _stretches);
    if (_fits.size() < waiting) _fits.resize(waiting);
    for (Fit& fit : _fits)
        for (auto* list : {&fit.accepts, &fit.takes, &fit.takesBefore})
            list->reserve(room);
}
