// The keyboard's board cursor and its landing lights, on a whole headless session.

#include <gtest/gtest.h>

#include "common/SessionFixture.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "systems/ContextExtension.hpp"

namespace {

class BoardCursor : public testing_support::SessionFixture {
  protected:
    void Key(engine::Key key) {
        headless->PressKey(key);
        session->RunFrames(1);
    }
    // Whether the cursor's cell marker is lit.
    bool Lit() {
        auto* root = session->engine().GetScene().Find("BoardCursor");
        if (!root) return false;
        for (auto* child : root->GetTransform()->Children())
            if (child->GetGameObject()->ActiveInHierarchy()) return true;
        return false;
    }
};

TEST_F(BoardCursor, ShowsWithTheFirstKeyAndCarriesTheBlockWithTheDragsPreview) {
    auto configs = testing_support::SmallConfigs();
    // A wooden tile right of the corner refuses every block.
    auto levels = configs->levelSet.LevelConfigs();
    auto tiles = testing_support::FullGrid(3, 3);
    tiles[1].IsWooden = true;
    levels[0].Tiles(tiles);
    configs->levelSet.LevelConfigs(std::move(levels));
    Start(std::move(configs));
    session->RunFrames(60);
    EXPECT_FALSE(Lit()) << "hidden until a key is used";

    Key(engine::Key::DownArrow);
    EXPECT_TRUE(Lit()) << "the first key shows the cursor where it is";
    EXPECT_EQ(contexts().input.boardCursor().Position, Int2(0, 0));

    // Carried, the block's landing is the drag's preview, fed by the cursor's pointer samples.
    Key(engine::Key::Space);
    session->RunFrames(1);
    ASSERT_TRUE(contexts().input.boardCursor().Holding);
    EXPECT_FALSE(Lit());
    ASSERT_TRUE(contexts().game.hasLandingPreview());
    EXPECT_TRUE(contexts().game.landingPreview().Show);
    EXPECT_TRUE(contexts().game.landingPreview().Accepted) << "a one-cube block on a free tile";
    EXPECT_EQ(contexts().game.landingPreview().Cells, std::vector<Int2>{Int2(0, 0)});
    Key(engine::Key::RightArrow);
    session->RunFrames(1);
    EXPECT_FALSE(contexts().game.landingPreview().Accepted) << "the wooden tile refuses";

    // The mouse takes over when it moves.
    headless->SetPointer(10.0f, 10.0f, false);
    session->RunFrames(2);
    EXPECT_FALSE(contexts().input.boardCursor().Visible);
    EXPECT_FALSE(contexts().input.boardCursor().Holding);
    EXPECT_FALSE(Lit());
    EXPECT_FALSE(contexts().input.input().PointerOn) << "the carried block was let go over its slot";
    session->RunFrames(60);
    for (Int2 cell : {Int2(0, 0), Int2(1, 0)})
        EXPECT_FALSE(ContextExtension::GetBlockInTileWithTilePosition(contexts(), cell)) << "nothing placed";
    EXPECT_TRUE(contexts().game.mainBlockEntity());
}

}  // namespace
