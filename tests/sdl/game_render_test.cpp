// The whole game drawn offscreen from scripted input: pixels at the projected centres of known tiles and
// cubes fall in the right colour families, locked tiles show their lock and value, and panels switch.

#include <tuple>

#include "RenderFixture.hpp"
#include "common/RenderedGame.hpp"
#include "common/SessionFixture.hpp"
#include "ecs/Contexts.hpp"
#include "engine/DebugConsole.hpp"

namespace {

using sdl_test::Family;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

// The components count as pink, yellow and blue, and only their being above zero matters. Mixtures
// are tested before single colours, or {1, 1, 0} would come out Pink instead of Red. Blue is also
// the answer when all three are zero.
Family FamilyOfComposition(Int3 c) {
    const bool p = c.x > 0, y = c.y > 0, b = c.z > 0;
    if (p && y && b) return Family::Dark;
    if (p && y) return Family::Red;
    if (p && b) return Family::Purple;
    if (y && b) return Family::Green;
    if (p) return Family::Pink;
    if (y) return Family::Yellow;
    return Family::Blue;
}

// A tile with only its position set; callers add what makes it special.
Tile Record(int x, int y) {
    Tile t;
    t.Position = {x, y};
    return t;
}

Tile Cube(int x, int y, Int3 colour) {
    Tile t = Record(x, y);
    t.HasBlock = true;
    t.BlockColor = colour;
    return t;
}

// Row 0: pink, yellow, blue and purple cubes; row 1: free, wooden, free, score-locked; rows 2-3 free.
std::unique_ptr<ConfigBundle> PaintedBoard() {
    auto configs = testing_support::SmallConfigs();
    // Each colour its own material, named as the shipped configuration does.
    ScriptableBlockConfig& block = configs->blockConfig;
    block.RainbowMaterial("BlockRainbow");
    block.BlackMaterial("BlockBlack");
    block.PinkMaterial("BlockPink");
    block.YellowMaterial("BlockYellow");
    block.BlueMaterial("BlockBlue");
    block.RedMaterial("BlockRed");
    block.PurpleMaterial("BlockPurple");
    block.GreenMaterial("BlockGreen");
    configs->tileConfig.LockedMaterial("TileLocked");
    configs->tileConfig.UnlockedMaterial("TileUnlocked");
    configs->tileConfig.WoodMaterial("TileWood");
    ScriptableGameConfig& game = configs->gameConfig;
    // One separate bit each, so a mask picks out a single kind of object.
    game.GroundLayerMask(1 << 8);
    game.BlockLayerMask(1 << 9);
    game.TileLayerMask(1 << 10);
    game.FingerOffset({0.0f, 0.0f, 0.6f});
    // The blue block comes first in LevelBlocks below, and the drop test expects the offered block
    // to be blue.
    BlockSettings first;
    first.BlockColor = BlockColor::Blue;
    first.BlockType = BlockType::Single;
    BlockSettings second = first;
    second.BlockColor = BlockColor::Yellow;
    // Both levels get the same board and blocks.
    std::vector<ScriptableLevelConfig> levels(2);
    for (auto& level : levels) {
        level.GridSize({4, 4});
        level.TargetScore(500);
        // Listed row by row, four to a row, so index y * 4 + x finds a tile: 5 is (1, 1) and 7 is
        // (3, 1).
        std::vector<Tile> tiles = {Cube(0, 0, {1, 0, 0}), Cube(1, 0, {0, 1, 0}), Cube(2, 0, {0, 0, 1}),
                                   Cube(3, 0, {1, 0, 1}), Record(0, 1),          Record(1, 1),
                                   Record(2, 1),          Record(3, 1)};
        tiles[5].IsWooden = true;
        tiles[7].IsTarget = true;
        tiles[7].TargetType = TargetType::Score;
        tiles[7].TargetValue = 40;
        // Adds the remaining 8 tiles, making the 16 that a 4 x 4 grid needs.
        for (int y = 2; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                tiles.push_back(Record(x, y));
        level.Tiles(std::move(tiles));
        level.LevelBlocks({first, second});
    }
    configs->levelSet.LevelConfigs(std::move(levels));
    return configs;
}

class GameRenderTest : public ::testing::Test {
  protected:
    // Starts the game, lets it settle and captures a frame, so each test begins with pixels of a
    // board at rest.
    void SetUp() override {
        try {
            game = std::make_unique<testing_support::RenderedGame>(PaintedBoard(), kWidth, kHeight);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no OpenGL ES 3 context here: " << e.what();
        }
        // These pointers borrow from the game and end with it in TearDown.
        sdl = game->sdl;
        session = game->session.get();
        runner = game->runner.get();
        runner->Frames(2);
        runner->Settle();
        Capture();
    }

    void TearDown() override { game.reset(); }

    // The pixel checks read this copy, not the live screen, so a test must capture again after it
    // plays frames.
    void Capture() { ASSERT_TRUE(sdl->ReadFrame(frame, width, height)); }

    // Projects a world point to the screen and classifies the nearest pixel, with points off the
    // frame clamped to its edge.
    Family FamilyAtWorld(Float3 world) const {
        const Float2 p = runner->ScreenOf(world);
        const std::uint8_t* px =
            &frame[(std::size_t(std::clamp(int(p.y), 0, height - 1)) * std::size_t(width) +
                    std::size_t(std::clamp(int(p.x), 0, width - 1))) *
                   4];
        return sdl_test::FamilyOf(engine::Color(px[0], px[1], px[2], 255) / 255.0f);
    }

    // Pixels of family `f` in the square of half-size `half` world units around a tile's top face.
    int CountOnTile(Int2 cell, Family f, float half = 0.4f) const {
        const Float3 c = TileTop(cell);
        const Float2 a = runner->ScreenOf({c.x - half, c.y, c.z - half});
        const Float2 b = runner->ScreenOf({c.x + half, c.y, c.z + half});
        int n = 0;
        // The two corners may project in either order, so min and max sort them. Nothing is
        // clamped here: the square must lie wholly inside the frame.
        for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y)
            for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x) {
                const std::uint8_t* px = &frame[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                n += sdl_test::FamilyOf(engine::Color(px[0], px[1], px[2], 255) / 255.0f) == f;
            }
        return n;
    }

    // A tile entity's position lies half a unit above the face that is seen, hence the 0.5 taken
    // from y. A missing tile fails the test but yields a point near the origin, because a fatal
    // assertion cannot be used in a function that returns a value.
    Float3 TileTop(Int2 cell) const {
        auto* tile = session->contexts().GetEntityWithTilePosition(cell);
        EXPECT_NE(tile, nullptr);
        const Float3 p = tile ? tile->position().Value : Float3(0.0f);
        return {p.x, p.y - 0.5f, p.z};
    }

    // A point on a cube's top face away from its centre icon and its corner mark.
    static Float3 FaceOf(GameEntity* cube) {
        // The offsets follow the cube's scale, so the point stays on a shrunken cube: at scale 0.5
        // a cube at (1, 1, 0) gives (1.15, 1.25, 0). Without a scale component the cube counts as
        // full size.
        const Float3 p = cube->position().Value;
        const float s = cube->hasScale() ? cube->scale().Value.x : 1.0f;
        return {p.x + 0.3f * s, p.y + 0.5f * s, p.z};
    }

    // Searches the entities having both a tile and a block colour. Cubes already marked destroyed
    // are passed over, and an empty cell gives null.
    GameEntity* CubeAt(Int2 cell) {
        auto& game = session->contexts().game;
        std::vector<GameEntity*> cubes;
        game.GetGroup(GameMatcher::AllOf({GameComponentsLookup::Tile, GameComponentsLookup::BlockColor}))
            .GetEntities(cubes);
        for (auto* e : cubes)
            if (e->tile().Position == cell && !e->isDestroyed()) return e;
        return nullptr;
    }

    std::unique_ptr<testing_support::RenderedGame> game;
    engine::sdl::SdlBackend* sdl = nullptr;
    GameSession* session = nullptr;
    ScriptRunner* runner = nullptr;
    std::vector<std::uint8_t> frame;
    int width = 0, height = 0;
};

TEST_F(GameRenderTest, CubesOnTheBoardShowTheirColourFamilies) {
    // Matches row 0 of PaintedBoard.
    const std::tuple<Int2, Family> cubes[] = {
        {{0, 0}, Family::Pink}, {{1, 0}, Family::Yellow}, {{2, 0}, Family::Blue}, {{3, 0}, Family::Purple}};
    for (const auto& [cell, family] : cubes) {
        SCOPED_TRACE(sdl_test::Name(family));
        GameEntity* cube = CubeAt(cell);
        ASSERT_NE(cube, nullptr);
        EXPECT_FAMILY(family, FamilyAtWorld(FaceOf(cube)));
    }
}

TEST_F(GameRenderTest, TilesLookFreeWoodenOrLocked) {
    EXPECT_FAMILY(Family::Light, FamilyAtWorld(TileTop({0, 1})));
    EXPECT_FAMILY(Family::Orange, FamilyAtWorld(TileTop({1, 1})));
    // The locked tile is grey under its gold lock and white value; a free tile has neither.
    EXPECT_GT(CountOnTile({3, 1}, Family::Grey), 40);
    // Yellow and Orange are added because shades of gold can fall on either side of the 40 degree
    // border between them.
    EXPECT_GT(CountOnTile({3, 1}, Family::Yellow) + CountOnTile({3, 1}, Family::Orange), 15);
    EXPECT_GT(CountOnTile({3, 1}, Family::Light), 5);
    // The same count on a free tile must be zero, which shows that the gold above comes from the
    // lock and not from the tile.
    EXPECT_EQ(CountOnTile({2, 1}, Family::Yellow) + CountOnTile({2, 1}, Family::Orange), 0);
}

TEST_F(GameRenderTest, OfferedBlocksShowTheirColoursAndADropLandsOnItsTile) {
    GameEntity* offered = session->contexts().game.mainBlockEntity();
    ASSERT_NE(offered, nullptr);
    const Family family = FamilyOfComposition(offered->blockColor().Value);
    EXPECT_FAMILY(Family::Blue, family);
    // Still reads the frame captured in SetUp, before the block is dragged.
    EXPECT_FAMILY(family, FamilyAtWorld(FaceOf(offered)));

    // Cell (1, 3) is in the free upper rows, so the cube found there afterwards can only be the
    // dropped one.
    runner->Drag({1, 3});
    runner->Settle();
    Capture();
    GameEntity* placed = CubeAt({1, 3});
    ASSERT_NE(placed, nullptr);
    EXPECT_FAMILY(family, FamilyAtWorld(FaceOf(placed)));
}

TEST_F(GameRenderTest, PanelsSwitchOnScreen) {
    // Pixels of a 30 x 24 box left of a control's centre in the family `f`; a button's bold label covers up
    // to half of it.
    const auto boxOf = [&](const char* control, Family f) {
        const auto c = engine::Ui::FindControl(control);
        // -1 means that no such control was found, which differs from 0, a control without pixels
        // of that family.
        if (!c) return -1;
        int n = 0;
        for (int y = int(c->y) - 12; y < int(c->y) + 12; ++y)
            for (int x = int(c->x) - 60; x < int(c->x) - 30; ++x) {
                const std::uint8_t* px = &frame[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                n += sdl_test::FamilyOf(engine::Color(px[0], px[1], px[2], 255) / 255.0f) == f;
            }
        return n;
    };
    EXPECT_EQ(boxOf("claim", Family::Green), -1);
    // Found once and used again under the open panel, so both checks look at the same spot.
    const Float3 freeTile = TileTop({0, 1});
    EXPECT_FAMILY(Family::Light, FamilyAtWorld(freeTile));

    engine::DebugConsole::Global().Run("OpenCompletePanel");
    // Gives the panel time to open before the pixels are read.
    runner->Frames(180);
    Capture();
    // The box holds 30 * 24 = 720 pixels, so more than 360 must be green.
    EXPECT_GT(boxOf("claim", Family::Green), 30 * 24 / 2);
    // The panel's backdrop dims the board.
    EXPECT_NE(sdl_test::Name(Family::Light), sdl_test::Name(FamilyAtWorld(freeTile)));

    engine::DebugConsole::Global().Run("OpenFailPanel");
    runner->Frames(180);
    Capture();
    // Opening the fail panel must also take the complete panel's button away.
    EXPECT_EQ(boxOf("claim", Family::Green), -1);
    EXPECT_GT(boxOf("retry", Family::Blue), 30 * 24 / 2);
}

}  // namespace
