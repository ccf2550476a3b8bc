/*
 * Pins down how a cube's three colour counts are read as a colour, a score and a level. A
 * parameterised table sends one composition through the conversion, classification and scoring
 * functions, both as a raw vector and on plain and rainbow entities, so they cannot drift apart
 * unnoticed. Separate tests cover the enum round trip, the comparison of two compositions and
 * entities that carry no colour.
 */
#include <gtest/gtest.h>

#include "common/BoardFixture.hpp"
#include "systems/Extentions.hpp"

namespace {

// One composition with the answer expected from each function. The columns are independent on
// purpose, since the functions disagree on zero and negative counts.
struct ColourCase {
    Int3 composition;
    BlockColor colour;    // ConvertVector3IntToBlockColor, counts clamped
    Int3 normalised;      // GetBlockColor
    bool mainColour;      // IsMainColor
    bool black;           // IsBlack
    bool twoOfSamePlain;  // TwoOfTheSameColor on a plain cube
    bool twoOfSameRainbow;
    int score;  // default scores: mains 1, mixed 3
};

class ColourModel : public BoardFixture, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourModel, EveryFunctionAgreesOnTheComposition) {
    const ColourCase& c = GetParam();
    EXPECT_EQ(Extentions::ConvertVector3IntToBlockColor(c.composition), c.colour);
    EXPECT_EQ(Extentions::GetBlockColor(c.composition), c.normalised);
    EXPECT_EQ(Extentions::IsMainColor(c.composition), c.mainColour);
    EXPECT_EQ(Extentions::IsBlack(c.composition), c.black);
    EXPECT_EQ(blockConfig.GetColorScore(c.composition), c.score);

    auto* plain = AddOffered(c.composition);
    auto* rainbow = AddOffered(c.composition);
    rainbow->isRainbow(true);
    EXPECT_EQ(Extentions::IsMainColor(plain), c.mainColour);
    // This overload takes the component by pointer and must give the same answer as the one taking
    // the raw vector.
    EXPECT_EQ(Extentions::GetBlockColor(&plain->blockColor()), c.normalised);
    EXPECT_EQ(Extentions::TwoOfTheSameColor(plain), c.twoOfSamePlain);
    EXPECT_EQ(Extentions::TwoOfTheSameColor(rainbow), c.twoOfSameRainbow);
    // The level is the plain sum of the counts with no clamping, so {3, 1, 0} is level 4 and {-1,
    // 1, 0} is level 0.
    EXPECT_EQ(Extentions::GetBlockLevel(plain->blockColor()),
              c.composition.x + c.composition.y + c.composition.z);
}

// Counts collapse to a pattern: {3, 1, 0} is Red and normalises to {1, 1, 0}. Black and empty
// compositions normalise to {1, 0, 0}. For {-1, 1, 0} the enum conversion clamps and says Yellow,
// while the normalised form falls back to {1, 0, 0}. A plain cube needs a count of at least two to
// be doubled; a rainbow one needs a single positive count.
INSTANTIATE_TEST_SUITE_P(
    Compositions, ColourModel,
    ::testing::Values(ColourCase{{1, 0, 0}, BlockColor::Pink, {1, 0, 0}, true, false, false, true, 1},
                      ColourCase{{2, 0, 0}, BlockColor::Pink, {1, 0, 0}, true, false, true, true, 1},
                      ColourCase{{0, 3, 0}, BlockColor::Yellow, {0, 1, 0}, true, false, true, true, 1},
                      ColourCase{{0, 0, 1}, BlockColor::Blue, {0, 0, 1}, true, false, false, true, 1},
                      ColourCase{{3, 1, 0}, BlockColor::Red, {1, 1, 0}, false, false, true, true, 3},
                      ColourCase{{1, 0, 1}, BlockColor::Purple, {1, 0, 1}, false, false, false, true, 3},
                      ColourCase{{0, 1, 1}, BlockColor::Green, {0, 1, 1}, false, false, false, true, 3},
                      ColourCase{{1, 1, 1}, BlockColor::Black, {1, 0, 0}, false, true, false, true, 0},
                      ColourCase{{2, 1, 1}, BlockColor::Black, {1, 0, 0}, false, true, true, true, 0},
                      ColourCase{{0, 0, 0}, BlockColor::Black, {1, 0, 0}, false, false, false, false, 0},
                      ColourCase{{-1, 1, 0}, BlockColor::Yellow, {1, 0, 0}, false, false, false, true, 1},
                      ColourCase{{-2, -1, 0}, BlockColor::Black, {1, 0, 0}, false, false, false, false, 0}));

TEST(ColourModelEnum, EnumToCompositionAndBack) {
    const BlockColor colours[] = {BlockColor::Pink,   BlockColor::Yellow, BlockColor::Blue, BlockColor::Red,
                                  BlockColor::Purple, BlockColor::Green,  BlockColor::Black};
    for (BlockColor c : colours)
        EXPECT_EQ(Extentions::ConvertVector3IntToBlockColor(Extentions::ConvertBlockColorEnumToBlockColor(c)),
                  c);
    // None and combined flags match no single colour and fall back to {1, 0, 0}, the composition
    // of Pink.
    EXPECT_EQ(Extentions::ConvertBlockColorEnumToBlockColor(BlockColor::None), Int3(1, 0, 0));
    EXPECT_EQ(Extentions::ConvertBlockColorEnumToBlockColor(BlockColor::Pink | BlockColor::Blue),
              Int3(1, 0, 0));
    EXPECT_EQ(Extentions::ConvertBlockColorEnumToBlockColor(BlockColor::Black), Int3(1, 1, 1));
    // A null component gives all zeros, unlike an empty composition, which normalises to {1, 0,
    // 0}.
    EXPECT_EQ(Extentions::GetBlockColor(static_cast<const BlockColorComponent*>(nullptr)), Int3(0, 0, 0));
}

TEST(ColourModelSame, PatternOfPositiveCountsDecides) {
    struct Case {
        Int3 a, b;
        bool same;
    };
    // Amounts are ignored, so {1, 0, 1} matches {2, 0, 3}. Black does not match even itself, nor
    // does the empty composition, and a negative count is not treated as zero, whichever side it
    // is on.
    const Case cases[] = {
        {{1, 0, 1}, {2, 0, 3}, true},   {{2, 0, 0}, {1, 0, 0}, true},  {{1, 1, 0}, {3, 1, 0}, true},
        {{1, 0, 1}, {1, 1, 1}, false},  {{1, 1, 1}, {1, 1, 0}, false}, {{1, 1, 1}, {1, 1, 1}, false},
        {{0, 0, 0}, {0, 0, 0}, false},  {{1, 0, 0}, {0, 1, 0}, false}, {{-1, 1, 0}, {0, 1, 0}, false},
        {{0, 1, 0}, {-1, 1, 0}, false}, {{1, 0, 0}, {1, 1, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extentions::IsSameColor(c.a, c.b), c.same)
            << c.a.x << c.a.y << c.a.z << " " << c.b.x << c.b.y << c.b.z;
}

TEST_F(BoardFixture, EntityColourTestsWithoutBlockColorAreFalse) {
    // A tile has no block colour component, so the helpers must check for it before reading it.
    auto* tile = AddTile({0, 0});
    EXPECT_FALSE(Extentions::IsMainColor(tile));
    EXPECT_FALSE(Extentions::TwoOfTheSameColor(tile));
    EXPECT_FALSE(Extentions::IsMainColor(static_cast<const GameEntity*>(nullptr)));
}

}  // namespace
