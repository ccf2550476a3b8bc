// The hammer and the brush aimed by tapping tiles, their tools' strikes and paint, and coin-locked tiles.
#include <gtest/gtest.h>

#include "common/PlacementFixture.hpp"
#include "engine/MeshRenderer.hpp"
#include "views/BlockBehaviour.hpp"
#include "views/ViewAssets.hpp"
#include "views/ViewTemplates.hpp"

namespace placement_test {
namespace {

class Boosters : public PlacementFixture {
  protected:
    Boosters() {
        blockConfig.PinkScore(1);
        Registry::SetBoosterCount(BoosterType::Hammer, 3);
        Registry::SetBoosterCount(BoosterType::ColorfulPaint, 3);
    }
    void Aim(BoosterType type, Int2 cell) {
        game().ReplaceBoosterUse(type);
        TapCell(cell);
    }
    static int Count(BoosterType type) { return Registry::GetBoosterCount(type); }
    // Flight, strike or paint, and the tool's way back to rest.
    void ToolDone() { Advance(1.8); }
};

TEST_F(Boosters, HammerOnAFreeTileDisarmsWithoutSpending) {
    AddGrid();
    OfferSecond();
    Frame();
    Aim(BoosterType::Hammer, {2, 2});
    EXPECT_FALSE(game().hasBoosterUse());
    EXPECT_FALSE(TileAt({2, 2})->hasBoosterType());
    EXPECT_EQ(Count(BoosterType::Hammer), 3);
}

TEST_F(Boosters, HammerSmashesACubeWithoutScore) {
    AddGrid();
    OfferSecond();
    AddCube({2, 2}, Pink);
    Frame();
    Aim(BoosterType::Hammer, {2, 2});
    EXPECT_FALSE(game().hasBoosterUse());
    EXPECT_EQ(TileAt({2, 2})->boosterType().Value, BoosterType::Hammer);
    EXPECT_EQ(Count(BoosterType::Hammer), 2);
    ASSERT_TRUE(hammer->Animating());

    game().ReplaceCameraShake(-1);
    Advance(0.8);
    EXPECT_NE(CubeAt({2, 2}), nullptr);  // still in the air
    ToolDone();
    EXPECT_EQ(CubeAt({2, 2}), nullptr);
    EXPECT_TRUE(TileAt({2, 2})->isEmpty());
    EXPECT_FALSE(TileAt({2, 2})->hasBoosterType());
    EXPECT_EQ(game().cameraShake().Value, 1);
    EXPECT_EQ(Score(), 0);
    EXPECT_FALSE(hammer->Animating());
}

TEST_F(Boosters, HammerBreaksWoodIntoAFreeTile) {
    AddGrid(2, 1);
    TileAt({1, 0})->isWooden(true);
    TileAt({1, 0})->isEmpty(false);
    OfferSecond();
    Frame();
    Aim(BoosterType::Hammer, {1, 0});
    EXPECT_EQ(Count(BoosterType::Hammer), 2);
    Advance(1.0);
    EXPECT_FALSE(TileAt({1, 0})->isWooden());
    EXPECT_TRUE(TileAt({1, 0})->isEmpty());
    EXPECT_EQ(CountAsset("WoodPieceParticle"), 1);
}

// While a tool of one type is in the air, a second aim of that type does nothing: still armed, nothing
// spent, the second cube untouched. Once the tool is back the booster works again.
TEST_F(Boosters, SecondAimWhileTheToolAnimatesWaits) {
    for (BoosterType type : {BoosterType::Hammer, BoosterType::ColorfulPaint}) {
        SCOPED_TRACE(int(type));
        AddGrid();
        OfferSecond();
        AddCube({0, 0}, Blue);
        AddCube({4, 4}, Blue);
        Frame();
        Aim(type, {0, 0});
        Advance(0.3);
        Aim(type, {4, 4});
        EXPECT_TRUE(game().hasBoosterUse());
        EXPECT_EQ(Count(type), 2);
        EXPECT_FALSE(TileAt({4, 4})->hasBoosterType());

        ToolDone();
        EXPECT_EQ(CubeAt({4, 4})->blockColor().Value, Blue);
        EXPECT_FALSE(CubeAt({4, 4})->isRainbow());
        TapCell({4, 4});  // still armed: this aim takes
        EXPECT_FALSE(game().hasBoosterUse());
        EXPECT_EQ(Count(type), 1);
        ToolDone();
        if (type == BoosterType::Hammer) {
            EXPECT_EQ(CubeAt({4, 4}), nullptr);
        } else {
            EXPECT_TRUE(CubeAt({4, 4})->isRainbow());
        }
        // Clear the board for the other tool.
        for (auto* e : game().GetGroup(GameMatcher::Tile()).entities())
            static_cast<GameEntity*>(e)->isDestroyed(true);
        Frame();
    }
}

TEST_F(Boosters, BrushOnAPinkCubeMakesARainbow) {
    AddGrid();
    OfferSecond();
    AddCube({2, 2}, Pink);
    Frame();
    Aim(BoosterType::ColorfulPaint, {2, 2});
    EXPECT_EQ(Count(BoosterType::ColorfulPaint), 2);
    Advance(1.2);
    EXPECT_FALSE(CubeAt({2, 2})->isRainbow());  // paints one second after arriving
    ToolDone();
    GameEntity* cube = CubeAt({2, 2});
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->isRainbow());
    EXPECT_EQ(cube->blockColor().Value, None);
    EXPECT_FALSE(TileAt({2, 2})->hasBoosterType());
}

TEST_F(Boosters, BrushPaintsAFullSizeRainbowCube) {
    AddGrid();
    OfferSecond();
    Frame();
    Aim(BoosterType::ColorfulPaint, {2, 2});
    Advance(1.6);
    GameEntity* cube = CubeAt({2, 2});
    ASSERT_NE(cube, nullptr);
    ASSERT_TRUE(cube->hasView());
    auto* view = dynamic_cast<BlockBehaviour*>(cube->view().IView);
    ASSERT_NE(view, nullptr);
    // The cube's own scale is the tile's from the start; it lands with a squash and rests at full size.
    EXPECT_EQ(view->GetTransform()->LocalScale(), Float3(TileSize));
    EXPECT_EQ(view->renderer->sharedMaterial, ViewMaterial(blockConfig.RainbowMaterial()));
    ToolDone();
    EXPECT_NEAR(view->renderer->GetTransform()->LossyScale().x, CubeSize * TileSize, 1e-4f);
    EXPECT_NEAR(view->renderer->GetTransform()->LossyScale().y, CubeSize * TileSize, 1e-4f);
}

TEST_F(Boosters, BrushOnAFreeTileCompletesARun) {
    AddGrid();
    OfferSecond();
    AddCube({0, 3}, Pink);
    AddCube({1, 3}, Pink);
    Frame();
    Aim(BoosterType::ColorfulPaint, {2, 3});
    ToolDone();
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(CubeAt({x, 3}), nullptr) << x;
    EXPECT_EQ(Score(), 2);  // the wildcard scores nothing
    EXPECT_EQ(game().comboCounter().Value, 1);
}

TEST_F(Boosters, BoosterTutorialTakesOnlyItsTargetAndCompletes) {
    AddGrid();
    OfferSecond();
    AddCube({1, 1}, Pink);
    AddCube({3, 3}, Pink);
    TutorialStep step;
    step.TutorialLevel = 1;
    step.Type = TutorialType::HammerBooster;
    step.HasTargetTile = true;
    step.TargetTilePositions = {{3, 3}};
    tutorialConfig.TutorialSteps({step});
    game().ReplacePlacedBlockCount(0);
    Frame();
    Aim(BoosterType::Hammer, {1, 1});
    EXPECT_TRUE(game().hasBoosterUse());
    EXPECT_EQ(Count(BoosterType::Hammer), 3);
    TapCell({3, 3});
    EXPECT_FALSE(game().hasBoosterUse());
    EXPECT_TRUE(game().isTutorialCompleted());
    EXPECT_TRUE(Registry::HammerBoosterTutorialCompleted());
}

TEST_F(Boosters, CoinTileOpensForItsPriceAndNotACoinLess) {
    AddGrid(2, 1);
    AddTargetTile({2, 0}, TargetType::Money, 50);
    OfferSecond();
    contexts().data.ReplaceCurrency(49);
    Frame();
    TapCell({2, 0});
    EXPECT_TRUE(TileAt({2, 0})->hasTarget());
    EXPECT_EQ(contexts().data.currency().Count, 49);

    contexts().data.ReplaceCurrency(50);
    TapCell({2, 0});
    EXPECT_FALSE(TileAt({2, 0})->hasTarget());
    EXPECT_TRUE(TileAt({2, 0})->isEmpty());
    EXPECT_EQ(contexts().data.currency().Count, 0);
    EXPECT_EQ(Registry::CoinCount(), 0);
    EXPECT_EQ(CountAsset("SmokeParticle"), 2);  // the view's puff above the tile and the opening's own
}

TEST_F(Boosters, ScoreTargetIsNotBoughtWithCoins) {
    AddGrid(2, 1);
    AddTargetTile({2, 0}, TargetType::Score, 5);
    OfferSecond();
    contexts().data.ReplaceCurrency(100);
    Frame();
    TapCell({2, 0});
    EXPECT_TRUE(TileAt({2, 0})->hasTarget());
    EXPECT_EQ(contexts().data.currency().Count, 100);
}

// A closed lock is no target for either tool: aiming there keeps the booster armed and in stock, and the
// lock as it was (a coin lock is not bought open by the same tap either).
struct LockCase {
    const char* name;
    BoosterType tool;
    int lock;  // 0 score target, 1 coin target, 2 locked tile
};

class LockAim : public Boosters, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockAim, DoesNothing) {
    const LockCase& c = GetParam();
    AddGrid(3, 1);
    AddCube({0, 0}, Pink);
    GameEntity* lock = TileAt({2, 0});
    lock->isEmpty(false);
    if (c.lock == 0) lock->AddTarget(TargetType::Score, 20);
    if (c.lock == 1) lock->AddTarget(TargetType::Money, 10);
    if (c.lock == 2) lock->isLocked(true);
    OfferSecond();
    contexts().data.ReplaceCurrency(100);
    Frame();
    Aim(c.tool, {2, 0});
    ToolDone();
    EXPECT_TRUE(game().hasBoosterUse() && game().boosterUse().BoosterType == c.tool);
    EXPECT_EQ(Count(c.tool), 3);
    EXPECT_FALSE(lock->hasBoosterType());
    EXPECT_FALSE(lock->isEmpty());
    EXPECT_EQ(lock->hasTarget(), c.lock != 2);
    EXPECT_EQ(lock->isLocked(), c.lock == 2);
    EXPECT_EQ(CubeAt({2, 0}), nullptr);
    EXPECT_EQ(contexts().data.currency().Count, 100);
}

INSTANTIATE_TEST_SUITE_P(Boosters, LockAim,
                         ::testing::Values(LockCase{"HammerOnScoreLock", BoosterType::Hammer, 0},
                                           LockCase{"HammerOnCoinLock", BoosterType::Hammer, 1},
                                           LockCase{"HammerOnLockedTile", BoosterType::Hammer, 2},
                                           LockCase{"BrushOnScoreLock", BoosterType::ColorfulPaint, 0},
                                           LockCase{"BrushOnCoinLock", BoosterType::ColorfulPaint, 1},
                                           LockCase{"BrushOnLockedTile", BoosterType::ColorfulPaint, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boosters, BrushOnTheLastFreeTilePlaysOn) {
    // The rainbow cube painted into the one free tile takes any block: the level goes on.
    blockConfig.CanChangeColorLevel2(true);
    AddGrid(2, 1);
    AddCube({0, 0}, Black);
    Offer(Pink);
    OfferSecond(Yellow);
    Frame();
    Aim(BoosterType::ColorfulPaint, {1, 0});
    ToolDone();
    Advance(1.5);
    ASSERT_NE(CubeAt({1, 0}), nullptr);
    EXPECT_TRUE(CubeAt({1, 0})->isRainbow());
    EXPECT_FALSE(game().isInputInterruption());
    EXPECT_EQ(contexts().level.levelStage().Stage, Stage::GameStage);
    EXPECT_FALSE(game().hasLastEmptyTile());
}

}  // namespace
}  // namespace placement_test
