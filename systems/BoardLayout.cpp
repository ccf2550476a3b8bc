/*
 * Fits a grid into the configured area: picks a tile scale from the tighter axis, clamps it,
 * shrinks everything if it still overflows, then derives the cell positions.
 */
#include "systems/BoardLayout.hpp"

#include <algorithm>

#include "config/GameConfig.hpp"

BoardLayout LayOutBoard(const IGameConfig& config, Int2 gridSize) {
    const int columns = std::max(gridSize.x, 1);
    const int rows = std::max(gridSize.y, 1);
    const Float2 top = config.TopRightLimit();
    const Float2 bottom = config.BottomLeftLimit();
    const float areaWidth = std::max(top.x - bottom.x, 0.01f);
    const float areaDepth = std::max(top.y - bottom.y, 0.01f);
    float gap = std::max(config.TileSpacing(), 0.0f);

    const float w = (areaWidth - gap * float(columns - 1)) / float(columns);
    const float h = (areaDepth - gap * float(rows - 1)) / float(rows);
    float s = std::clamp(std::min(w, h), config.MinimumTileScale(), config.MaximumTileScale());
    const float width = gap * float(columns - 1) + s * float(columns);
    const float depth = gap * float(rows - 1) + s * float(rows);
    // A board 12 wide in an area of 10 gives 1.2; dividing tile and gap alike by it makes the
    // width exactly 10.
    const float overflow = std::max(width / areaWidth, depth / areaDepth);
    if (overflow > 1.0f) {
        s /= overflow;
        gap /= overflow;
    }

    BoardLayout layout;
    layout.tileScale = s;
    layout.step = s + gap;
    layout.size =
        Float2(gap * float(columns - 1) + s * float(columns), gap * float(rows - 1) + s * float(rows));
    // Across, the board is centred on world x 0; in depth, between the two limits.
    layout.firstCell = Float2(s / 2 - layout.size.x / 2, bottom.y + (areaDepth - layout.size.y) / 2 + s / 2);
    return layout;
}
