// What follows a drop: the combo counter and its timer, the fail check by the drop rule, the win.
#include <gtest/gtest.h>

#include <utility>

#include "common/PlacementFixture.hpp"

namespace placement_test {
namespace {

// Adds the common moves of these tests to the placement fixture: dropping a fresh main block on a
// cell and exploding a prepared row. The tests then let time pass and read the combo, the stage
// and the input lock.
class Outcome : public PlacementFixture {
  protected:
    // One point per pink cube, so an exploded run of three pinks scores 3.
    Outcome() { blockConfig.PinkScore(1); }
    // Offers the block in the main slot, runs a frame so the game takes it up, then drags it to
    // the cell. The returned block tells whether the drop was accepted: a landed block is no
    // longer enabled.
    GameEntity* Drop(Int3 color, Int2 cell, std::vector<Int2> offsets = {}) {
        GameEntity* block = Offer(color, std::move(offsets));
        Frame();
        Drag(block, cell);
        return block;
    }
    // Lays out a run of `length - 1` pinks in the row and completes it with a drop; waits for the follow-ups.
    void ExplodeRow(int row, int length = 3) {
        // With length 3 the cubes go to x = 0 and 1 and the drop to x = 2. The row must be free
        // beforehand.
        for (int x = 0; x < length - 1; ++x)
            AddCube({x, row}, Pink);
        Drop(Pink, {length - 1, row});
        Advance(0.5);
    }
    int Counter() { return game().comboCounter().Value; }
    std::size_t Colours() { return game().comboColor().Colors.size(); }
    Stage CurrentStage() { return contexts().level.levelStage().Stage; }
};

TEST_F(Outcome, ComboStartsFrozenThenCountsDownAndExpires) {
    AddGrid();
    OfferSecond();
    ExplodeRow(0);
    EXPECT_EQ(Counter(), 1);
    // The first explosion sets the counter alone; a colour is added from the second step on.
    EXPECT_EQ(Colours(), 0u);
    Advance(5.0);  // a counter of 1 never expires by time
    EXPECT_EQ(Counter(), 1);

    ExplodeRow(1);
    EXPECT_EQ(Counter(), 2);
    ASSERT_EQ(Colours(), 1u);
    EXPECT_EQ(game().comboColor().Colors[0], PinkCombo);
    // Part of the half second in ExplodeRow has already run off the timer, so it stands between
    // 2.5 and 3.
    EXPECT_LT(game().comboTimer().Value, 3.0f);
    EXPECT_GT(game().comboTimer().Value, 2.5f);

    // A drop that explodes nothing leaves the combo as it is.
    Drop(Pink, {4, 4});
    Frame();
    EXPECT_EQ(Counter(), 2);

    // Less than three seconds were left, so this wait outlasts the timer; counter and colours are
    // cleared together and the timer rests at zero.
    Advance(3.0);
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(Colours(), 0u);
    EXPECT_FLOAT_EQ(game().comboTimer().Value, 0.0f);
}

TEST_F(Outcome, SixCubesFromNothingGiveTwoWithOneColourAndAToastAbove) {
    AddGrid(6, 5);
    // Keeps the configured size in step with the board, which is one column wider than the cells
    // the other tests use.
    levelConfig.GridSize({6, 5});
    OfferSecond();
    for (int x = 0; x < 5; ++x)
        AddCube({x, 3}, Pink);
    Drop(Pink, {5, 3});
    Advance(0.5);
    // Six cubes in one explosion count as two steps: the counter goes from 0 to 2 and gains the
    // one colour that the second step brings.
    EXPECT_EQ(Counter(), 2);
    EXPECT_EQ(Colours(), 1u);

    // The "Good" toast of counter 2 floats at y = 5 over the middle of the six cubes, in the combo colour.
    GameEntity* toast = nullptr;
    // Picks the toast by its text, since other toasts may be on screen.
    for (auto* e : game().GetGroup(GameMatcher::ToastText()).entities())
        if (static_cast<GameEntity*>(e)->toastText().Text == "Good") toast = static_cast<GameEntity*>(e);
    ASSERT_NE(toast, nullptr);
    const Float3 p = toast->position().Value;
    EXPECT_NEAR(p.x, (WorldOf({0, 3}).x + WorldOf({5, 3}).x) / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.y, 5.0f);
    EXPECT_NEAR(p.z, WorldOf({0, 3}).z, 1e-4f);
    EXPECT_EQ(toast->toastText().Color, PinkCombo);
    EXPECT_EQ(toast->scale().Value, Float3(2.0f));
}

TEST_F(Outcome, RainbowBlockEndsTheCombo) {
    AddGrid();
    OfferSecond();
    // Sets up a running combo directly, without exploding anything.
    game().ReplaceComboCounter(3);
    game().ReplaceComboColor({PinkCombo, PinkCombo});
    Drop(Blue, {4, 4});
    Frame();
    EXPECT_EQ(Counter(), 3);  // an ordinary block: nothing exploded, nothing changes
    // Drop() has no rainbow parameter, so its steps are written out here, with the frame between
    // offer and drag.
    Offer(None, {}, true, true);
    Frame();
    Drag(game().mainBlockEntity(), {0, 4});
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(Colours(), 0u);
}

TEST_F(Outcome, LastFreeTileIsPublishedWhileItIsTheOnlyOne) {
    AddGrid(3, 1);
    OfferSecond(Green);
    // Two tiles are still free after this drop, so nothing is published; the next drop leaves only
    // (2,0). The two colours differ, so no run explodes and frees a tile again.
    Drop(Pink, {0, 0});
    Frame();
    EXPECT_FALSE(game().hasLastEmptyTile());
    Drop(Blue, {1, 0});
    Frame();
    ASSERT_TRUE(game().hasLastEmptyTile());
    EXPECT_EQ(game().lastEmptyTile().Position, Int2(2, 0));
}

TEST_F(Outcome, FullBoardWithoutAMergeFailsAfterTheDelay) {
    AddGrid(2, 1);
    OfferSecond(Pink);  // goes on neither the black cube nor the two pinks the drop makes
    AddCube({0, 0}, Black);
    AddCube({1, 0}, Pink);
    GameEntity* main = Drop(Pink, {1, 0});
    // The drop has to land first: it turns the pink cube into two pinks, which the waiting pink
    // cannot join.
    ASSERT_FALSE(main->IsEnabled());
    Frame();
    EXPECT_TRUE(game().isInputInterruption());
    // The loss locks the input and resets the count at once, so that scripted blocks start over on
    // the next attempt. The stage itself follows about a second later: unchanged after 0.9,
    // changed after 1.1.
    EXPECT_EQ(game().generatedBlockCount().Value, 0);
    Advance(0.9);
    EXPECT_EQ(CurrentStage(), Stage::GameStage);
    Advance(0.2);
    EXPECT_EQ(CurrentStage(), Stage::FinishFail);
}

TEST_F(Outcome, TripleThatFitsOnlyOffTheGridFails) {
    AddGrid(3, 1);
    // The offset {0, 1} needs a second row, so this shape fits nowhere here although two tiles
    // stay free.
    Offer(Pink, {{1, 0}, {0, 1}}, false);
    // A count other than zero, so that the reset checked at the end is visible.
    game().ReplaceGeneratedBlockCount(5);
    Drop(Yellow, {0, 0});
    Advance(1.2);
    EXPECT_EQ(CurrentStage(), Stage::FinishFail);
    EXPECT_EQ(game().mainBlockEntity(), nullptr);
    EXPECT_EQ(game().generatedBlockCount().Value, 0);
}

TEST_F(Outcome, FreeTileForTheWaitingBlockKeepsPlaying) {
    AddGrid(3, 1);
    Offer(Pink, {{1, 0}}, false);
    Drop(Yellow, {0, 0});
    // Waits past the one-second fail delay, so a wrongly scheduled loss would have shown by now.
    // The double fits on the free cells 1 and 2.
    Advance(1.5);
    EXPECT_EQ(CurrentStage(), Stage::GameStage);
    EXPECT_FALSE(game().isInputInterruption());
}

// The fail test asks the drop rule: for every cell a waiting block is placeable by the fail test exactly when
// dropping it there lands it.
struct PlaceCase {
    const char* name;
    // Kind 0 leaves the cell without a tile, so the drop lands outside the board.
    int tileKind;  // 0 none, 1 plain, 2 wooden, 3 locked, 4 target
    bool cube;
    Int3 cubeColor;
    bool cubeRainbow;
    Int3 held;
    bool heldRainbow;
    bool canChangeColorLevel2;
    bool placeable;
};

class PlaceRuleTable : public Outcome, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceRuleTable, FailTestAndDropAgree) {
    const PlaceCase& c = GetParam();
    blockConfig.CanChangeColorLevel2(c.canChangeColorLevel2);
    if (c.tileKind != 0) {
        GameEntity* tile = AddTile({1, 1}, c.tileKind == 2);
        tile->isLocked(c.tileKind == 3);
        if (c.tileKind == 4) tile->AddTarget(TargetType::Score, 10);
    }
    if (c.cube) AddCube({1, 1}, c.cubeColor, c.cubeRainbow);
    GameEntity* block = Offer(c.held, {}, true, c.heldRainbow);
    // Both questions are put before the drag, because a successful drop disables the block and
    // changes the cell.
    EXPECT_EQ(explode->IsPlaceable(block), c.placeable);
    // This is the only block waiting, so the board is lost exactly when it cannot be placed.
    EXPECT_EQ(explode->UnplacedBlocksFail(), !c.placeable);
    Frame();
    Drag(block, {1, 1});
    EXPECT_EQ(!block->IsEnabled(), c.placeable) << "the drop " << (c.placeable ? "refused" : "landed");
}

// A 2 in a cube's colour closes that component: (2,0,0) refuses red (1,1,0), purple (1,0,1) and
// another pink, all of which bring pink, but takes green, which brings none. Likewise (2,1,0)
// takes blue and refuses purple. The "Locked" pairs repeat a yellow drop with CanChangeColorLevel2
// off, and the same drop is then refused.
INSTANTIATE_TEST_SUITE_P(
    Outcome, PlaceRuleTable,
    ::testing::Values(
        PlaceCase{"NoTile", 0, false, None, false, Pink, false, true, false},
        PlaceCase{"FreeTile", 1, false, None, false, Pink, false, true, true},
        PlaceCase{"Wooden", 2, false, None, false, Pink, false, true, false},
        PlaceCase{"Locked", 3, false, None, false, Pink, false, true, false},
        PlaceCase{"Target", 4, false, None, false, Pink, false, true, false},
        PlaceCase{"Black", 1, true, Black, false, Pink, false, true, false},
        PlaceCase{"PinkOnPink", 1, true, Pink, false, Pink, false, true, true},
        PlaceCase{"PinkOnRainbow", 1, true, None, true, Pink, false, true, true},
        PlaceCase{"RainbowOnRainbow", 1, true, None, true, None, true, true, true},
        PlaceCase{"YellowOnRainbowPink", 1, true, Pink, true, Yellow, false, true, true},
        PlaceCase{"YellowOnRainbowPinkLocked", 1, true, Pink, true, Yellow, false, false, false},
        PlaceCase{"PinkOnRainbowPink", 1, true, Pink, true, Pink, false, true, false},
        PlaceCase{"GreenOnTwoPink", 1, true, {2, 0, 0}, false, Green, false, true, true},
        PlaceCase{"RedOnTwoPink", 1, true, {2, 0, 0}, false, Red, false, true, false},
        PlaceCase{"PurpleOnTwoPink", 1, true, {2, 0, 0}, false, {1, 0, 1}, false, true, false},
        PlaceCase{"YellowOnTwoPink", 1, true, {2, 0, 0}, false, Yellow, false, true, true},
        PlaceCase{"YellowOnTwoPinkLocked", 1, true, {2, 0, 0}, false, Yellow, false, false, false},
        PlaceCase{"PinkOnTwoPink", 1, true, {2, 0, 0}, false, Pink, false, true, false},
        PlaceCase{"RainbowOnTwoPink", 1, true, {2, 0, 0}, false, None, true, true, false},
        PlaceCase{"BlueOnTwoRed", 1, true, {2, 1, 0}, false, Blue, false, true, true},
        PlaceCase{"PurpleOnTwoRed", 1, true, {2, 1, 0}, false, {1, 0, 1}, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole boards: lost exactly when no waiting block can be dropped anywhere, every cube of its shape judged.
struct BoardCase {
    const char* name;
    std::vector<std::pair<Int2, Int3>> cubes;  // on a 2 × 2 board
    // Kept apart from the plain cubes because they are added with the rainbow flag set.
    std::vector<std::pair<Int2, Int3>> rainbowCubes;
    Int3 waiting;
    // Offsets of the further cubes from the first one; empty for a single.
    std::vector<Int2> waitingShape;
    bool lost;
};

class FailBoardTable : public Outcome, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(FailBoardTable, LostOnlyWithoutALegalMove) {
    const BoardCase& c = GetParam();
    blockConfig.CanChangeColorLevel2(true);
    AddGrid(2, 2);
    for (const auto& [cell, color] : c.cubes)
        AddCube(cell, color);
    for (const auto& [cell, color] : c.rainbowCubes)
        AddCube(cell, color, true);
    // The block waits in the second slot and the main slot stays empty, as after a drop.
    Offer(c.waiting, c.waitingShape, false);
    // Calls the fail check directly, so the board is judged exactly as laid out, with no drop
    // changing it first.
    explode->CheckFail(0.0f);
    Advance(1.2);
    EXPECT_EQ(CurrentStage() == Stage::FinishFail, c.lost);
    // A board with a legal move must not lock the input either.
    EXPECT_EQ(game().isInputInterruption(), c.lost);
}

const std::vector<std::pair<Int2, Int3>> kFourPinks{
    {{0, 0}, Pink}, {{1, 0}, Pink}, {{0, 1}, Pink}, {{1, 1}, Pink}};
// Every cell already holds two pinks, so whether the board is lost depends on the waiting block
// bringing pink.
const std::vector<std::pair<Int2, Int3>> kFourTwoPinks{
    {{0, 0}, {2, 0, 0}}, {{1, 0}, {2, 0, 0}}, {{0, 1}, {2, 0, 0}}, {{1, 1}, {2, 0, 0}}};

// On a 2 x 2 board the triple has just one position, covering (0,0), (1,0) and (0,1). Two of these
// are free, yet the black cube on (0,0) refuses its part, so the whole block is refused. A double
// likewise needs both of its cells to accept it.
INSTANTIATE_TEST_SUITE_P(
    Outcome, FailBoardTable,
    ::testing::Values(
        BoardCase{"FullBoardYellowMergesOntoPink", kFourPinks, {}, Yellow, {}, false},
        BoardCase{"FullBoardDoubleMergesOntoTwoPinks", kFourPinks, {}, Blue, {{1, 0}}, false},
        BoardCase{"FullBoardOfTwoPinksTakesGreen", kFourTwoPinks, {}, Green, {}, false},
        BoardCase{"FullBoardOfTwoPinksRefusesRed", kFourTwoPinks, {}, Red, {}, true},
        BoardCase{"FullBoardOfTwoPinksRefusesPurpleDouble", kFourTwoPinks, {}, {1, 0, 1}, {{0, 1}}, true},
        BoardCase{"RainbowCubeTakesPink",
                  {{{0, 0}, Black}, {{1, 0}, Black}, {{0, 1}, Black}},
                  {{{1, 1}, None}},
                  Pink,
                  {},
                  false},
        BoardCase{"TripleNeedsEveryCubeAccepted",
                  {{{0, 0}, Black}, {{1, 1}, {2, 0, 0}}},
                  {},
                  Red,
                  {{1, 0}, {0, 1}},
                  true},
        BoardCase{"AllBlack",
                  {{{0, 0}, Black}, {{1, 0}, Black}, {{0, 1}, Black}, {{1, 1}, Black}},
                  {},
                  Pink,
                  {},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Outcome, ReachingTheTargetExactlyWins) {
    levelConfig.TargetScore(3);
    AddGrid();
    OfferSecond();
    AddCube({0, 2}, Pink);
    AddCube({1, 2}, Pink);
    Drop(Pink, {2, 2});
    Advance(0.1);
    EXPECT_EQ(Score(), 3);
    // The win is noticed right after the explosion and input is locked, but the stage changes only
    // after a further delay.
    EXPECT_TRUE(game().isLevelCompleted());
    EXPECT_TRUE(game().isInputInterruption());
    EXPECT_EQ(CurrentStage(), Stage::GameStage);
    Advance(1.0);
    EXPECT_EQ(CurrentStage(), Stage::FinishComplete);
}

TEST_F(Outcome, OnePointShortDoesNotWin) {
    // The run scores 3, one below the target.
    levelConfig.TargetScore(4);
    AddGrid();
    OfferSecond();
    ExplodeRow(2);
    Advance(1.5);
    EXPECT_FALSE(game().isLevelCompleted());
    EXPECT_EQ(CurrentStage(), Stage::GameStage);
}

TEST_F(Outcome, WinningMoveThatLeavesNoFitEndsInCompleteOnly) {
    // The run of three reaches the target while the waiting triple has no place, so this one drop
    // meets the conditions for a win and for a loss.
    levelConfig.TargetScore(3);
    AddGrid(3, 1);
    Offer(Pink, {{1, 0}, {0, 1}}, false);  // fits nowhere on one row
    AddCube({0, 0}, Pink);
    AddCube({1, 0}, Pink);
    Drop(Pink, {2, 0});
    std::vector<Stage> stages;
    // Records every change of stage frame by frame, so a FinishFail that came before or after the
    // win would appear in the list even if it was replaced later.
    for (int i = 0; i < 150; ++i) {
        Frame();
        if (stages.empty() || stages.back() != CurrentStage()) stages.push_back(CurrentStage());
    }
    EXPECT_EQ(stages, (std::vector<Stage>{Stage::GameStage, Stage::FinishComplete}));
}

}  // namespace
}  // namespace placement_test
