// Runs of three after a drop: the line rule, the ripple, the score formula, wood and effects, all played
// through the pointer on a 5 × 5 board.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "common/PlacementFixture.hpp"

namespace placement_test {
namespace {

class Explosion : public PlacementFixture {
  protected:
    Explosion() {
        blockConfig.PinkScore(1);
        blockConfig.YellowScore(2);
        blockConfig.BlueScore(3);
        blockConfig.RedScore(4);
    }
    // Offers a main block and drops it with its main cube on the cell.
    GameEntity* Drop(Int3 color, Int2 cell, std::vector<Int2> offsets = {}, bool rainbow = false) {
        GameEntity* block = Offer(color, std::move(offsets), true, rainbow);
        Frame();
        Drag(block, cell);
        return block;
    }
    // Cells whose cube is still on the board.
    std::set<std::pair<int, int>> CubesLeft() {
        std::set<std::pair<int, int>> cells;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                if (CubeAt({x, y})) cells.insert({x, y});
        return cells;
    }
};

// A row (row 2) laid out before the drop, the drop, and which of the row's cells explode.
struct LineCase {
    const char* name;
    std::vector<std::pair<Int2, Int3>> cubes;  // pre-placed plain cubes
    std::vector<Int2> rainbows;                // pre-placed rainbow cubes (composition zero)
    Int3 dropped;
    Int2 at;
    std::set<std::pair<int, int>> exploded;
};

class Lines : public Explosion, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, RunsOfThreeExplode) {
    const LineCase& c = GetParam();
    AddGrid();
    OfferSecond();
    std::set<std::pair<int, int>> before;
    for (const auto& [cell, color] : c.cubes) {
        AddCube(cell, color);
        before.insert({cell.x, cell.y});
    }
    for (const Int2& cell : c.rainbows) {
        AddCube(cell, None, true);
        before.insert({cell.x, cell.y});
    }
    before.insert({c.at.x, c.at.y});
    Drop(c.dropped, c.at);
    Advance(0.5);

    std::set<std::pair<int, int>> expected;
    for (const auto& cell : before)
        if (!c.exploded.count(cell)) expected.insert(cell);
    EXPECT_EQ(CubesLeft(), expected);
    for (const auto& [x, y] : c.exploded)
        EXPECT_TRUE(TileAt({x, y})->isEmpty()) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Explosion, Lines,
    ::testing::Values(
        LineCase{"TwoStay", {{{0, 2}, Pink}}, {}, Pink, {1, 2}, {}},
        LineCase{"ThreeGo", {{{0, 2}, Pink}, {{1, 2}, Pink}}, {}, Pink, {2, 2}, {{0, 2}, {1, 2}, {2, 2}}},
        LineCase{"FourGoTogether",
                 {{{0, 2}, Pink}, {{1, 2}, Pink}, {{3, 2}, Pink}},
                 {},
                 Pink,
                 {2, 2},
                 {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        LineCase{"LevelsDoNotMatter",
                 {{{0, 2}, Pink}, {{1, 2}, {2, 0, 0}}},
                 {},
                 Pink,
                 {2, 2},
                 {{0, 2}, {1, 2}, {2, 2}}},
        LineCase{"PinkRainbowPink", {{{0, 2}, Pink}}, {{1, 2}}, Pink, {2, 2}, {{0, 2}, {1, 2}, {2, 2}}},
        LineCase{"RainbowJoinsTheYellowRun",
                 {{{0, 2}, Pink}, {{2, 2}, Yellow}},
                 {{1, 2}},
                 Yellow,
                 {3, 2},
                 {{1, 2}, {2, 2}, {3, 2}}},
        LineCase{"RainbowRainbowBlackAtTheEnd",
                 {{{4, 2}, Black}},
                 {{2, 2}, {3, 2}},
                 Pink,
                 {0, 2},
                 {{2, 2}, {3, 2}, {4, 2}}},
        LineCase{"AGapBreaksTheRun", {{{0, 2}, Pink}, {{1, 2}, Pink}, {{3, 2}, Pink}}, {}, Pink, {4, 2}, {}},
        LineCase{"AGapBreaksRainbowsToo", {{{0, 2}, Pink}, {{3, 2}, Pink}}, {{1, 2}}, Pink, {4, 2}, {}},
        LineCase{"ARunElsewhereInTheRowGoesToo",
                 {{{2, 2}, Red}, {{3, 2}, Red}, {{4, 2}, Red}},
                 {},
                 Blue,
                 {0, 2},
                 {{2, 2}, {3, 2}, {4, 2}}},
        LineCase{"Columns", {{{2, 0}, Blue}, {{2, 1}, Blue}}, {}, Blue, {2, 2}, {{2, 0}, {2, 1}, {2, 2}}},
        LineCase{
            "DiagonalsAndLsDoNot", {{{0, 0}, Blue}, {{1, 1}, Blue}, {{2, 1}, Blue}}, {}, Blue, {2, 2}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Explosion, RippleSpreadsFromThePlacedCubeAndTheChecksFollow) {
    AddGrid();
    OfferSecond();
    for (int x = 0; x < 3; ++x)
        AddCube({x, 2}, Yellow);
    Drop(Yellow, {3, 2});
    // Actions created in the release frame have not been counted down yet: distance × 0.02 s, then the
    // combo update and the fail check 0.2 s after the farthest cube.
    const std::vector<float> times = PendingActionTimes();
    const std::vector<float> expected{0.0f, 0.02f, 0.04f, 0.06f, 0.26f, 0.26f};
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 1e-5f) << i;
    EXPECT_FALSE(explode->hasTwoCombo);

    Frame();  // the placed cube goes first
    EXPECT_EQ(CubeAt({3, 2}), nullptr);
    EXPECT_NE(CubeAt({0, 2}), nullptr);
    Advance(0.1);
    EXPECT_EQ(CubeAt({0, 2}), nullptr);
    EXPECT_EQ(Score(), 8);
    EXPECT_EQ(CountAsset("ExplosionParticle"), 4);
    EXPECT_EQ(CountAsset("BlockExplodeSound"), 4);
}

TEST_F(Explosion, DoubleScansItsRowOnceAndACubeFoundTwiceGoesOnce) {
    AddGrid();
    OfferSecond();
    AddCube({0, 4}, Yellow);
    AddCube({1, 4}, Yellow);
    AddCube({2, 2}, Yellow);
    AddCube({2, 3}, Yellow);
    Drop(Yellow, {2, 4}, {{1, 0}});
    EXPECT_TRUE(explode->hasTwoCombo);  // six cubes
    Advance(0.5);
    EXPECT_EQ(CubesLeft(), (std::set<std::pair<int, int>>{}));
    EXPECT_EQ(Score(), 6 * 2);
    EXPECT_EQ(CountAsset("ExplosionParticle"), 6);
}

TEST_F(Explosion, TwoOfAColourScoresDoubleAndTheComboAddsItsBonus) {
    AddGrid();
    OfferSecond();
    game().ReplaceComboCounter(4);
    AddCube({0, 2}, {0, 2, 0});
    AddCube({1, 2}, Yellow);
    Drop(Yellow, {2, 2});
    Advance(0.1);
    std::vector<std::string> toasts = ScoreToasts();
    std::sort(toasts.begin(), toasts.end());
    EXPECT_EQ(toasts, (std::vector<std::string>{"+7", "+7", "+9"}));  // 2·2 + 5 and 2 + 5 twice
    EXPECT_EQ(Score(), 23);
    // Each text floats one unit above its cube.
    for (auto* e : game().GetGroup(GameMatcher::ToastText()).entities())
        EXPECT_FLOAT_EQ(static_cast<GameEntity*>(e)->position().Value.y, 1.0f);
}

TEST_F(Explosion, ComboBonusFollowsTheCounterHeldWhenTheCubeExplodes) {
    AddGrid();
    OfferSecond();
    // Blue scores 3; a three-cube run per counter value.
    for (const auto& [counter, bonus] :
         std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {3, 3}, {4, 5}, {5, 7}, {9, 7}}) {
        game().ReplaceScore(0);
        game().ReplaceComboCounter(counter);
        AddCube({0, 2}, Blue);
        AddCube({1, 2}, {0, 0, 3});  // counts above two still score as one doubled cube
        Drop(Blue, {2, 2});
        Advance(0.1);
        EXPECT_EQ(Score(), (3 + bonus) * 2 + (6 + bonus)) << counter;
        Advance(0.3);  // let the combo update pass before the next round
    }
}

TEST_F(Explosion, RainbowCubesScoreNothing) {
    AddGrid();
    OfferSecond();
    AddCube({0, 2}, None, true);
    AddCube({1, 2}, None, true);
    Drop(Blue, {2, 2});
    Advance(0.2);
    EXPECT_EQ(ScoreToasts(), std::vector<std::string>{"+3"});
    EXPECT_EQ(Score(), 3);
    EXPECT_EQ(CountAsset("ExplosionColorfulParticle"), 2);
    EXPECT_EQ(CountAsset("ExplosionParticle"), 1);
}

TEST_F(Explosion, WoodNextToAnExplodingCubeBreaksDiagonalWoodStays) {
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            AddTile({x, y}, (x == 1 && y == 3) || (x == 3 && y == 3));
    OfferSecond();
    AddCube({0, 2}, Pink);
    AddCube({1, 2}, Pink);
    Drop(Pink, {2, 2});
    Advance(0.2);
    EXPECT_FALSE(TileAt({1, 3})->isWooden());
    EXPECT_TRUE(TileAt({1, 3})->isEmpty());
    EXPECT_TRUE(TileAt({3, 3})->isWooden());
    EXPECT_FALSE(TileAt({3, 3})->isEmpty());
    EXPECT_EQ(CountAsset("WoodPieceParticle"), 1);
}

TEST_F(Explosion, FiveCubesMakeATwoComboFourDoNot) {
    AddGrid();
    OfferSecond();
    for (int x = 0; x < 3; ++x)
        AddCube({x, 2}, Pink);
    Drop(Pink, {3, 2});
    EXPECT_FALSE(explode->hasTwoCombo);
    Advance(0.5);
    for (int x = 0; x < 4; ++x)
        AddCube({x, 1}, Pink);
    Drop(Pink, {4, 1});
    EXPECT_TRUE(explode->hasTwoCombo);
}

// A placement landing while an earlier ripple is still running collects its cubes again; each one is
// exploded and scored once all the same.
TEST_F(Explosion, ACubeScheduledTwiceExplodesOnce) {
    AddGrid();
    OfferSecond();
    for (int x = 0; x < 3; ++x)
        AddCube({x, 2}, Blue);
    Drop(Blue, {3, 2});
    ASSERT_NE(CubeAt({0, 2}), nullptr);
    // The brush reports its cell the same way a drop does; here it lands in the ripple's window.
    game().ReplaceLastPlacedBlockPosition({Int2(1, 2)});
    Frame();
    Advance(0.5);
    EXPECT_EQ(CubesLeft(), (std::set<std::pair<int, int>>{}));
    EXPECT_EQ(Score(), 4 * 3);
    EXPECT_EQ(ScoreToasts().size(), 4u);
    EXPECT_EQ(CountAsset("ExplosionParticle"), 4);
}

TEST_F(Explosion, BlackOrMissingPlacedCubesTriggerNoScan) {
    AddGrid();
    OfferSecond();
    AddCube({0, 2}, Black);
    AddCube({1, 2}, None, true);
    AddCube({2, 2}, None, true);
    game().ReplaceLastPlacedBlockPosition({Int2(0, 2), Int2(4, 4)});
    Frame();
    Advance(0.3);
    EXPECT_EQ(CubesLeft().size(), 3u);
    EXPECT_EQ(Score(), 0);
}

}  // namespace
}  // namespace placement_test
