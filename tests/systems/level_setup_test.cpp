/*
 * Checks how a level is seeded, built, restarted and cleared. A test writes tile records into the
 * level config, constructs the systems, sets a stage and calls Execute by hand, since no engine
 * loop runs them here. The adjustment system turns the records into tile and cube entities, which
 * the tests then find by cell. Leaving a level merely flags its entities as destroyed, and a
 * separate cleanup pass removes them, so several tests depend on whether that pass has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/BoardFixture.hpp"
#include "ecs/GameEventSystems.hpp"
#include "systems/BlockGenerateSystem.hpp"
#include "systems/DataInitializerSystem.hpp"
#include "systems/Extentions.hpp"
#include "systems/LevelAdjustmentSystem.hpp"

namespace {

Tile Record(Int2 cell) {
    Tile t;
    t.Position = cell;
    return t;
}

// Records come out row by row, so cell (x, y) is at index y * columns + x. In a board of one row
// the index is simply x.
std::vector<Tile> Rectangle(int columns, int rows) {
    std::vector<Tile> tiles;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            tiles.push_back(Record({x, y}));
    return tiles;
}

class LevelSetup : public BoardFixture {
  protected:
    // The size and the records are set independently, so a test can make them disagree.
    void Level(Int2 size, std::vector<Tile> tiles) {
        levelConfig.GridSize(size);
        levelConfig.Tiles(std::move(tiles));
    }
    // The method has the same name as the enum, so the parameter type needs the leading ::. Calls
    // can still write Stage::GameStage, because a name before :: is looked up among types and
    // namespaces and skips functions.
    void Stage(::Stage stage) { contexts().level.ReplaceLevelStage(stage); }
    GameEntity* TileAt(Int2 cell) { return contexts().GetEntityWithTilePosition(cell); }
    GameEntity* CubeAt(Int2 cell) { return contexts().GetEntityWithBlockInTile(cell); }
    int Count(const ecs::Matcher& m) { return game().GetGroup(m).count(); }
};

TEST_F(LevelSetup, DataInitialiserSeedsTheSingletons) {
    // The saved values are written first because Initialize copies them into the contexts.
    Registry::CoinCount(340);
    Registry::LevelNo(6);
    DataInitializerSystem(contexts()).Initialize();
    auto& data = contexts().data;
    EXPECT_EQ(data.earning().Value, 75);
    EXPECT_EQ(data.currency().Count, 340);
    EXPECT_EQ(data.levelNumber().Number, 6);
    EXPECT_FLOAT_EQ(data.dpi().Dpi, 200.0f);  // the headless screen reports no density
    // The width is divided by the ratio of the screen height to 1920. At a height of 1920 that
    // ratio is 1, so 1080 by 1920 stays as it is.
    EXPECT_EQ(data.screenSize().Size, Float2(1080.0f / (1920.0f / 1920.0f), 1920.0f));
    EXPECT_EQ(contexts().level.levelStage().Stage, Stage::MainMenu);
    EXPECT_EQ(game().comboCounter().Value, 0);
    EXPECT_EQ(game().comboTimer().Value, 0.0f);
    EXPECT_TRUE(game().comboColor().Colors.empty());
}

// Expected tile scale, and the positions of cell (0, 0) and of the opposite corner, for a square
// board with size cells on a side.
struct GridCase {
    int size;
    float scale;
    Float3 first, last;
};

class GridFigures : public LevelSetup, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridFigures, TilesAreSizedAndCentred) {
    const GridCase& c = GetParam();
    Level({c.size, c.size}, Rectangle(c.size, c.size));
    LevelAdjustmentSystem system(contexts());
    Stage(Stage::GameStage);
    system.Execute();

    // For 5 by 5 the width allows (5.6 - 4 * 0.1) / 5 = 1.04 and the height (5.8 - 0.4) / 5 =
    // 1.08, and the smaller wins. The board is then 5.6 wide, so the first tile is centred at x =
    // -2.8 + 0.52 = -2.28. In depth 0.2 is left over and split evenly, which gives z = -1.8 + 0.1
    // + 0.52 = -1.18.
    EXPECT_FLOAT_EQ(game().tileScale().Value.x, c.scale);
    const Float3 first = TileAt({0, 0})->position().Value;
    const Float3 last = TileAt({c.size - 1, c.size - 1})->position().Value;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(first[i], c.first[i], 1e-5f) << i;
        EXPECT_NEAR(last[i], c.last[i], 1e-5f) << i;
    }
    EXPECT_NEAR(first.x, -last.x, 1e-5f);  // centred on x = 0 even when wider than the limits
    EXPECT_EQ(Count(GameMatcher::Tile()), c.size * c.size);
}

// Default limits (2.8, 4) and (-2.8, -1.8), spacing 0.1, scale 1 to 1.8.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GridFigures,
    ::testing::Values(GridCase{5, 1.04f, {-2.28f, 0, -1.18f}, {2.28f, 0, 3.38f}},
                      // w 2.75, h 2.85: capped at 1.8; W = H = 3.7, z0 = -1.8 + 1.05 + 0.9
                      GridCase{2, 1.8f, {-0.95f, 0, 0.15f}, {0.95f, 0, 2.05f}},
                      // below 1: raised to 1; W = H = 10.9, z0 = -1.8 - 2.55 + 0.5
                      GridCase{10, 1.0f, {-4.95f, 0, -3.85f}, {4.95f, 0, 6.05f}}));

TEST_F(LevelSetup, RecordsBecomeTilesAndCubes) {
    std::vector<Tile> tiles = Rectangle(4, 1);
    tiles[0].IsWooden = true;
    tiles[0].IsTarget = true;
    tiles[0].TargetType = TargetType::Money;
    tiles[0].TargetValue = 50;
    // HasBlock stays false here: the rainbow flag alone must be enough to produce a cube, one with
    // no colour in it.
    tiles[1].IsRainbow = true;
    tiles[2].IsRainbow = true;
    tiles[2].HasBlock = true;
    tiles[2].BlockColor = {0, 2, 0};
    tiles[3].HasBlock = true;
    tiles[3].BlockColor = {1, 0, 1};
    Level({4, 1}, tiles);
    LevelAdjustmentSystem system(contexts());
    Stage(Stage::GameStage);
    system.Execute();

    auto* closed = TileAt({0, 0});
    EXPECT_TRUE(closed->isWooden());
    // A wooden tile does not count as empty even though no cube lies on it.
    EXPECT_FALSE(closed->isEmpty());
    EXPECT_EQ(closed->target().Type, TargetType::Money);
    EXPECT_EQ(closed->target().OpeningValue, 50);
    EXPECT_EQ(closed->asset().Name, "Tile");
    EXPECT_EQ(CubeAt({0, 0}), nullptr);

    // Row 1 does not exist on this board, so the lookup finds nothing and returns null.
    EXPECT_TRUE(CubeAt({1, 1}) == nullptr);
    ASSERT_NE(CubeAt({1, 0}), nullptr);
    EXPECT_TRUE(CubeAt({1, 0})->isRainbow());
    EXPECT_EQ(CubeAt({1, 0})->blockColor().Value, Int3(0, 0, 0));
    EXPECT_TRUE(CubeAt({2, 0})->isRainbow());
    EXPECT_EQ(CubeAt({2, 0})->blockColor().Value, Int3(0, 2, 0));
    EXPECT_FALSE(CubeAt({3, 0})->isRainbow());
    EXPECT_EQ(CubeAt({3, 0})->blockColor().Value, Int3(1, 0, 1));
    EXPECT_EQ(CubeAt({3, 0})->asset().Name, "Block");
    EXPECT_EQ(CubeAt({3, 0})->position().Value, TileAt({3, 0})->position().Value);
    for (int x = 1; x < 4; ++x)
        EXPECT_FALSE(TileAt({x, 0})->isEmpty()) << x;
}

TEST_F(LevelSetup, LevelStartResetsThePerLevelState) {
    Level({2, 1}, Rectangle(2, 1));
    LevelAdjustmentSystem system(contexts());
    // These values all differ from what a fresh level should have, so a reset that was skipped
    // shows up below.
    game().ReplaceScore(40);
    game().ReplaceComboCounter(3);
    game().isInputInterruption(true);
    game().isLevelCompleted(true);
    game().ReplaceLastEmptyTile({1, 0});
    auto* camera = game().CreateEntity();
    camera->AddCameraOffset(2.0f, {1, 1, 1});
    auto* target = game().CreateEntity();
    target->isCameraTarget(true);
    target->AddPosition({3, 3, 3});

    Stage(Stage::GameStage);
    system.Execute();
    EXPECT_EQ(game().score().Value, 0);
    EXPECT_EQ(game().comboCounter().Value, 0);
    EXPECT_EQ(game().generatedBlockCount().Value, 0);
    EXPECT_FALSE(game().isInputInterruption());
    EXPECT_FALSE(game().isLevelCompleted());
    EXPECT_FALSE(game().hasLastEmptyTile());
    EXPECT_EQ(camera->cameraOffset().CameraX, 0.0f);
    // The camera entity was created without a selected camera, so the level start has to add that
    // component as well as reset the offset.
    EXPECT_EQ(camera->selectedCamera().Index, 0);
    EXPECT_EQ(target->position().Value, Float3(0));

    // A second GameStage while built builds nothing.
    Stage(Stage::GameStage);
    system.Execute();
    // Two tiles, not four: the second start must not lay another board over the first.
    EXPECT_EQ(Count(GameMatcher::Tile()), 2);
}

TEST_F(LevelSetup, MainMenuFlagsTheBoardButKeepsScoreAndCamera) {
    Level({2, 1}, Rectangle(2, 1));
    LevelAdjustmentSystem system(contexts());
    Stage(Stage::GameStage);
    system.Execute();
    AddCube({0, 0}, {1, 0, 0});
    auto* offered = AddOffered({0, 1, 0});
    auto* sound = Extentions::CreateSoundEntity(contexts(), {0, 0, 0}, "BlockPlaceSound");
    auto* particle = Extentions::CreateParticleEntity(contexts(), {0, 0, 0}, "Explosion");
    auto* camera = game().CreateEntity();
    camera->AddCameraOffset(0.0f, {0, 0, 0});
    game().ReplaceScore(12);
    // The pointers are fetched before the stage changes, because flagged entities can no longer be
    // found by cell.
    auto* tile = TileAt({1, 0});
    auto* cube = CubeAt({0, 0});

    Stage(Stage::MainMenu);
    system.Execute();
    // The board, the offered block and the short-lived sound and particle entities are flagged
    // together. The camera is not part of the level and must survive.
    for (auto* e : {tile, cube, offered, sound, particle})
        EXPECT_TRUE(e->isDestroyed());
    EXPECT_EQ(TileAt({0, 0}), nullptr);  // flagged entities leave the indices at once
    EXPECT_FALSE(camera->isDestroyed());
    EXPECT_EQ(game().score().Value, 12);
    EXPECT_EQ(game().generatedBlockCount().Value, 0);
}

TEST_F(LevelSetup, ARestartEndsTheOldAttemptsFollowUpsAndCombo) {
    Level({2, 1}, Rectangle(2, 1));
    LevelAdjustmentSystem system(contexts());
    Stage(Stage::GameStage);
    system.Execute();
    // A combo update still pending from the last drop, and a long combo running.
    bool ran = false;
    auto* pending = game().CreateEntity();
    // The action has 0.2 s left when the restart comes. It belongs to the old attempt and would
    // otherwise change the combo of the new one.
    pending->AddDoAction(0.2f, [&ran] { ran = true; });
    game().ReplaceComboCounter(5);
    game().ReplaceComboColor({Color(1, 0, 0, 1)});
    game().ReplaceBoosterUse(BoosterType::Hammer);

    Stage(Stage::Restart);
    system.Execute();
    EXPECT_TRUE(pending->isDestroyed());
    EXPECT_EQ(game().comboCounter().Value, 0) << "before the slots refill this frame";
    EXPECT_TRUE(game().comboColor().Colors.empty());
    EXPECT_FALSE(game().hasBoosterUse());
    // Flagging the entity must drop the action, not run it early.
    EXPECT_FALSE(ran);
}

TEST_F(LevelSetup, RestartTakesTwoFramesAndRefillsBeforeTheBoardExists) {
    Level({4, 4}, Rectangle(4, 4));
    levelConfig.TargetScore(100);
    LevelAdjustmentSystem adjust(contexts());
    BlockGenerateSystem generate(contexts());
    GameCleanupSystems cleanup(contexts());
    // The order matters: adjustment clears or builds the board, generation fills the slots from
    // what it left, and cleanup then removes the flagged entities, so the next frame starts
    // without them.
    auto frame = [&] {
        adjust.Execute();
        generate.Execute();
        cleanup.Cleanup();
    };
    Stage(Stage::GameStage);
    frame();
    ASSERT_EQ(Count(GameMatcher::Tile()), 16);

    Stage(Stage::Restart);
    frame();  // clearing frame: the stage becomes GameStage and the slots refill on an empty board
    EXPECT_EQ(contexts().level.levelStage().Stage, Stage::GameStage);
    EXPECT_EQ(Count(GameMatcher::Tile()), 0);
    // Tiles are excluded and this level has no cubes on its board, so the group holds just the
    // blocks offered in the slots.
    const auto offered =
        GameMatcher::AllOf({GameComponentsLookup::BlockColor}).NoneOf({GameComponentsLookup::Tile});
    EXPECT_EQ(Count(offered), 2);
    for (auto* block : game().GetGroup(offered).entities())
        EXPECT_FALSE(static_cast<GameEntity*>(block)->hasBlockGroup());  // no empty tiles: Singles
    EXPECT_EQ(game().generatedBlockCount().Value, 2);
    EXPECT_NE(game().mainBlockEntity(), nullptr);

    frame();  // the board is rebuilt
    EXPECT_EQ(Count(GameMatcher::Tile()), 16);
    // Rebuilding the board must not refill slots that are already full.
    EXPECT_EQ(Count(offered), 2);
}

TEST_F(LevelSetup, RestartWhileABlockIsMainLeavesOneMainBlock) {
    Level({3, 3}, Rectangle(3, 3));
    LevelAdjustmentSystem adjust(contexts());
    BlockGenerateSystem generate(contexts());
    Stage(Stage::GameStage);
    adjust.Execute();
    generate.Execute();
    // No cleanup runs in this test, so the old block's object is not released for reuse. That
    // keeps the pointer valid and makes the comparison with the new main block meaningful.
    auto* oldMain = game().mainBlockEntity();
    ASSERT_NE(oldMain, nullptr);

    Stage(Stage::Restart);
    adjust.Execute();
    generate.Execute();                        // old blocks only flagged; a new main block is chosen
    auto* newMain = game().mainBlockEntity();  // would throw with two carriers
    ASSERT_NE(newMain, nullptr);
    EXPECT_NE(newMain, oldMain);
    EXPECT_FALSE(newMain->isDestroyed());
}

TEST_F(LevelSetup, TutorialHandStartsAtTheMainSlot) {
    Level({3, 1}, Rectangle(3, 1));
    // A position set by the test shows that the hand's start is read from the config.
    gameConfig.MainBlockGenerationAreaPosition({0.5f, 1.0f, -3.0f});
    TutorialStep step;
    step.TutorialLevel = 1;
    step.MoveHand = true;
    step.TargetTilePositions = {{2, 0}};
    tutorialConfig.TutorialSteps({step});
    LevelAdjustmentSystem system(contexts());
    Stage(Stage::GameStage);
    system.Execute();
    EXPECT_EQ(game().placedBlockCount().Value, 0);
    EXPECT_FALSE(game().isTutorialCompleted());
    EXPECT_TRUE(game().tutorialHand().Show);
    EXPECT_EQ(game().tutorialHand().StartPosition, Float3(0.5f, 1.0f, -3.0f));
    // The hand ends at the world position of the target tile, so the tiles have to be built before
    // the hand is set up.
    EXPECT_EQ(game().tutorialHand().EndPosition, TileAt({2, 0})->position().Value);
}

TEST_F(LevelSetup, TutorialHandHiddenWithoutItsTargetTile) {
    Level({3, 1}, Rectangle(3, 1));
    TutorialStep missing;
    missing.TutorialLevel = 1;
    missing.MoveHand = true;
    // Cell (7, 7) lies outside the 3 by 1 board, so no tile can be found for it.
    missing.TargetTilePositions = {{7, 7}};
    TutorialStep none = missing;
    none.TutorialLevel = 2;
    none.TargetTilePositions.clear();
    tutorialConfig.TutorialSteps({missing, none});
    // Stored levels 0 and 1 go with the steps for tutorial levels 1 and 2, so the first pass has a
    // target off the board and the second has an empty target list.
    for (int level : {0, 1}) {
        Registry::LevelNo(level);
        LevelAdjustmentSystem system(contexts());
        // Passing through the main menu flags the tiles left by the previous pass before the level
        // is built again. Each stage needs its own Execute, or the second would overwrite the
        // first unseen.
        Stage(Stage::MainMenu);
        system.Execute();
        Stage(Stage::GameStage);
        system.Execute();
        EXPECT_FALSE(game().tutorialHand().Show) << level;
        // With no tile to point at, the end position falls back to the origin.
        EXPECT_EQ(game().tutorialHand().EndPosition, Float3(0)) << level;
    }
}

TEST_F(LevelSetup, BadLevelDataBuildsWithoutCrashing) {
    // Two records share cell (0, 0), and the size set below is zero although there are records to
    // build.
    std::vector<Tile> tiles = {Record({0, 0}), Record({0, 0}), Record({1, 0})};
    tiles[1].HasBlock = true;  // the duplicate is ignored, cube included
    tiles[1].BlockColor = {1, 0, 0};
    Level({0, 0}, tiles);
    LevelAdjustmentSystem system(contexts());
    Stage(Stage::GameStage);
    system.Execute();
    // Three records give two tiles, since the first record for a cell wins.
    EXPECT_EQ(Count(GameMatcher::Tile()), 2);
    EXPECT_EQ(CubeAt({0, 0}), nullptr);
    // Sharing the width among zero columns would give an infinite or undefined scale, which would
    // spread to the tile positions. Both are therefore checked to be finite.
    EXPECT_TRUE(std::isfinite(game().tileScale().Value.x));
    EXPECT_TRUE(std::isfinite(TileAt({1, 0})->position().Value.x));
}

}  // namespace
