/*
 * Maps enumeration values to the text used in assets and back, through constant tables and two
 * linear searches that work on whichever table is passed in. Callers choose the table, and the
 * element type then fixes the enumeration. A value without a row cannot be read by name, so a new
 * enumerator needs a row and a larger array size.
 */
#pragma once
// The names assets use for the shared enumerations.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/Types.hpp"

template <class E>
struct EnumName {
    // A non-owning view; the tables below point it at string literals, which live for the whole
    // run.
    std::string_view name;
    E value;
};

// "None" is a valid name here, so a reader that needs a real colour has to reject it after the
// lookup.
inline constexpr std::array<EnumName<BlockColor>, 8> BlockColorNames{{{"None", BlockColor::None},
                                                                      {"Pink", BlockColor::Pink},
                                                                      {"Yellow", BlockColor::Yellow},
                                                                      {"Blue", BlockColor::Blue},
                                                                      {"Red", BlockColor::Red},
                                                                      {"Purple", BlockColor::Purple},
                                                                      {"Green", BlockColor::Green},
                                                                      {"Black", BlockColor::Black}}};
// BlockType::None has no row, so the text "None" is not found in this table.
inline constexpr std::array<EnumName<BlockType>, 3> BlockTypeNames{
    {{"Single", BlockType::Single}, {"Double", BlockType::Double}, {"Triple", BlockType::Triple}}};
inline constexpr std::array<EnumName<DoubleBlockType>, 2> DoubleBlockTypeNames{
    {{"Horizontal", DoubleBlockType::Horizontal}, {"Vertical", DoubleBlockType::Vertical}}};
inline constexpr std::array<EnumName<TripleBlockType>, 4> TripleBlockTypeNames{
    {{"UpperRight", TripleBlockType::UpperRight},
     {"UpperLeft", TripleBlockType::UpperLeft},
     {"BottomRight", TripleBlockType::BottomRight},
     {"BottomLeft", TripleBlockType::BottomLeft}}};
inline constexpr std::array<EnumName<TargetType>, 2> TargetTypeNames{
    {{"Score", TargetType::Score}, {"Money", TargetType::Money}}};
inline constexpr std::array<EnumName<ObstacleType>, 3> ObstacleTypeNames{
    {{"Obstacle1", ObstacleType::Obstacle1},
     {"Obstacle2", ObstacleType::Obstacle2},
     {"Obstacle3", ObstacleType::Obstacle3}}};
inline constexpr std::array<EnumName<TutorialType>, 6> TutorialTypeNames{
    {{"Placement", TutorialType::Placement},
     {"Merge", TutorialType::Merge},
     {"Merge2", TutorialType::Merge2},
     {"ColorSum", TutorialType::ColorSum},
     {"HammerBooster", TutorialType::HammerBooster},
     {"BrushBooster", TutorialType::BrushBooster}}};

// The match is exact and case-sensitive: "Red" is found, "red" is not.
template <class E, std::size_t N>
constexpr std::optional<E> EnumFromName(const std::array<EnumName<E>, N>& names, std::string_view name) {
    for (const auto& entry : names)
        if (entry.name == name) return entry.value;
    // An empty optional keeps an unknown name distinct from a successful lookup of
    // BlockColor::None.
    return std::nullopt;
}

template <class E, std::size_t N>
constexpr std::string_view NameOf(const std::array<EnumName<E>, N>& names, E value) {
    for (const auto& entry : names)
        if (entry.value == value) return entry.name;
    // A value without a row, such as BlockType::None, gives an empty view rather than an error.
    return {};
}
