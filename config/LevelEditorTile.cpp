/*
 * Builds an editor tile's preview by choosing a tile material, letting a cube's material override
 * it, then adding the value text and the lock flag. The materials are copied out of the two
 * configs, so the preview stays valid without them.
 */
#include "config/LevelEditorTile.hpp"

#include "config/BlockConfig.hpp"
#include "config/TileConfig.hpp"

namespace {

// Points at a string owned by blocks; null tells the caller to keep the tile's own material.
const std::string* CubeMaterial(BlockColor color, const IBlockConfig& blocks) {
    switch (color) {
        case BlockColor::Pink:
            return &blocks.PinkMaterial();
        case BlockColor::Yellow:
            return &blocks.YellowMaterial();
        case BlockColor::Blue:
            return &blocks.BlueMaterial();
        case BlockColor::Red:
            return &blocks.RedMaterial();
        case BlockColor::Purple:
            return &blocks.PurpleMaterial();
        case BlockColor::Green:
            return &blocks.GreenMaterial();
        case BlockColor::Black:
            return &blocks.BlackMaterial();
        default:
            return nullptr;  // None, or a mix of flags: no cube look
    }
}

}  // namespace

LevelEditorTilePreview PreviewLevelEditorTile(const LevelEditorTile& tile, const ITileConfig& tileConfig,
                                              const IBlockConfig& blockConfig) {
    LevelEditorTilePreview preview;
    // The order is the priority: a tile that is both rainbow and target shows the rainbow
    // material, yet still gets its lock below.
    if (tile.IsRainbow)
        preview.Material = blockConfig.RainbowMaterial();
    else if (tile.IsTarget)
        preview.Material = tileConfig.LockedMaterial();
    else if (tile.IsWooden)
        preview.Material = tileConfig.WoodMaterial();
    else
        preview.Material = tileConfig.UnlockedMaterial();
    if (tile.HasBlock)
        if (const std::string* cube = CubeMaterial(tile.BlockColor, blockConfig)) preview.Material = *cube;
    // Without the parentheses the number would join only the "S: " branch, and a money target of
    // 30 would read "M: ".
    preview.ValueText =
        (tile.TargetType == TargetType::Money ? "M: " : "S: ") + std::to_string(tile.TargetValue);
    preview.ShowLock = tile.IsTarget;
    return preview;
}
