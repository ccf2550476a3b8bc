// Picking, dragging, dropping and placing blocks through the engine's pointer.
#include <gtest/gtest.h>

#include "common/PlacementFixture.hpp"

namespace placement_test {
namespace {

// Counts how often a cube's view was asked to pulse its dots icon.
struct PulseCounter final : IDotsIconAnimationListener {
    int count = 0;
    void OnDotsIconAnimation(GameEntity*) override { ++count; }
};

class Placement : public PlacementFixture {
  protected:
    // The held block flies back to its slot at speed 20 and regains its slot scale.
    void ExpectReturned(GameEntity* block, Float3 slot) {
        ASSERT_TRUE(block->IsEnabled());
        EXPECT_FALSE(block->isDestroyed());
        EXPECT_TRUE(block->isMainBlock());
        ASSERT_TRUE(block->hasDoMove());
        EXPECT_EQ(block->doMove().Position, slot);
        EXPECT_FLOAT_EQ(block->doMove().Time, 20.0f);
        EXPECT_EQ(block->scale().Value, Extentions::GetBlockScale(block));
        EXPECT_EQ(input->HeldBlock(), nullptr);
    }
};

TEST_F(Placement, DraggedBlockRidesAtHeightTwoOverItsLandingPointAtBoardScale) {
    AddGrid();
    GameEntity* block = Offer(Pink);
    Frame();
    Press(ScreenOf(block->position().Value));
    ASSERT_EQ(input->HeldBlock(), block);
    EXPECT_EQ(block->scale().Value, Float3(TileSize));

    // Lifted, it covers on screen the ground point the finger offset puts it over.
    const Float3 ground(0.5f, 0.0f, 1.0f);
    Hold(GroundScreenOf(ground));
    const Float3 p = block->position().Value;
    const engine::Float2 seen = ScreenOf(p);
    const engine::Float2 landing = GroundScreenOf(ground + Float3(0.0f, 0.0f, 0.6f));
    EXPECT_NEAR(seen.x, landing.x, 0.5f);
    EXPECT_NEAR(seen.y, landing.y, 0.5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-3f);
}

// A finger (or pen) keeps the configured offset so the hand does not hide the block; a mouse uses its small
// one. The pointer's kind comes with the engine's pointer events.
TEST_F(Placement, DragOffsetFollowsThePointersKind) {
    gameConfig.MouseOffset({0.0f, 0.0f, 0.15f});
    const struct {
        engine::PointerKind kind;
        float offset;
    } cases[] = {{engine::PointerKind::Touch, 0.6f},
                 {engine::PointerKind::Mouse, 0.15f},
                 {engine::PointerKind::Pen, 0.6f}};
    AddGrid();
    GameEntity* block = Offer(Pink);
    Frame();
    const Float3 slot = block->position().Value;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const engine::Float2 pick = ScreenOf(slot);
        headless->SetPointer(pick.x, pick.y, true, c.kind);
        Frame();
        ASSERT_EQ(input->HeldBlock(), block);
        const Float3 ground(0.5f, 0.0f, 1.0f);
        const engine::Float2 at = GroundScreenOf(ground);
        headless->SetPointer(at.x, at.y, true, c.kind);
        Frame();
        const engine::Float2 seen = ScreenOf(block->position().Value);
        const engine::Float2 landing = GroundScreenOf(ground + Float3(0.0f, 0.0f, c.offset));
        EXPECT_NEAR(seen.x, landing.x, 0.5f);
        EXPECT_NEAR(seen.y, landing.y, 0.5f);
        // Carried back over the slot and let go there: home for the next kind.
        headless->SetPointer(pick.x, pick.y, true, c.kind);
        Frame();
        headless->SetPointer(pick.x, pick.y, false, c.kind);
        Frame();
        Advance(1.0);
    }
}

TEST_F(Placement, SingleOnAFreeTileBecomesABoardCube) {
    AddGrid();
    GameEntity* block = Offer(Pink);
    OfferSecond();
    Frame();
    Drag(block, {1, 2});
    EXPECT_FALSE(block->IsEnabled());  // destroyed at the end of the frame
    GameEntity* cube = CubeAt({1, 2});
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->blockColor().Value, Pink);
    EXPECT_EQ(cube->position().Value, WorldOf({1, 2}));
    EXPECT_FALSE(TileAt({1, 2})->isEmpty());
    EXPECT_TRUE(cube->hasView());  // the view gives it its collider in the same frame
    EXPECT_EQ(game().cameraShake().Value, 1);
    EXPECT_EQ(CountAsset("BlockPlaceSound"), 1);
}

TEST_F(Placement, DoubleOverTwoFreeTilesFillsBoth) {
    AddGrid();
    GameEntity* block = Offer(Blue, {{1, 0}});
    OfferSecond();
    Frame();
    Drag(block, {2, 4});
    ASSERT_NE(CubeAt({2, 4}), nullptr);
    ASSERT_NE(CubeAt({3, 4}), nullptr);
    EXPECT_EQ(CubeAt({3, 4})->blockColor().Value, Blue);
    EXPECT_EQ(CountAsset("BlockPlaceSound"), 2);
}

TEST_F(Placement, RefusedDropsFlyBackToTheSlot) {
    AddGrid();
    const Float3 slot = gameConfig.MainBlockGenerationAreaPosition();
    // A Triple whose main cube is on the last column: its right-hand cube would be off the board.
    GameEntity* triple = Offer(Pink, {{1, 0}, {0, 1}});
    Frame();
    Drag(triple, {4, 1});
    ExpectReturned(triple, slot);
    EXPECT_EQ(CubeAt({4, 1}), nullptr);
    EXPECT_TRUE(TileAt({4, 1})->isEmpty());

    // Caught again while still flying home, then released with the main cube over no tile at all: it
    // still goes back to the slot, not to where it was caught.
    ASSERT_NE(triple->position().Value, slot);
    DragToWorld(triple, {0.0f, 0.0f, -6.0f});
    ExpectReturned(triple, slot);

    // After flying home it can be picked up again and placed.
    Advance(1.0);
    EXPECT_EQ(triple->position().Value, slot);
    Drag(triple, {1, 1});
    EXPECT_NE(CubeAt({2, 1}), nullptr);
    EXPECT_NE(CubeAt({1, 2}), nullptr);
}

// Picked up while still growing into its slot or flying to it: the finger owns the block from then on, so
// neither the growth nor the flight pulls at it during the drag, and a refused drop sends it to that slot.
TEST_F(Placement, BlockCaughtWhileGrowingOrFlyingFollowsOnlyTheFinger) {
    AddGrid();
    GameEntity* block = Offer(Pink, {{1, 0}});
    const Float3 slot = block->position().Value;
    const Float3 slotScale = block->scale().Value;
    Frame();
    block->ReplaceScale(Float3(0.2f));
    block->ReplaceDoScale(slotScale, 50.0f, 0.0f, nullptr);
    block->ReplacePosition(slot + Float3(0.3f, 0.0f, 0.0f));
    block->ReplaceDoMove(slot, 50.0f, 0.0f, nullptr);
    Press(ScreenOf(block->position().Value));
    ASSERT_EQ(input->HeldBlock(), block);
    EXPECT_FALSE(block->hasDoScale());
    EXPECT_FALSE(block->hasDoMove());
    const Float3 ground(0.5f, 0.0f, -6.0f);
    Hold(GroundScreenOf(ground));
    Hold(GroundScreenOf(ground));
    EXPECT_EQ(block->scale().Value, Float3(TileSize));
    EXPECT_NEAR(ScreenOf(block->position().Value).x, GroundScreenOf(ground).x, 0.5f);
    Release(GroundScreenOf(ground));
    ExpectReturned(block, slot);
}

TEST_F(Placement, SecondSlotBlockShakesInsteadOfBeingPicked) {
    AddGrid();
    Offer(Pink);
    GameEntity* second = OfferSecond();
    Frame();
    const Float3 rest = second->position().Value;
    Press(ScreenOf(rest));
    EXPECT_EQ(input->HeldBlock(), nullptr);
    ASSERT_TRUE(second->hasDoShake());
    EXPECT_EQ(second->doShake().OriginalPosition, rest);
    // The shake system runs later in the press frame and has already taken one frame off.
    EXPECT_FLOAT_EQ(second->doShake().Duration, 0.1f - float(headless->FrameDelta()));
    EXPECT_FLOAT_EQ(second->doShake().Intensity, 0.05f);
    Release(ScreenOf(rest));
    Advance(0.3);
    EXPECT_EQ(second->position().Value, rest);
}

// One drop onto an occupied cell: the cube there, the held block, the setting, and what happens.
struct DropCase {
    const char* name;
    Int3 cube;
    bool cubeRainbow;
    Int3 held;
    bool heldRainbow;
    bool canChangeColorLevel2;
    bool accepted;
    bool pulse;
    Int3 after;  // the cube's composition afterwards
    bool afterRainbow;
};

class DropTable : public Placement, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTable, FollowsTheDropRule) {
    const DropCase& c = GetParam();
    blockConfig.CanChangeColorLevel2(c.canChangeColorLevel2);
    AddGrid();
    GameEntity* cube = AddCube({2, 2}, c.cube, c.cubeRainbow);
    GameEntity* block = Offer(c.held, {}, true, c.heldRainbow);
    OfferSecond();
    game().ReplaceComboCounter(3);
    Frame();
    PulseCounter pulses;
    cube->AddDotsIconAnimationListener(&pulses);

    Drag(block, {2, 2});
    EXPECT_EQ(block->IsEnabled(), !c.accepted);
    EXPECT_EQ(pulses.count, c.pulse ? 1 : 0);
    EXPECT_EQ(cube->blockColor().Value, c.after);
    EXPECT_EQ(cube->isRainbow(), c.afterRainbow);
    // A rainbow block ends the combo.
    EXPECT_EQ(game().comboCounter().Value, c.accepted && c.heldRainbow ? 0 : 3);
    cube->RemoveDotsIconAnimationListener(&pulses);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, DropTable,
    ::testing::Values(
        DropCase{"PinkOnPink", Pink, false, Pink, false, false, true, false, {2, 0, 0}, false},
        DropCase{"PinkOnTwoPink", {2, 0, 0}, false, Pink, false, false, false, true, {2, 0, 0}, false},
        DropCase{"PinkOnTwoPinkLevel2", {2, 0, 0}, false, Pink, false, true, false, true, {2, 0, 0}, false},
        DropCase{"YellowOnTwoPink", {2, 0, 0}, false, Yellow, false, false, false, true, {2, 0, 0}, false},
        DropCase{
            "YellowOnTwoPinkLevel2", {2, 0, 0}, false, Yellow, false, true, true, false, {2, 1, 0}, false},
        DropCase{"GreenOnTwoPink", {2, 0, 0}, false, Green, false, false, true, false, {2, 1, 1}, false},
        DropCase{"RedOnTwoPink", {2, 0, 0}, false, Red, false, false, false, true, {2, 0, 0}, false},
        DropCase{"AnythingOnBlack", Black, false, Yellow, false, true, false, false, Black, false},
        DropCase{"RainbowOnMixed", Red, false, None, true, false, true, false, Red, true},
        DropCase{"RainbowOnTwoPink", {2, 0, 0}, false, None, true, false, false, true, {2, 0, 0}, false},
        DropCase{"GreenOnEmptyRainbow", None, true, Green, false, false, true, false, Pink, true},
        DropCase{"BlueOnPinkRainbow", Pink, true, Blue, false, false, false, true, Pink, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Placement, PressWhileABoosterIsArmedDisarmsItAndPicksTheBlock) {
    AddGrid();
    GameEntity* block = Offer(Pink);
    Frame();
    game().ReplaceBoosterUse(BoosterType::Hammer);
    Press(ScreenOf(block->position().Value));
    EXPECT_EQ(input->HeldBlock(), block);
    EXPECT_FALSE(game().hasBoosterUse());
}

TEST_F(Placement, NothingMovesOutsideGameStageOrWhileInputIsInterrupted) {
    AddGrid();
    GameEntity* block = Offer(Pink);
    Frame();
    game().isInputInterruption(true);
    Press(ScreenOf(block->position().Value));
    EXPECT_EQ(input->HeldBlock(), nullptr);
    Release(ScreenOf(block->position().Value));

    game().isInputInterruption(false);
    contexts().level.ReplaceLevelStage(Stage::FinishFail);
    Press(ScreenOf(block->position().Value));
    EXPECT_EQ(input->HeldBlock(), nullptr);
}

// A held block destroyed by a level reset leaves its entity object to someone else; the next press must
// not send that newcomer flying to the old slot.
TEST_F(Placement, HeldBlockLostToAResetIsForgotten) {
    AddGrid();
    GameEntity* block = Offer(Pink);
    Frame();
    Press(ScreenOf(block->position().Value));
    ASSERT_EQ(input->HeldBlock(), block);
    block->isDestroyed(true);
    Frame();
    GameEntity* reused = game().CreateEntity();
    reused->AddPosition({5.0f, 0.0f, 5.0f});
    reused->AddScale(Float3(1.0f));
    EXPECT_EQ(input->HeldBlock(), nullptr);
    Press(ScreenOf({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(reused->hasDoMove());
    EXPECT_EQ(reused->scale().Value, Float3(1.0f));
}

class PlacementTutorial : public Placement {
  protected:
    void Step(TutorialType type, std::vector<Int2> targets, bool moveHand = true) {
        TutorialStep step;
        step.TutorialLevel = 1;
        step.Type = type;
        step.HasTargetTile = true;
        step.MoveHand = moveHand;
        step.TargetTilePositions = std::move(targets);
        tutorialConfig.TutorialSteps({step});
        game().ReplacePlacedBlockCount(0);
    }
};

TEST_F(PlacementTutorial, DropsOnlyOnTheTargetAndCompletesAtTheEndOfTheList) {
    AddGrid();
    Step(TutorialType::Placement, {{1, 1}, {3, 3}});
    GameEntity* first = Offer(Pink);
    OfferSecond();
    Frame();
    Drag(first, {2, 2});
    EXPECT_TRUE(first->IsEnabled());
    EXPECT_EQ(CubeAt({2, 2}), nullptr);
    // The hand points from the main slot at the current target.
    ASSERT_TRUE(game().hasTutorialHand());
    EXPECT_TRUE(game().tutorialHand().Show);
    EXPECT_EQ(game().tutorialHand().StartPosition, gameConfig.MainBlockGenerationAreaPosition());
    EXPECT_EQ(game().tutorialHand().EndPosition, WorldOf({1, 1}));

    Advance(1.0);
    Drag(first, {1, 1});
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_EQ(game().placedBlockCount().Value, 1);
    EXPECT_EQ(game().tutorialHand().EndPosition, WorldOf({3, 3}));
    EXPECT_FALSE(game().isTutorialCompleted());

    GameEntity* second = Offer(Yellow);
    Frame();
    Drag(second, {3, 3});
    EXPECT_EQ(game().placedBlockCount().Value, 2);
    EXPECT_TRUE(game().isTutorialCompleted());
    EXPECT_TRUE(Registry::PlacementTutorialCompleted());
    EXPECT_FALSE(game().tutorialHand().Show);
}

TEST_F(PlacementTutorial, MergeStepExpectsTheThirdDropInColumnTwo) {
    AddGrid();
    Step(TutorialType::Merge, {{0, 0}, {1, 0}, {4, 3}, {4, 3}}, false);
    game().ReplacePlacedBlockCount(2);
    GameEntity* block = Offer(Pink);
    OfferSecond();
    Frame();
    Drag(block, {4, 3});
    EXPECT_TRUE(block->IsEnabled());
    Advance(1.0);
    Drag(block, {2, 3});
    EXPECT_FALSE(block->IsEnabled());
    EXPECT_NE(CubeAt({2, 3}), nullptr);
}

TEST_F(PlacementTutorial, NoBlockCanBePickedDuringABoosterStep) {
    AddGrid();
    Step(TutorialType::HammerBooster, {{1, 1}}, false);
    GameEntity* block = Offer(Pink);
    Frame();
    Press(ScreenOf(block->position().Value));
    EXPECT_EQ(input->HeldBlock(), nullptr);
}

}  // namespace
}  // namespace placement_test
