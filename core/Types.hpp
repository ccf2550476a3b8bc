#pragma once
// Value types and enumerations shared by every layer of the game.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/Math.hpp"

// The engine's vector types, under the names the game uses unqualified.
using engine::Color;
using engine::Float2;
using engine::Float3;
using engine::Int2;
using engine::Int3;

// Bit flags: merged colours are single bits too, so sets of colours fit in one int.
enum class BlockColor : int {
    None = 0,
    Pink = 1,
    Yellow = 2,
    Blue = 4,
    Red = 8,
    Purple = 16,
    Green = 32,
    Black = 64
};
enum class BlockType : int { None = 0, Single = 1, Double = 2, Triple = 4 };
enum class DoubleBlockType : int { Horizontal = 0, Vertical = 1 };
enum class TripleBlockType : int { UpperRight = 0, UpperLeft = 1, BottomRight = 2, BottomLeft = 3 };
enum class BoosterType : int { ColorfulPaint = 0, Hammer = 1, ChangeSlots = 2 };
enum class Stage : int {
    MainMenu = 0,
    GameStage = 1,
    LevelEnd = 2,
    Restart = 3,
    FinishComplete = 4,
    FinishFail = 5
};
enum class PanelType : int { MainMenu = 0, PlayPanel = 1, LevelComplete = 2, LevelFail = 3 };
enum class TutorialType : int {
    Placement = 0,
    Merge = 1,
    Merge2 = 2,
    ColorSum = 3,
    HammerBooster = 4,
    BrushBooster = 5
};
enum class TargetType : int { Score = 0, Money = 1 };
enum class ObstacleType : int { Obstacle1 = 0, Obstacle2 = 1, Obstacle3 = 2 };
enum class IncrementalButtonType : int { Range = 0, Damage = 1, FireRate = 2, Income = 3 };

constexpr BlockColor operator|(BlockColor a, BlockColor b) {
    return BlockColor(int(a) | int(b));
}
constexpr BlockColor operator&(BlockColor a, BlockColor b) {
    return BlockColor(int(a) & int(b));
}
constexpr BlockType operator|(BlockType a, BlockType b) {
    return BlockType(int(a) | int(b));
}
constexpr BlockType operator&(BlockType a, BlockType b) {
    return BlockType(int(a) & int(b));
}

// The one-unit composition of a named colour; None and flag combinations have none and give Pink.
constexpr Int3 UnitComposition(BlockColor color) {
    switch (color) {
        case BlockColor::Yellow:
            return {0, 1, 0};
        case BlockColor::Blue:
            return {0, 0, 1};
        case BlockColor::Red:
            return {1, 1, 0};
        case BlockColor::Purple:
            return {1, 0, 1};
        case BlockColor::Green:
            return {0, 1, 1};
        case BlockColor::Black:
            return {1, 1, 1};
        default:
            return {1, 0, 0};
    }
}

// Hash for grid cells, so Int2 can key unordered containers.
struct Int2Hash {
    std::size_t operator()(const Int2& v) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(std::uint32_t(v.x)) << 32) | std::uint32_t(v.y));
    }
};
