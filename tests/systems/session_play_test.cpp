// Whole levels played through the engine's pointer in a full game session: from the first drop to a win,
// and to a loss.
#include <gtest/gtest.h>

#include <vector>

#include "common/SessionFixture.hpp"
#include "engine/Camera.hpp"
#include "engine/Physics.hpp"

namespace {

using Event = engine::RecordingAnalyticsSink::Event;
using Kind = engine::RecordingAnalyticsSink::Kind;

BlockSettings Single(BlockColor color) {
    BlockSettings block;
    block.BlockColor = color;
    block.BlockType = BlockType::Single;
    return block;
}

// One level with the given tiles and scripted blocks, and a scene whose layers the rays can find.
std::unique_ptr<ConfigBundle> OneLevel(Int2 grid, int target, std::vector<BlockSettings> blocks) {
    auto configs = testing_support::SmallConfigs();
    std::vector<ScriptableLevelConfig> levels(1);
    levels[0].GridSize(grid);
    levels[0].TargetScore(target);
    levels[0].Tiles(testing_support::FullGrid(grid.x, grid.y));
    levels[0].LevelBlocks(std::move(blocks));
    configs->levelSet.LevelConfigs(std::move(levels));
    configs->blockConfig.PinkScore(1);
    configs->blockConfig.YellowScore(1);
    configs->blockConfig.BlueScore(1);
    return configs;
}

class SessionPlay : public testing_support::SessionFixture {
  protected:
    void Frames(int n) { session->RunFrames(n); }
    int Panel() { return session->probes().shownPanel(); }
    Stage CurrentStage() { return contexts().level.levelStage().Stage; }
    const std::vector<Event>& Events() { return session->probes().analytics->events; }

    engine::Float2 ScreenOf(Float3 world) {
        return engine::Float2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    void Pointer(engine::Float2 at, bool down) {
        headless->SetPointer(at.x, at.y, down);
        Frames(1);
    }
    // Picks up the main block and drags it in small steps until its cube hangs over the cell, lets go.
    void DropMainOn(Int2 cell) {
        GameEntity* block = contexts().game.mainBlockEntity();
        ASSERT_NE(block, nullptr) << "no block in the main slot";
        GameEntity* tile = contexts().GetEntityWithTilePosition(cell);
        ASSERT_NE(tile, nullptr);
        const IGameConfig& config = *contexts().config.gameConfig().value;
        const Float3 p = tile->position().Value;
        engine::RaycastHit hit;
        const engine::Ray down({p.x - config.FingerOffset().x, 50.0f, p.z - config.FingerOffset().z},
                               {0.0f, -1.0f, 0.0f});
        ASSERT_TRUE(engine::Physics::Raycast(down, hit, config.GroundLayerMask()));
        const engine::Float2 from = ScreenOf(block->position().Value);
        const engine::Float2 to = ScreenOf(hit.point);
        Pointer(from, true);
        for (int i = 1; i <= 8; ++i)
            Pointer(from + (to - from) * (float(i) / 8.0f), true);
        Pointer(to, false);
        Frames(30);  // the next block comes to the main slot
    }
    // Enters the level's play and waits until both slots are filled.
    void Begin() {
        Frames(2);
        ASSERT_EQ(CurrentStage(), Stage::GameStage);
        Frames(30);
    }
};

TEST_F(SessionPlay, ThreeDropsInARowWinTheLevel) {
    Start(OneLevel({3, 3}, 3,
                   {Single(BlockColor::Pink), Single(BlockColor::Blue), Single(BlockColor::Pink),
                    Single(BlockColor::Pink)}));
    Begin();
    DropMainOn({0, 0});
    DropMainOn({1, 1});  // the blue one, out of the way
    DropMainOn({1, 0});
    EXPECT_EQ(contexts().game.score().Value, 0);
    DropMainOn({2, 0});
    EXPECT_EQ(contexts().game.score().Value, 3);
    EXPECT_EQ(contexts().GetEntityWithBlockInTile({0, 0}), nullptr);
    EXPECT_NE(contexts().GetEntityWithBlockInTile({1, 1}), nullptr);
    Frames(60);
    EXPECT_EQ(CurrentStage(), Stage::FinishComplete);
    EXPECT_EQ(Panel(), int(PanelType::LevelComplete));
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().back().kind, Kind::Completed);
}

TEST_F(SessionPlay, FillingTheBoardSoThatNothingFitsLosesTheLevel) {
    // Black cubes take nothing more: once the board is full, no offered block has a drop.
    Start(OneLevel({2, 2}, 100,
                   {Single(BlockColor::Black), Single(BlockColor::Black), Single(BlockColor::Black),
                    Single(BlockColor::Black), Single(BlockColor::Black)}));
    Begin();
    DropMainOn({0, 0});
    DropMainOn({1, 0});
    DropMainOn({0, 1});
    EXPECT_FALSE(contexts().game.isInputInterruption());
    EXPECT_TRUE(contexts().game.hasLastEmptyTile());
    DropMainOn({1, 1});
    EXPECT_TRUE(contexts().game.isInputInterruption());
    Frames(60);
    EXPECT_EQ(CurrentStage(), Stage::FinishFail);
    EXPECT_EQ(Panel(), int(PanelType::LevelFail));
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().back().kind, Kind::Failed);
}

}  // namespace
