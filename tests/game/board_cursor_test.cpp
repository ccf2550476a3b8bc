// The keyboard's board cursor and its landing lights, on a whole headless session.

#include <gtest/gtest.h>

#include "common/SessionFixture.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "systems/ContextExtension.hpp"

namespace {

// Plays a session by keyboard and reads the result both from the input context and from the
// markers in the scene.
class BoardCursor : public testing_support::SessionFixture {
  protected:
    // The frame lets the session handle the key before the test looks at the outcome.
    void Key(engine::Key key) {
        headless->PressKey(key);
        session->RunFrames(1);
    }
    // How many of the cursor's cell markers show the green light and how many the red one.
    std::pair<int, int> Lights() {
        // A missing root gives (-1, -1), so a cursor that was never built cannot pass for a hidden
        // one, which gives (0, 0).
        int taken = 0, refused = 0;
        auto* root = session->engine().GetScene().Find("BoardCursor");
        if (!root) return {-1, -1};
        for (auto* cell : root->GetTransform()->Children())
            for (auto* marker : cell->Children()) {
                // Checking the whole hierarchy also skips markers whose cell or root is switched
                // off. An active marker with a name other than "Glow" counts as a refusal.
                if (!marker->GetGameObject()->ActiveInHierarchy()) continue;
                (marker->GetGameObject()->Name() == "Glow" ? taken : refused) += 1;
            }
        return {taken, refused};
    }
};

TEST_F(BoardCursor, ShowsWithTheFirstKeyAndLightsWhatTheDropRuleWouldDo) {
    auto configs = testing_support::SmallConfigs();
    // A wooden tile right of the corner refuses every block.
    auto levels = configs->levelSet.LevelConfigs();
    // Index 1 is cell (1, 0), one step right of the cursor's start. The level list is a copy, so
    // it has to be written back before the configs move into the session.
    auto tiles = testing_support::FullGrid(3, 3);
    tiles[1].IsWooden = true;
    levels[0].Tiles(tiles);
    configs->levelSet.LevelConfigs(std::move(levels));
    Start(std::move(configs));
    session->RunFrames(60);
    EXPECT_EQ(Lights(), std::make_pair(0, 0)) << "hidden until a key is used";

    Key(engine::Key::DownArrow);
    EXPECT_EQ(Lights(), std::make_pair(1, 0)) << "the first key shows the cursor where it is";
    // The first arrow key is spent on showing the cursor and does not move it.
    EXPECT_EQ(contexts().input.boardCursor().Position, Int2(0, 0));

    Key(engine::Key::Space);
    session->RunFrames(1);
    // The lights below only say something about a drop while a block is held, so the test stops
    // here otherwise.
    ASSERT_TRUE(contexts().input.boardCursor().Holding);
    EXPECT_EQ(Lights(), std::make_pair(1, 0)) << "a one-cube block on a free tile";
    Key(engine::Key::RightArrow);
    session->RunFrames(1);
    EXPECT_EQ(Lights(), std::make_pair(0, 1)) << "the wooden tile refuses";

    // The mouse takes over when it moves.
    headless->SetPointer(10.0f, 10.0f, false);
    session->RunFrames(2);
    EXPECT_FALSE(contexts().input.boardCursor().Visible);
    EXPECT_FALSE(contexts().input.boardCursor().Holding);
    EXPECT_EQ(Lights(), std::make_pair(0, 0));
    EXPECT_FALSE(contexts().input.input().PointerOn) << "the carried block was let go over its slot";
    // Leaves a second for a late drop to show up before both visited cells are checked. The main
    // block must still exist, since letting go must not use it up.
    session->RunFrames(60);
    for (Int2 cell : {Int2(0, 0), Int2(1, 0)})
        EXPECT_FALSE(ContextExtension::GetBlockInTileWithTilePosition(contexts(), cell)) << "nothing placed";
    EXPECT_TRUE(contexts().game.mainBlockEntity());
}

}  // namespace
