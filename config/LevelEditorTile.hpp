#pragma once
// How a level tool previews one tile while it is being edited.

#include <string>

#include "core/Types.hpp"

class IBlockConfig;
class ITileConfig;

// The editable fields of one tile in a level tool.
struct LevelEditorTile {
    bool IsWooden = false;
    bool IsTarget = false;
    bool IsRainbow = false;
    bool HasBlock = false;
    ::BlockColor BlockColor = ::BlockColor::None;
    ::TargetType TargetType = ::TargetType::Score;
    int TargetValue = 0;
    Int2 Position{0, 0};
};

// What the tool shows for a tile: the renderer's material, the value text, and whether the lock icon
// and the value text are visible.
struct LevelEditorTilePreview {
    std::string Material;
    std::string ValueText;
    bool ShowLock = false;
};

// Recomputed on every edit of the tile.
LevelEditorTilePreview PreviewLevelEditorTile(const LevelEditorTile& tile, const ITileConfig& tileConfig,
                                              const IBlockConfig& blockConfig);
