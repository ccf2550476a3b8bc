// Tile views: collider, materials, lock, coin and value text, score unlocking, and the glows.

#include <gtest/gtest.h>

#include "common/ViewFixture.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Physics.hpp"
#include "engine/Text.hpp"
#include "views/TileBehaviour.hpp"

namespace view_test {
namespace {

// Checks how a tile's view follows its entity: the collider, the material, the lock, coin and
// value text, and the two glows. Tile creates an entity with a view, which exists from the next
// Frame on, while Cube creates plain data that is tied to a tile only by sharing its cell. Tests
// change components on the tile or on the game context, run Frame, and then read the view. The
// tutorial fixture at the end adds a one-step tutorial configuration, set before its tiles are
// created.
class TileViewTest : public ViewFixture {
  protected:
    GameEntity* Tile(Int2 cell) {
        // The cell's y becomes world z, since the board lies flat at height 0.
        GameEntity* e = Entity("Tile", Float3(float(cell.x), 0, float(cell.y)));
        e->AddTile(cell);
        // Tiles start empty; a test that needs an occupied or closed one clears the flag itself.
        e->isEmpty(true);
        return e;
    }
    // The cube has no asset and so gets no view.
    GameEntity* Cube(Int2 cell) {
        GameEntity* e = game().CreateEntity();
        e->AddBlockColor(Int3(1, 0, 0));
        e->AddTile(cell);
        return e;
    }
    static TileBehaviour* View(GameEntity* e) { return ViewOf<TileBehaviour>(e); }
    static std::string MaterialName(GameEntity* e) { return View(e)->renderer->sharedMaterial->name; }
    // Counts entities, not visible particles, and compares asset names because every effect shares
    // the Particle component.
    int Particles(const std::string& name) {
        int n = 0;
        for (auto* e : game().GetGroup(GameMatcher::Particle()).GetEntities(buffer)) {
            n += e->asset().Name == name ? 1 : 0;
        }
        return n;
    }
    // Working storage handed to GetEntities, so that each query need not bring its own list.
    std::vector<GameEntity*> buffer;
};

TEST_F(TileViewTest, GivesItsEntityTheColliderOnTheTileLayer) {
    GameEntity* e = Tile({2, 3});
    Frame();
    ASSERT_TRUE(e->hasCollider());
    // The collider must lead back to its entity, which is how a ray hit can be turned into a tile.
    EXPECT_EQ(contexts().GetEntityWithTileCollider(e->collider().Value), e);
    engine::RaycastHit hit;
    // The ray starts 2 units above cell (2, 3) and points straight down. The mask has only the
    // tile layer's bit set, so a collider left on another layer would be missed.
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({2, 2, 3}, {0, -1, 0}), hit, 1 << TileLayer));
    EXPECT_EQ(hit.collider, e->collider().Value);
    EXPECT_EQ(MaterialName(e), "TileUnlocked");
    EXPECT_FALSE(View(e)->lockSprite->ActiveSelf());
    EXPECT_FALSE(View(e)->coinSprite->ActiveSelf());
}

TEST_F(TileViewTest, MaterialFollowsWoodAndLock) {
    GameEntity* wood = Tile({0, 0});
    wood->isWooden(true);
    GameEntity* locked = Tile({1, 0});
    locked->isLocked(true);
    Frame();
    EXPECT_EQ(MaterialName(wood), "TileWood");
    EXPECT_EQ(MaterialName(locked), "TileLocked");
    // Clearing the flags on living tiles must bring the plain material back, so the view has to
    // react to removal as well as to setting.
    wood->isWooden(false);
    locked->isLocked(false);
    Frame();
    EXPECT_EQ(MaterialName(wood), "TileUnlocked");
    EXPECT_EQ(MaterialName(locked), "TileUnlocked");
}

TEST_F(TileViewTest, TargetsShowLockValueAndCoin) {
    GameEntity* score = Tile({0, 0});
    score->AddTarget(TargetType::Score, 40);
    GameEntity* money = Tile({1, 0});
    money->AddTarget(TargetType::Money, 50);
    Frame();
    // Both kinds of target look locked and show their value; only the coin and the place of the
    // text tell them apart.
    for (GameEntity* e : {score, money}) {
        EXPECT_EQ(MaterialName(e), "TileLocked");
        EXPECT_TRUE(View(e)->lockSprite->ActiveSelf());
        EXPECT_TRUE(View(e)->targetValueText->GetGameObject()->ActiveSelf());
    }
    EXPECT_EQ(View(score)->targetValueText->text, "40");
    EXPECT_EQ(View(money)->targetValueText->text, "50");
    EXPECT_FALSE(View(score)->coinSprite->ActiveSelf());
    EXPECT_TRUE(View(money)->coinSprite->ActiveSelf());
    EXPECT_FLOAT_EQ(View(score)->targetValueText->GetTransform()->LocalPosition().x, 0.0f);
    // The number moves aside only where the coin is shown.
    EXPECT_FLOAT_EQ(View(money)->targetValueText->GetTransform()->LocalPosition().x, 0.105f);
}

TEST_F(TileViewTest, ScoreTargetOpensOnReachingItsValue) {
    GameEntity* score = Tile({0, 0});
    // Starts as not empty, so the flag turning true below can only come from the tile being
    // opened.
    score->isEmpty(false);
    score->AddTarget(TargetType::Score, 40);
    GameEntity* money = Tile({1, 0});
    money->isEmpty(false);
    // 30 lies below the final score of 40, so this tile would open too if score counted towards
    // coin targets.
    money->AddTarget(TargetType::Money, 30);
    Frame();
    // One point short must change nothing, while exactly 40 opens the tile: the comparison
    // includes the target value.
    game().ReplaceScore(39);
    Frame();
    EXPECT_TRUE(score->hasTarget());
    game().ReplaceScore(40);
    Frame();
    EXPECT_FALSE(score->hasTarget());
    EXPECT_TRUE(score->isEmpty());
    EXPECT_EQ(MaterialName(score), "TileUnlocked");
    EXPECT_FALSE(View(score)->lockSprite->ActiveSelf());
    ASSERT_EQ(Particles("SmokeParticle"), 1);
    // The smoke appears one unit above the tile at the origin. Index 0 is the smoke entity only
    // while no other particle exists.
    EXPECT_EQ(game().GetGroup(GameMatcher::Particle()).GetEntities(buffer)[0]->position().Value,
              Float3(0, 1, 0));
    // A coin target never opens by score.
    EXPECT_TRUE(money->hasTarget());
    EXPECT_FALSE(money->isEmpty());
}

TEST_F(TileViewTest, ArmedHammerLightsCubesAndWoodAndDisarmingClears) {
    GameEntity* free = Tile({0, 0});
    GameEntity* withCube = Tile({1, 0});
    withCube->isEmpty(false);
    // Placed on the same cell as the tile above; the shared cell is all that connects the two.
    Cube({1, 0});
    GameEntity* wood = Tile({2, 0});
    wood->isEmpty(false);
    wood->isWooden(true);
    Frame();
    game().ReplaceBoosterUse(BoosterType::ColorfulPaint);
    Frame();
    // The brush is armed first and lights nothing, so the glows below belong to the hammer.
    EXPECT_FALSE(View(withCube)->glow->ActiveSelf());
    game().ReplaceBoosterUse(BoosterType::Hammer);
    Frame();
    EXPECT_FALSE(View(free)->glow->ActiveSelf());
    EXPECT_TRUE(View(withCube)->glow->ActiveSelf());
    // This tile has no cube on it; being wooden is enough to make it a target for the hammer.
    EXPECT_TRUE(View(wood)->glow->ActiveSelf());
    game().RemoveBoosterUse();
    Frame();
    for (GameEntity* e : {free, withCube, wood})
        EXPECT_FALSE(View(e)->glow->ActiveSelf());
}

TEST_F(TileViewTest, LastEmptyTileWarnsOnThatTileOnly) {
    GameEntity* a = Tile({0, 0});
    GameEntity* b = Tile({1, 0});
    Frame();
    game().ReplaceLastEmptyTile(Int2(1, 0));
    Frame();
    EXPECT_FALSE(View(a)->glowRed->ActiveSelf());
    // The component holds a cell, and each tile compares it with its own, so only the tile at (1,
    // 0) warns.
    EXPECT_TRUE(View(b)->glowRed->ActiveSelf());
    game().RemoveLastEmptyTile();
    Frame();
    EXPECT_FALSE(View(b)->glowRed->ActiveSelf());
}

TEST_F(TileViewTest, PooledTileComesBackWithoutGlows) {
    GameEntity* a = Tile({0, 0});
    Frame();
    TileBehaviour* view = View(a);
    // Turned on by hand, while the red glow comes from the component, so both are lit when the
    // view goes back to the pool.
    view->ShowGlow();
    game().ReplaceLastEmptyTile(Int2(0, 0));
    Frame();
    ASSERT_TRUE(view->glowRed->ActiveSelf());
    a->isDestroyed(true);
    Frame();
    // The last-empty-tile component is still set to (0, 0). The new tile sits on (3, 3), so the
    // red glow must not return, and what the old tile showed must be gone.
    GameEntity* b = Tile({3, 3});
    Frame();
    ASSERT_EQ(View(b), view);
    EXPECT_FALSE(view->glow->ActiveSelf());
    EXPECT_FALSE(view->glowRed->ActiveSelf());
}

class TileTutorialTest : public TileViewTest {
  protected:
    void Step(TutorialType type, std::vector<Int2> targets) {
        TutorialStep step;
        step.TutorialLevel = 1;
        step.Type = type;
        // As in the shipped steps: the booster lessons name a target but no drop target.
        step.HasTargetTile = type != TutorialType::HammerBooster && type != TutorialType::BrushBooster;
        step.TargetTilePositions = std::move(targets);
        // The whole tutorial consists of this one step, so a later call replaces the earlier
        // lesson.
        tutorialConfig.TutorialSteps({step});
    }
};

TEST_F(TileTutorialTest, NextTargetTileGlowsAndCompletionClears) {
    Step(TutorialType::Merge, {{0, 0}, {1, 0}});
    // The count of placed blocks serves as an index into the targets: with one placed, the next is
    // entry 1, the cell (1, 0).
    game().ReplacePlacedBlockCount(1);
    GameEntity* a = Tile({0, 0});
    GameEntity* b = Tile({1, 0});
    Frame();
    EXPECT_FALSE(View(a)->glow->ActiveSelf());
    EXPECT_TRUE(View(b)->glow->ActiveSelf());
    game().isTutorialCompleted(true);
    Frame();
    // Completing the tutorial clears the glow even though the step and the count have not changed.
    EXPECT_FALSE(View(b)->glow->ActiveSelf());
}

TEST_F(TileTutorialTest, BoosterStepsLightTheirTargetAndFinishedListsLightNothing) {
    // "Tap the glowing tile": a booster lesson's target glows, and only it.
    for (TutorialType type : {TutorialType::HammerBooster, TutorialType::BrushBooster}) {
        Step(type, {{0, 0}});
        GameEntity* target = Tile({0, 0});
        GameEntity* other = Tile({1, 0});
        Frame();
        EXPECT_TRUE(View(target)->glow->ActiveSelf());
        EXPECT_FALSE(View(other)->glow->ActiveSelf());
        // Clears both cells before the next pass, so no tile from the first lesson shares a cell
        // with one from the second.
        target->isDestroyed(true);
        other->isDestroyed(true);
        Frame();
    }

    // More placements than targets: no tile is the next one, and nothing breaks.
    Step(TutorialType::Placement, {{0, 0}});
    // The list has one entry and the count is 1, so the index points just past the end and must be
    // checked before it is used.
    game().ReplacePlacedBlockCount(1);
    GameEntity* b = Tile({0, 1});
    Frame();
    EXPECT_FALSE(View(b)->glow->ActiveSelf());
}

}  // namespace
}  // namespace view_test
