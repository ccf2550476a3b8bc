/*
 * Keeps a row-major copy of the game's cells and plays trial moves on it. Read fills it from the
 * tile and cube entities; Place lands a block, Explode clears the runs that block made, and
 * Restore undoes both from the untouched original. The list of exploded cells links the last two:
 * Explode rebuilds it, and Restore needs it to know what to put back. Both Place and Explode
 * therefore come before the Restore of the same try.
 */
#include "automation/AutoplayerBoard.hpp"

#include <algorithm>
#include <glm/common.hpp>

#include "config/LevelConfig.hpp"
#include "ecs/Contexts.hpp"
#include "systems/BlockExplodeSystem.hpp"
#include "systems/Extentions.hpp"

// Negative sizes are clamped to 0 first, since they would turn into huge counts in the unsigned
// product.
AutoplayerBoard::AutoplayerBoard(Int2 size) : _size(glm::max(size, Int2(0))) {
    _cells.resize(std::size_t(_size.x) * std::size_t(_size.y));
}

void AutoplayerBoard::Reserve(Int2 size) {
    const Int2 s = glm::max(size, Int2(0));
    const std::size_t cells = std::size_t(s.x) * std::size_t(s.y);
    _cells.reserve(cells);
    // A scan covers one line, so the longer side is enough: a 6 by 8 board needs 48 cells but only
    // 8 entries here.
    _run.reserve(std::size_t(std::max(s.x, s.y)));
    _explodeCells.reserve(cells);
}

void AutoplayerBoard::Read(Contexts& contexts) {
    const ILevelConfig* level =
        contexts.config.hasLevelConfig() ? contexts.config.levelConfig().value : nullptr;
    // Without a level config the board becomes 0 by 0, and the loop below skips every entity.
    _size = glm::max(level ? level->GridSize() : Int2(0), Int2(0));
    _cells.assign(std::size_t(_size.x) * std::size_t(_size.y), CellState{});
    auto& group = contexts.game.GetGroup(
        GameMatcher::AllOf({GameComponentsLookup::Tile}).NoneOf({GameComponentsLookup::Destroyed}));
    for (ecs::Entity* entity : group.entities()) {
        auto* e = static_cast<GameEntity*>(entity);
        const Int2 p = e->tile().Position;
        if (!Inside(p)) continue;
        CellState& cell = At(p);
        // A tile and the cube on it are separate entities sharing a position. Each branch writes
        // only its own fields, so the order in which the group yields them doesn't matter.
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
    // Cleared so that a later Restore, after a Place that was refused, has nothing left over to
    // put back.
    _explodeCells.clear();
}

bool AutoplayerBoard::Place(const AutoBlock& block, Int2 anchor, bool canChange, std::vector<Int2>& placed) {
    placed.clear();
    const BlockShape shape = block.Shape();
    // The whole block is tested before any cell changes, so a refusal leaves the board as it was
    // and `placed` empty.
    if (!CanPlaceBlock(*this, anchor, shape, canChange)) return false;
    for (std::size_t i = 0; i < shape.Cubes(); ++i)
        placed.push_back(shape.CellOf(anchor, i));
    for (const Int2& p : placed)
        LandOn(At(p), block);
    return true;
}

// Works in three passes: collect, score, empty. All lines are scanned while every cube still
// stands, so a row and a column of three crossing at the placed cube both count, giving 5 exploded
// cells, not 6.
int AutoplayerBoard::Explode(std::span<const Int2> placed, const IBlockConfig* config, int combo,
                             int& exploded, const LineRuns* before) {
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
            auto cellAt = [&](int i) {
                const CellState& c = At(cellOf(i));
                return LineCell::Of(c.cube, c.color, c.rainbow);
            };
            auto collectAt = [&](int i) { collect(cellOf(i)); };
            // A line that held no run before can gain one only through the placed cube, so its
            // stretch suffices. Otherwise the full line is scanned, because runs away from the
            // cube explode too.
            if (before && !before->Has(vertical, vertical ? start.x : start.y))
                ScanStretch(
                    length, vertical ? start.y : start.x, [&](int i) { return At(cellOf(i)).cube; }, cellAt,
                    _run, collectAt);
            else
                ScanLine(length, cellAt, _run, collectAt);
        }
    }
    int points = 0;
    // Scores are taken before the next loop wipes the colours. Rainbow cubes add no points but
    // still count in `exploded`.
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
            // Past the edge this yields a blank cell without a tile, so the check below skips it.
            CellState& next = At(p + d);
            if (!next.tile || !next.wooden) continue;
            next.wooden = false;
            // Broken wood frees the tile only if no cube stands there.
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

// Overwrites the cell without asking the drop rule or merging colours, so the caller must choose a
// suitable target.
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

// Tests every cell as an anchor. If only the edges limit it, a block of two cubes side by side has
// 3 * 4 = 12 anchors on a 4 by 4 board.
int AutoplayerBoard::Mobility(const AutoBlock& block, bool canChange) const {
    const BlockShape shape = block.Shape();
    int count = 0;
    for (int y = 0; y < _size.y; ++y)
        for (int x = 0; x < _size.x; ++x)
            count += CanPlaceBlock(*this, Int2(x, y), shape, canChange);
    return count;
}

// Cells without a tile don't count as free. ValueBoard reads 0 here, with TileCount above 0, as a
// full board.
int AutoplayerBoard::FreeTiles() const {
    return int(
        std::count_if(_cells.begin(), _cells.end(), [](const CellState& c) { return c.tile && c.empty; }));
}

int AutoplayerBoard::TileCount() const {
    return int(std::count_if(_cells.begin(), _cells.end(), [](const CellState& c) { return c.tile; }));
}
