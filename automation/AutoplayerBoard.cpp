#include "automation/AutoplayerBoard.hpp"

#include <algorithm>
#include <glm/common.hpp>

#include "config/LevelConfig.hpp"
#include "ecs/Contexts.hpp"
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

bool FreeForDrop(const CellState& cell) {
    return cell.tile && cell.empty && !cell.cube && !cell.locked && !cell.wooden && !cell.target;
}

// Cubes that can end in one run: rainbow joins anything, black and empty cells join nothing.
bool SameRun(const CellState& a, const CellState& b) {
    if (a.rainbow || b.rainbow) return true;
    const BlockColor ca = Extentions::ConvertVector3IntToBlockColor(a.color);
    const BlockColor cb = Extentions::ConvertVector3IntToBlockColor(b.color);
    return ca == cb && ca != BlockColor::Black;
}

}  // namespace

AutoplayerBoard::AutoplayerBoard(Int2 size) : _size(glm::max(size, Int2(0))) {
    _cells.resize(std::size_t(_size.x) * std::size_t(_size.y));
}

AutoplayerBoard AutoplayerBoard::Of(Contexts& contexts) {
    AutoplayerBoard board;
    board.Read(contexts);
    return board;
}

void AutoplayerBoard::Read(Contexts& contexts) {
    const ILevelConfig* level =
        contexts.config.hasLevelConfig() ? contexts.config.levelConfig().value : nullptr;
    _size = glm::max(level ? level->GridSize() : Int2(0), Int2(0));
    _cells.assign(std::size_t(_size.x) * std::size_t(_size.y), CellState{});
    auto& group = contexts.game.GetGroup(
        GameMatcher::AllOf({GameComponentsLookup::Tile}).NoneOf({GameComponentsLookup::Destroyed}));
    for (ecs::Entity* entity : group.entities()) {
        auto* e = static_cast<GameEntity*>(entity);
        const Int2 p = e->tile().Position;
        if (!Inside(p)) continue;
        CellState& cell = At(p);
        if (e->hasBlockColor()) {
            cell.cube = true;
            cell.color = e->blockColor().Value;
            cell.rainbow = e->isRainbow();
        } else {
            const CellState tile = CellStateOf(e, nullptr);
            cell.tile = true;
            cell.empty = tile.empty;
            cell.locked = tile.locked;
            cell.wooden = tile.wooden;
            cell.target = tile.target;
        }
    }
}

void AutoplayerBoard::Restore(const AutoplayerBoard& original, const std::vector<Int2>& placed) {
    static constexpr Int2 kAround[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    auto put = [&](Int2 p) {
        for (const Int2 d : kAround)
            if (Inside(p + d)) At(p + d) = original.At(p + d);
    };
    for (const Int2& p : placed)
        put(p);
    // Explode emptied these and broke the wood next to them.
    for (const Int2& p : _explodeCells)
        put(p);
    _explodeCells.clear();
}

const CellState& AutoplayerBoard::At(Int2 p) const {
    return Inside(p) ? _cells[std::size_t(p.y) * std::size_t(_size.x) + std::size_t(p.x)] : _outside;
}

CellState& AutoplayerBoard::At(Int2 p) {
    if (!Inside(p)) {
        _outside = CellState{};
        return _outside;
    }
    return _cells[std::size_t(p.y) * std::size_t(_size.x) + std::size_t(p.x)];
}

bool AutoplayerBoard::Place(const AutoBlock& block, Int2 anchor, bool canChange, std::vector<Int2>& placed) {
    placed.clear();
    const BlockShape shape = block.Shape();
    if (!CanPlaceBlock(*this, anchor, shape, canChange)) return false;
    for (std::size_t i = 0; i < shape.Cubes(); ++i)
        placed.push_back(shape.CellOf(anchor, i));
    for (const Int2& p : placed) {
        CellState& cell = At(p);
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
    return true;
}

int AutoplayerBoard::Explode(const std::vector<Int2>& placed, const IBlockConfig* config, int combo,
                             int& exploded) {
    _explodeCells.clear();
    auto collect = [this](Int2 p) {
        if (std::find(_explodeCells.begin(), _explodeCells.end(), p) == _explodeCells.end())
            _explodeCells.push_back(p);
    };
    for (const Int2& start : placed) {
        const CellState& placedCell = At(start);
        if (!placedCell.cube || Extentions::IsBlack(placedCell.color)) continue;
        for (bool vertical : {false, true}) {
            const int length = vertical ? _size.y : _size.x;
            auto cellOf = [&](int i) { return vertical ? Int2(start.x, i) : Int2(i, start.y); };
            ScanLine(
                length,
                [&](int i) {
                    const CellState& c = At(cellOf(i));
                    return LineCell::Of(c.cube, c.color, c.rainbow);
                },
                _run, [&](int i) { collect(cellOf(i)); });
        }
    }
    int points = 0;
    for (const Int2& p : _explodeCells) {
        CellState& cell = At(p);
        if (!cell.rainbow) points += BlockExplodeSystem::CubeScore(config, cell.color, combo);
    }
    for (const Int2& p : _explodeCells) {
        CellState& cell = At(p);
        cell.cube = false;
        cell.rainbow = false;
        cell.color = Int3(0);
        cell.empty = cell.tile;
        static constexpr Int2 kNeighbours[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const Int2 d : kNeighbours) {
            CellState& next = At(p + d);
            if (!next.tile || !next.wooden) continue;
            next.wooden = false;
            next.empty = !next.cube;
        }
    }
    exploded = int(_explodeCells.size());
    return points;
}

void AutoplayerBoard::Hammer(Int2 p) {
    CellState& cell = At(p);
    cell.wooden = false;
    cell.cube = false;
    cell.rainbow = false;
    cell.color = Int3(0);
    cell.empty = cell.tile;
}

void AutoplayerBoard::Paint(Int2 p) {
    CellState& cell = At(p);
    cell.empty = false;
    cell.cube = true;
    cell.rainbow = true;
    cell.color = Int3(0);
}

bool AutoplayerBoard::Fits(const AutoBlock& block, bool canChange) const {
    return CanPlaceBlockAnywhere(*this, _size, block.Shape(), canChange);
}

int AutoplayerBoard::Mobility(const AutoBlock& block, bool canChange) const {
    const BlockShape shape = block.Shape();
    int count = 0;
    for (int y = 0; y < _size.y; ++y)
        for (int x = 0; x < _size.x; ++x)
            count += CanPlaceBlock(*this, Int2(x, y), shape, canChange);
    return count;
}

int AutoplayerBoard::FreeTiles() const {
    return int(
        std::count_if(_cells.begin(), _cells.end(), [](const CellState& c) { return c.tile && c.empty; }));
}

int AutoplayerBoard::TileCount() const {
    return int(std::count_if(_cells.begin(), _cells.end(), [](const CellState& c) { return c.tile; }));
}

int BestPoints(const AutoplayerBoard& board, const AutoBlock& block, const AutoRules& rules) {
    static thread_local AutoplayerBoard scratch;
    static thread_local std::vector<Int2> placed;
    const int combo = block.rainbow ? 0 : rules.comboCounter;
    int best = 0;
    const Int2 size = board.Size();
    // One copy of the board; each try puts back the few cells it changed.
    scratch = board;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Only cells the block can land on are worth trying.
            if (!CanPlaceBlock(board, {x, y}, block.Shape(), rules.canChangeColorLevel2)) continue;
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
            const CellState& cell = after.At({x, y});
            if (!cell.cube) continue;
            if (Extentions::IsBlack(cell.color)) value += kBlackCube;
            if (!cell.rainbow && Extentions::TwoOfTheSameColor(cell.color, false)) value += kLevelTwoCube;
        }
    // Near runs: three cells in a row or column, two cubes that can run together, the third free.
    for (bool vertical : {false, true}) {
        const int lines = vertical ? size.x : size.y;
        const int length = vertical ? size.y : size.x;
        for (int line = 0; line < lines; ++line)
            for (int i = 0; i + 2 < length; ++i) {
                const CellState* w[3];
                for (int k = 0; k < 3; ++k)
                    w[k] = &after.At(vertical ? Int2(line, i + k) : Int2(i + k, line));
                int cubes = 0, free3 = 0;
                const CellState* first = nullptr;
                bool together = true;
                for (const CellState* c : w) {
                    if (c->cube && !Extentions::IsBlack(c->color)) {
                        ++cubes;
                        if (first && !SameRun(*first, *c)) together = false;
                        if (!first || first->rainbow) first = c;
                    } else if (FreeForDrop(*c)) {
                        ++free3;
                    }
                }
                if (together && cubes == 2 && free3 == 1) value += kNearRun;
                if (cubes == 1 && free3 == 2) value += kOpenWindow;
            }
    }
    outcome.value = value;
    return outcome;
}
