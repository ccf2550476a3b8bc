#pragma once

#include <array>
#include <vector>

#include "ecs/Forward.hpp"
#include "ecs/framework/ReserveHook.hpp"
#include "ecs/framework/Systems.hpp"

// Keeps the two generation slots filled (scripted blocks first, then shapes and colours chosen from the
// difficulty curve, the board and the main block) and carries out the ChangeSlots switch.
class BlockGenerateSystem final : public ecs::IExecuteSystem {
  public:
    explicit BlockGenerateSystem(Contexts& contexts);
    void Execute() override;

    // Positions (0 None, 1 Pink ... 7 Black; 0 None ... 3 Triple) of the enum values that share a bit with
    // the set, ascending, into the caller's buffer.
    static std::vector<int>& GetSelectedBlockColorIndices(BlockColor colors, std::vector<int>& out);
    static std::vector<int>& GetSelectedBlockTypeIndices(BlockType types, std::vector<int>& out);
    // The colour at that position; throws std::out_of_range "Invalid index value." outside 0-7.
    static BlockColor GetColorByFlagIndex(int index);

  private:
    using Offsets = std::vector<Int2>;

    void GenerateNewCubes();
    void CheckSwitch();
    GameEntity* GetNextBlock();
    void ApplyScriptedBlock(GameEntity* entity, int index);
    void ApplyRandomBlock(GameEntity* entity);
    int GetDifficultyLevel(float v);
    int EmptyTileDifficulty();
    void SetEmptyTiles(bool isMainColor);
    Int3 GetColor(float difficulty);
    Int3 GetSelectedColor();
    Int3 GetRandomColorMostlyUsed();
    Int3 GetRandomMainColor();
    Int3 GetRandomSubColor();
    Int3 GetRandomColor(const std::array<Int3, 3>& colors);
    bool CreateCubeGroup(int level, Offsets& out);
    bool CreateDoubleGroup(Offsets& out);
    bool CreateTripleGroup(Offsets& out);

    GameEntity* SnapshotMainBlock() const;
    // Moves the main flag to the entity, clearing any other carrier first so at most one block is main.
    void SetMainBlock(GameEntity* entity);

    Contexts& _contexts;
    ecs::Group& _blockGroup;
    ecs::Group& _tileGroup;
    ecs::Group& _blockInTileGroup;
    std::vector<GameEntity*> _blockEntities;
    std::vector<GameEntity*> _tileEntities;
    std::vector<GameEntity*> _blockInTileEntities;
    std::vector<GameEntity*> _emptyTiles;
    Float3 _mainPosition{0, 0, 0};
    Float3 _secondaryPosition{0, 0, 0};
    const std::array<Int3, 3> _mainColors{Int3(1, 0, 0), Int3(0, 1, 0), Int3(0, 0, 1)};
    const std::array<Int3, 3> _subColors{Int3(1, 1, 0), Int3(1, 0, 1), Int3(0, 1, 1)};
    const std::array<std::array<Int2, 2>, 4> _predefinedTripleBlocks{{
        {Int2(0, 1), Int2(1, 0)},    // UpperRight
        {Int2(0, 1), Int2(-1, 0)},   // UpperLeft
        {Int2(0, -1), Int2(1, 0)},   // BottomRight
        {Int2(0, -1), Int2(-1, 0)},  // BottomLeft
    }};
    std::vector<int> _indices;  // reusable buffer for the selection walks
    Offsets _offsets;           // and for a new block's group
    ecs::ReserveHook _room;     // the entity lists hold every entity the context has room for
};
