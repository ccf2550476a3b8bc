// The landing preview shown while a block hovers is exactly what the release then does: the same cells
// filled, or the same refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "common/PlacementFixture.hpp"

namespace placement_test {
namespace {

// A block to offer: the main cube's colour plus the cells of its other cubes relative to it, so an
// empty list means a single cube.
struct Shape {
    const char* name;
    Int3 color;
    std::vector<Int2> offsets;
};

const Shape kShapes[] = {
    {"single", Blue, {}},
    {"double", Pink, {{1, 0}}},
    {"triple", Yellow, {{1, 0}, {0, 1}}},
};

// Ground points in units of cells from cell (0, 0): centres, gaps, corners and off the board.
const Float2 kPoints[] = {{0.0f, 0.0f},  {1.0f, 1.0f},   {2.0f, 2.0f}, {3.0f, 1.0f},  {4.0f, 4.0f},
                          {0.5f, 0.0f},  {1.45f, 2.55f}, {3.9f, 3.2f}, {-0.4f, 2.0f}, {2.0f, -0.45f},
                          {4.45f, 0.0f}, {-1.5f, 1.0f},  {2.0f, 6.0f}, {0.2f, 3.8f},  {3.5f, 3.5f}};

// The parameters are whether the board is mixed, an index into kShapes and an index into kPoints.
class LandingPreview : public PlacementFixture,
                       public ::testing::WithParamInterface<std::tuple<bool, int, int>> {
  protected:
    // Each cell's cube as (composition code, rainbow), (-1, 0) for none.
    static std::vector<Int2> Board() {
        // Cells are stored row by row, so cell (x, y) is at index y * 5 + x, which the comparison
        // after the release relies on.
        std::vector<Int2> cells;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const GameEntity* cube = CubeAt({x, y});
                const Int3 c = cube ? cube->blockColor().Value : Int3(0);
                // The three colour counts become decimal digits, for example {0, 2, 0} gives 20,
                // which stays unambiguous while each count is below 10. A missing cube gives -1,
                // so it differs from a rainbow cube with no colour, which gives (0, 1).
                cells.push_back(cube ? Int2(c.x * 100 + c.y * 10 + c.z, cube->isRainbow()) : Int2(-1, 0));
            }
        return cells;
    }
    // A board with a bit of everything that can refuse or accept a cube.
    void MixedBoard() {
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                if (Int2(x, y) == Int2(4, 0)) continue;  // a hole
                if (Int2(x, y) == Int2(4, 4))
                    AddTargetTile({x, y}, TargetType::Money, 10);
                else
                    AddTile({x, y}, Int2(x, y) == Int2(3, 1));
            }
        AddCube({1, 1}, Pink);
        AddCube({2, 2}, Black);
        AddCube({0, 3}, {0, 2, 0});
        AddCube({2, 0}, Blue, true);
    }
};

TEST_P(LandingPreview, ShowsExactlyWhatTheReleaseDoes) {
    const auto [mixed, shapeIndex, pointIndex] = GetParam();
    if (mixed)
        MixedBoard();
    else
        AddGrid();
    const Shape& shape = kShapes[shapeIndex];
    GameEntity* block = Offer(shape.color, shape.offsets);
    OfferSecond();
    Frame();

    const Float2 at = kPoints[pointIndex];
    // Board y runs along world z, so a point such as (0.5, 0) lies halfway between the centres of
    // cells (0, 0) and (1, 0).
    const Float3 cellZero = WorldOf({0, 0});
    const Float3 ground(cellZero.x + at.x * Step, 0.0f, cellZero.z + at.y * Step);
    const Float3 offset = gameConfig.FingerOffset();
    // Dragging adds the finger offset to the ground point under the finger. Taking it off first
    // puts the block over the wanted point.
    const engine::Float2 finger = GroundScreenOf({ground.x - offset.x, 0.0f, ground.z - offset.z});
    Press(ScreenOf(block->position().Value));
    ASSERT_EQ(input->HeldBlock(), block);
    Hold(finger);
    Hold(finger);

    // The component may be absent, so its presence is tested before its value is read. A hidden
    // preview counts as a refusal.
    const bool shown = game().hasLandingPreview() && game().landingPreview().Show;
    const bool accepted = shown && game().landingPreview().Accepted;
    // The cells are copied now because the release hides the preview.
    const std::vector<Int2> cells = shown ? game().landingPreview().Cells : std::vector<Int2>{};
    if (shown) {
        EXPECT_EQ(game().landingPreview().Color, shape.color);
        // The main cube's cell first, then one per puppet.
        EXPECT_EQ(cells.size(), 1 + shape.offsets.size());
    }

    const std::vector<Int2> before = Board();
    Release(finger);
    EXPECT_FALSE(game().hasLandingPreview() && game().landingPreview().Show);
    const std::vector<Int2> after = Board();
    // The cells whose cube changed or appeared.
    std::vector<Int2> filled;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::size_t i = std::size_t(y * 5 + x);
            // Comparing colour and rainbow state also catches a drop that merges into a cube
            // already there, not just a newly filled cell.
            if (before[i] != after[i]) filled.push_back({x, y});
        }
    // A refused preview still lists cells, but the release must then leave the board unchanged.
    std::vector<Int2> expected = accepted ? cells : std::vector<Int2>{};
    // The preview lists the main cube first, while the scan above goes by row and then column. A
    // triple at (1, 1) with a puppet at (0, 1) relative to it must therefore be sorted before the
    // lists can match.
    auto order = [](Int2 a, Int2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(expected.begin(), expected.end(), order);
    EXPECT_EQ(filled, expected);
    // A refused block stays enabled as the main block, and an accepted one has been used up.
    EXPECT_EQ(block->IsEnabled() && block->isMainBlock(), !accepted);
}

// Test names may hold just letters, digits and underscores, so the point appears as its index and
// not its coordinates, as in mixed_triple_7.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<bool, int, int>>& info) {
    const auto [mixed, shape, point] = info.param;
    return std::string(mixed ? "mixed_" : "free_") + kShapes[shape].name + "_" + std::to_string(point);
}

// Two boards, three shapes and fifteen points make 90 cases. The ranges come from the array sizes,
// so a new shape or point is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Boards, LandingPreview,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, int(std::size(kShapes))),
                                            ::testing::Range(0, int(std::size(kPoints)))),
                         CaseName);

// Over the board the preview follows the block from cell to cell and shows a refusal in place.
TEST_F(PlacementFixture, PreviewFollowsTheBlockAndMarksARefusal) {
    AddGrid();
    AddCube({2, 2}, Black);
    GameEntity* block = Offer(Pink);
    OfferSecond();
    Frame();
    const Float3 offset = gameConfig.FingerOffset();
    // Gives the finger position that carries the block over the centre of a cell, with the drag's
    // own offset taken off.
    auto over = [&](Int2 cell) {
        const Float3 w = WorldOf(cell);
        return GroundScreenOf({w.x - offset.x, 0.0f, w.z - offset.z});
    };
    Press(ScreenOf(block->position().Value));
    Hold(over({1, 1}));
    ASSERT_TRUE(game().landingPreview().Show);
    EXPECT_TRUE(game().landingPreview().Accepted);
    EXPECT_EQ(game().landingPreview().Cells, std::vector<Int2>{Int2(1, 1)});
    // The black cube refuses the drop, yet the preview stays visible on that cell. Show and
    // Accepted are separate answers.
    Hold(over({2, 2}));
    EXPECT_TRUE(game().landingPreview().Show);
    EXPECT_FALSE(game().landingPreview().Accepted);
    EXPECT_EQ(game().landingPreview().Cells, std::vector<Int2>{Int2(2, 2)});
    // Away from the board there is no cell to mark, so the preview is hidden instead of shown as
    // refused.
    Hold(GroundScreenOf({0.0f, 0.0f, -3.0f}));
    EXPECT_FALSE(game().landingPreview().Show);
}

}  // namespace
}  // namespace placement_test
