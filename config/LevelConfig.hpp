#pragma once
// One authored level: its board cells, scripted opening blocks and generation settings.

#include <vector>

#include "core/Types.hpp"
#include "engine/AnimationCurve.hpp"

// One board cell of a level; cells without a record have no tile.
struct Tile {
    bool IsWooden = false;
    bool IsTarget = false;
    bool IsRainbow = false;
    bool HasBlock = false;
    Int3 BlockColor{0, 0, 0};  // composition of the pre-placed cube, used only with HasBlock
    ::TargetType TargetType = ::TargetType::Score;
    int TargetValue = 0;
    Int2 Position{0, 0};
};

// Decorative obstacle carried by a level.
struct Obstacles {
    Float3 Position{0, 0, 0};
    ObstacleType Type = ObstacleType::Obstacle1;
};

// One scripted block, handed out before random generation starts.
struct BlockSettings {
    ::BlockColor BlockColor = ::BlockColor::None;  // ignored when IsRainbow
    ::BlockType BlockType = ::BlockType::None;
    bool IsRainbow = false;
    ::DoubleBlockType DoubleBlockType = ::DoubleBlockType::Horizontal;
    ::TripleBlockType TripleBlockType = ::TripleBlockType::UpperRight;

    // Authoring aids: which of the two shape fields an editor shows.
    bool _showDoubleTypes() const { return BlockType == ::BlockType::Double; }
    bool _showTripleTypes() const { return BlockType == ::BlockType::Triple; }
};

// Read-only view of a level.
class ILevelConfig {
  public:
    virtual ~ILevelConfig() = default;
    virtual int TargetScore() const = 0;
    virtual Int2 GridSize() const = 0;  // x = columns, y = rows
    virtual const std::vector<Obstacles>& ObstacleList() const = 0;
    virtual const std::vector<Tile>& Tiles() const = 0;
    virtual const engine::AnimationCurve& LevelDifficultyCurve() const = 0;
    virtual const std::vector<BlockSettings>& LevelBlocks() const = 0;
    virtual bool UseSelectedColors() const = 0;
    virtual BlockColor SelectedColors() const = 0;
    virtual bool UseSelectedBlockTypes() const = 0;
    virtual BlockType SelectedTypes() const = 0;
};

// Level asset; the setters exist for authoring tools and the loader.
class ScriptableLevelConfig final : public ILevelConfig {
  public:
    int TargetScore() const override { return _targetScore; }
    Int2 GridSize() const override { return _gridSize; }
    const std::vector<Obstacles>& ObstacleList() const override { return _obstacles; }
    const std::vector<Tile>& Tiles() const override { return _tiles; }
    const engine::AnimationCurve& LevelDifficultyCurve() const override { return _levelDifficultyCurve; }
    const std::vector<BlockSettings>& LevelBlocks() const override { return _levelBlocks; }
    bool UseSelectedColors() const override { return _useSelectedColors; }
    BlockColor SelectedColors() const override { return _selectedColors; }
    bool UseSelectedBlockTypes() const override { return _useSelectedTypes; }
    BlockType SelectedTypes() const override { return _selectedTypes; }

    void TargetScore(int value) { _targetScore = value; }
    void GridSize(Int2 value) { _gridSize = value; }
    void ObstacleList(std::vector<Obstacles> value) { _obstacles = std::move(value); }
    void Tiles(std::vector<Tile> value) { _tiles = std::move(value); }
    void LevelDifficultyCurve(engine::AnimationCurve value) { _levelDifficultyCurve = std::move(value); }
    void LevelBlocks(std::vector<BlockSettings> value) { _levelBlocks = std::move(value); }
    void UseSelectedColors(bool value) { _useSelectedColors = value; }
    void SelectedColors(BlockColor value) { _selectedColors = value; }
    void UseSelectedBlockTypes(bool value) { _useSelectedTypes = value; }
    void SelectedTypes(BlockType value) { _selectedTypes = value; }

  private:
    int _targetScore = 0;
    Int2 _gridSize{0, 0};
    std::vector<Obstacles> _obstacles;
    std::vector<Tile> _tiles;
    engine::AnimationCurve _levelDifficultyCurve;
    std::vector<BlockSettings> _levelBlocks;
    bool _useSelectedColors = false;
    BlockColor _selectedColors = BlockColor::None;
    bool _useSelectedTypes = false;
    BlockType _selectedTypes = BlockType::None;
};
