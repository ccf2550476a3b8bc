// How BlockGenerateSystem picks shapes and colours: board emptiness, the difficulty thresholds, the level's
// selections, the colours on the board and the block waiting in the main slot.
#include <stdexcept>

#include "config/LevelConfig.hpp"

#include "ecs/Contexts.hpp"
#include "engine/Random.hpp"
#include "systems/BlockGenerateSystem.hpp"
#include "systems/Extentions.hpp"

using engine::Random;

namespace {

// A position in this table is the index that GetSelectedBlockColorIndices reports and
// GetColorByFlagIndex turns back into a colour, so stored indices hold only for this order.
constexpr BlockColor kColorValues[] = {BlockColor::None,  BlockColor::Pink, BlockColor::Yellow,
                                       BlockColor::Blue,  BlockColor::Red,  BlockColor::Purple,
                                       BlockColor::Green, BlockColor::Black};
// Same scheme for shapes: index 1 means Single, 2 Double and 3 Triple.
constexpr BlockType kTypeValues[] = {BlockType::None, BlockType::Single, BlockType::Double,
                                     BlockType::Triple};

}  // namespace

// The argument is a set of flags, and an entry is listed when it shares a bit with it. The result
// is the caller's own buffer, so the next call with that buffer replaces it.
std::vector<int>& BlockGenerateSystem::GetSelectedBlockColorIndices(BlockColor colors,
                                                                    std::vector<int>& out) {
    out.clear();
    for (int i = 0; i < int(std::size(kColorValues)); ++i)
        if ((int(kColorValues[i]) & int(colors)) != 0) out.push_back(i);
    return out;
}

std::vector<int>& BlockGenerateSystem::GetSelectedBlockTypeIndices(BlockType types, std::vector<int>& out) {
    out.clear();
    for (int i = 0; i < int(std::size(kTypeValues)); ++i)
        if ((int(kTypeValues[i]) & int(types)) != 0) out.push_back(i);
    return out;
}

BlockColor BlockGenerateSystem::GetColorByFlagIndex(int index) {
    if (index < 0 || index >= int(std::size(kColorValues))) throw std::out_of_range("Invalid index value.");
    return kColorValues[index];
}

// Rebuilds the list from scratch for one colour kind. The group builders later consume it by
// removing the tiles they try.
void BlockGenerateSystem::SetEmptyTiles(bool isMainColor) {
    _emptyTiles.clear();
    for (auto* tile : _tileEntities)
        if (Extentions::IsPlaceableTile(tile, isMainColor) && tile->isEmpty()) _emptyTiles.push_back(tile);
}

// Returns -1 when the board gives no verdict, and callers then go by their own thresholds. With 20
// tiles, 8 of them listed in both passes, the share is 0.4 and the result is 1 or 0; with 12 it is
// 0.6 and mostly 2.
int BlockGenerateSystem::EmptyTileDifficulty() {
    const int n = int(_tileEntities.size());
    if (n <= 9) return -1;
    // Both passes overwrite _emptyTiles, so a list prepared before this call is lost.
    SetEmptyTiles(true);
    const float withMain = float(_emptyTiles.size()) / float(n);
    SetEmptyTiles(false);
    const float withoutMain = float(_emptyTiles.size()) / float(n);
    const float f = (withMain + withoutMain) / 2.0f;
    if (f <= 0.35f) return -1;
    const int r = Random::Range(0, 100);
    if (f >= 0.5f) return r < 86 ? 2 : Random::Range(0, 2);
    return r <= 70 ? 1 : 0;
}

int BlockGenerateSystem::GetDifficultyLevel(float v) {
    if (EmptyTileDifficulty() >= 0) return EmptyTileDifficulty();
    // Reached only without a verdict from the board. A negative value gives 2, 0.55 still gives 0,
    // 0.7 gives 1 and 0.85 gives 2.
    if (v < 0) return 2;
    if (v <= 0.55f) return 0;
    if (v < 0.85f) return 1;
    return 2;
}

Int3 BlockGenerateSystem::GetColor(float d) {
    const ILevelConfig& config = *_contexts.config.levelConfig().value;
    if (config.UseSelectedColors() &&
        !GetSelectedBlockColorIndices(config.SelectedColors(), _indices).empty())
        return GetSelectedColor();
    const int e = EmptyTileDifficulty();
    if (e >= 0) {
        const int r = Random::Range(0, 100);
        // Board levels 1 and 2 split evenly between main and sub colours; level 0 falls through to
        // the thresholds on d.
        if (e == 1 || e == 2) return r < 50 ? GetRandomMainColor() : GetRandomSubColor();
    }
    // For example, 0.2 follows the colours on the board, 0.5 takes a main colour and 0.95 a sub
    // colour.
    if (d < 0.35f) return GetRandomColorMostlyUsed();
    if (d < 0.9f) return GetRandomMainColor();
    return GetRandomSubColor();
}

Int3 BlockGenerateSystem::GetSelectedColor() {
    const ILevelConfig& config = *_contexts.config.levelConfig().value;
    const auto& list = GetSelectedBlockColorIndices(config.SelectedColors(), _indices);
    auto* main = _contexts.game.mainBlockEntity();
    // Without a coloured main block this is (0,0,0), the value the draws are compared with.
    const Int3 current = main && main->hasBlockColor() ? main->blockColor().Value : Int3(0, 0, 0);
    if (list.empty()) return {1, 0, 0};
    // With a single choice a redraw could not change the colour.
    if (list.size() == 1) return Extentions::ConvertBlockColorEnumToBlockColor(GetColorByFlagIndex(list[0]));
    auto draw = [&list] {
        const int j = Random::Range(0, int(list.size()));
        return Extentions::ConvertBlockColorEnumToBlockColor(GetColorByFlagIndex(list[std::size_t(j)]));
    };
    Int3 c = draw();
    // At most 11 redraws follow the first draw, so the loop ends even if the main block's colour
    // keeps coming up; it is then accepted.
    for (int redraws = 0; c == current && redraws < 11; ++redraws)
        c = draw();
    return c;
}

Int3 BlockGenerateSystem::GetRandomColor(const std::array<Int3, 3>& colors) {
    const int r = Random::Range(0, 100);
    auto* main = SnapshotMainBlock();
    if (!main) return colors[std::size_t(Random::Range(0, 3))];
    const Int3 mainColor = main->blockColor().Value;
    // Draws of 0 to 5 skip this branch and try to repeat the main block's colour.
    if (r > 5) {
        // Mostly a different colour from the one waiting in the main slot.
        std::array<Int3, 3> others{};
        int count = 0;
        for (const Int3 c : colors)
            if (!Extentions::IsSameColor(mainColor, c)) others[std::size_t(count++)] = c;
        // If the main block matches one of the three colours, two remain to draw from; if it
        // matches none, all three do.
        return others[std::size_t(Random::Range(0, count))];
    }
    for (const Int3 c : colors)
        if (Extentions::IsSameColor(mainColor, c)) return c;
    // The main block's colour is not among the candidates, so there is nothing to repeat.
    return colors[std::size_t(Random::Range(0, 3))];
}

Int3 BlockGenerateSystem::GetRandomMainColor() {
    return GetRandomColor(_mainColors);
}

Int3 BlockGenerateSystem::GetRandomSubColor() {
    return GetRandomColor(_subColors);
}

Int3 BlockGenerateSystem::GetRandomColorMostlyUsed() {
    const std::size_t m = _blockInTileEntities.size();
    if (m == 0) return GetRandomMainColor();
    // A lone cube decides the colour without a draw.
    if (m == 1) return Extentions::GetBlockColor(&_blockInTileEntities.front()->blockColor());

    // Normalised compositions are one of six colours, so the tally fits a fixed array.
    struct Entry {
        Int3 color;
        int count;
    };
    std::array<Entry, 6> tally{};
    int size = 0;
    for (auto* cube : _blockInTileEntities) {
        const Int3 c = Extentions::GetBlockColor(&cube->blockColor());
        int i = 0;
        while (i < size && tally[std::size_t(i)].color != c)
            ++i;
        // A new colour starts at zero because the line below counts this cube too.
        if (i == size) tally[std::size_t(size++)] = {c, 0};
        ++tally[std::size_t(i)].count;
    }
    // Stable insertion sort by count, ascending: equal counts keep the order they were first met in.
    for (int i = 1; i < size; ++i)
        for (int j = i; j > 0 && tally[std::size_t(j - 1)].count > tally[std::size_t(j)].count; --j)
            std::swap(tally[std::size_t(j - 1)], tally[std::size_t(j)]);

    if (size == 1 && tally[0].count >= 2) return GetRandomMainColor();
    const int r = Random::Range(0, 100);
    if (r <= 35) return GetRandomMainColor();
    // The sort is ascending, so the most used colour is last. With pink 2, blue 3 and red 3, met
    // in that order, red is on top and blue is next.
    const Int3 top = tally[std::size_t(size - 1)].color;
    auto* main = SnapshotMainBlock();
    if (!main || !Extentions::IsSameColor(main->blockColor().Value, top)) return top;
    // The main block already shows the top colour, so the runner-up is used.
    return size > 1 ? tally[std::size_t(size - 2)].color : GetRandomMainColor();
}

// Needs _emptyTiles filled beforehand. A failed triple has used the list down to two tiles at
// most, and the fallback pair works with those.
bool BlockGenerateSystem::CreateCubeGroup(int level, Offsets& out) {
    if (level == 1) return CreateDoubleGroup(out);
    return CreateTripleGroup(out) || CreateDoubleGroup(out);
}

bool BlockGenerateSystem::CreateDoubleGroup(Offsets& out) {
    out.clear();
    auto* main = SnapshotMainBlock();
    bool vertical = Random::Range(0, 2) == 1;
    const int r = Random::Range(0, 100);
    // Mostly across the Double waiting in the main slot.
    if (main && r >= 6 && main->hasBlockGroup() && main->blockGroup().Positions.size() == 1)
        vertical = main->blockGroup().Positions[0].y == 0;
    if (_emptyTiles.size() < 2) return false;

    // Searches only the tiles still listed, not the whole board.
    auto find = [this](Int2 cell) {
        for (auto* t : _emptyTiles)
            if (t->tile().Position == cell) return true;
        return false;
    };
    for (;;) {
        const auto pick = std::size_t(Random::Range(0, int(_emptyTiles.size())));
        const Int2 p = _emptyTiles[pick]->tile().Position;
        // Removing the pick makes the loop end. It costs no pair: a tile dropped earlier had no
        // listed neighbour along this axis, so it could not partner a later one.
        _emptyTiles.erase(_emptyTiles.begin() + std::ptrdiff_t(pick));
        const Int2 first = vertical ? Int2(0, 1) : Int2(1, 0);
        const Int2 second = vertical ? Int2(0, -1) : Int2(-1, 0);
        if (find(p + first)) {
            out.push_back(first);
            return true;
        }
        if (find(p + second)) {
            out.push_back(second);
            return true;
        }
        // Checked before the next round, which needs at least one tile to draw from.
        if (_emptyTiles.empty()) return false;
    }
}

bool BlockGenerateSystem::CreateTripleGroup(Offsets& out) {
    out.clear();
    auto* main = SnapshotMainBlock();
    const std::vector<Int2>* avoid = nullptr;
    // The main cube is implied at the origin, so two offsets describe a triple.
    if (main && main->hasBlockGroup() && main->blockGroup().Positions.size() == 2)
        avoid = &main->blockGroup().Positions;
    const bool isMainColor = main && Extentions::IsMainColor(main);

    while (_emptyTiles.size() >= 3) {
        const auto pick = std::size_t(Random::Range(0, int(_emptyTiles.size())));
        const Int2 anchor = _emptyTiles[pick]->tile().Position;
        _emptyTiles.erase(_emptyTiles.begin() + std::ptrdiff_t(pick));

        std::array<std::size_t, 4> fitting{};
        int count = 0;
        for (std::size_t shape = 0; shape < _predefinedTripleBlocks.size(); ++shape) {
            const auto& offsets = _predefinedTripleBlocks[shape];
            // Skips the shape already waiting in the main slot; the offsets must match in the same
            // order.
            if (avoid && (*avoid)[0] == offsets[0] && (*avoid)[1] == offsets[1]) continue;
            bool fits = true;
            for (const Int2 o : offsets) {
                // Neighbours are looked up on the board instead of in _emptyTiles, so tiles
                // removed as earlier anchors still count.
                auto* tile = _contexts.GetEntityWithTilePosition(anchor + o);
                fits = fits && tile && Extentions::IsPlaceableTile(tile, isMainColor);
            }
            if (fits) fitting[std::size_t(count++)] = shape;
        }
        // This anchor takes no shape and is already off the list, so another one is tried.
        if (count == 0) continue;
        const std::size_t chosen = count == 1 ? fitting[0] : fitting[std::size_t(Random::Range(0, count))];
        out.assign(_predefinedTripleBlocks[chosen].begin(), _predefinedTripleBlocks[chosen].end());
        return true;
    }
    return false;
}
