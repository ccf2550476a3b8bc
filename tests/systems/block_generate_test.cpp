/*
 * The tests run BlockGenerateSystem on a small fixture board and check what it puts into two
 * slots, the main one and the second. A pass of Execute() refills empty slots, moves a lone block
 * to the main slot and carries out a requested slot switch. Shapes and colours are partly random,
 * so many tests keep one block in the main slot, let Sample() make a new one per pass and compare
 * the counts with expected shares. The tolerances are several standard deviations wide. Level
 * settings, score, combo counter and board contents are set up before the passes, since they steer
 * the choice.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/BoardFixture.hpp"
#include "systems/BlockGenerateSystem.hpp"
#include "systems/Extentions.hpp"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

class BlockGenerate : public BoardFixture {
  protected:
    BlockGenerate() {
        gameConfig.MainBlockGenerationAreaPosition({0, 5, -3});  // y is ignored
        gameConfig.SecondBlockGenerationAreaPosition({2, 0, -3});
        // With a target of 100 the score reads as a percentage: the 80 set in
        // MainColourDrawAvoidsTheMainBlock becomes a progress of 0.8.
        levelConfig.TargetScore(100);
        Curve(0.0f);
        // Blocks are generated in this stage; NothingOutsideTheGameStage replaces it to see the
        // slots stay empty.
        contexts().level.ReplaceLevelStage(Stage::GameStage);
    }
    // A curve with a single key has the same value everywhere, so a test picks the difficulty
    // directly, whatever point of the curve is evaluated.
    void Curve(float value) { levelConfig.LevelDifficultyCurve(AnimationCurve({Keyframe{0, value, 0, 0}})); }
    BlockGenerateSystem& System() {
        // Built on first use and then kept, so a test can prepare its board before construction,
        // and later passes run on the same instance.
        if (!_system) _system = std::make_unique<BlockGenerateSystem>(contexts());
        return *_system;
    }
    std::vector<GameEntity*> Offered() {
        std::vector<GameEntity*> out;
        // Copies the group into a vector, so callers may destroy blocks while looping over the
        // result. Anything with a Tile component or already marked destroyed is left out by the
        // matcher.
        for (auto* e : game().GetGroup(_offered).entities())
            out.push_back(static_cast<GameEntity*>(e));
        return out;
    }
    // With `main` kept in the main slot, one new block per pass; returns it after the pass and removes it.
    template <class F>
    void Sample(GameEntity* main, int passes, F&& observe) {
        // The block in the main slot leaves one vacancy, so a pass adds one block. Destroying it
        // afterwards reopens the vacancy; with two blocks still offered the next pass would make
        // nothing and the assertion below would fail.
        for (int i = 0; i < passes; ++i) {
            System().Execute();
            GameEntity* made = nullptr;
            for (auto* e : Offered())
                if (e != main) made = e;
            // ASSERT in a helper leaves just the helper, not the calling test, which then goes on
            // with too few samples.
            ASSERT_NE(made, nullptr);
            observe(made);
            made->Destroy();
        }
    }
    // Counts the cubes beyond the first: 0 for a single, 1 for a double, 2 for a triple. The tests
    // use the result as an index into shapes[3].
    static int Shape(const GameEntity* e) {
        return e->hasBlockGroup() ? int(e->blockGroup().Positions.size()) : 0;
    }

    // The configured positions with y set to 0: {0, 5, -3} becomes {0, 0, -3}.
    const Float3 kMain{0, 0, -3}, kSecond{2, 0, -3};
    ecs::Matcher _offered = GameMatcher::AllOf({GameComponentsLookup::BlockColor})
                                .NoneOf({GameComponentsLookup::Destroyed, GameComponentsLookup::Tile});
    std::unique_ptr<BlockGenerateSystem> _system;
};

TEST_F(BlockGenerate, EmptySlotsFillInOneFrame) {
    AddGrid(3, 3);
    System().Execute();
    auto blocks = Offered();
    ASSERT_EQ(blocks.size(), 2u);
    auto* main = game().mainBlockEntity();
    ASSERT_NE(main, nullptr);
    // Picks the other block by comparison, so the test does not depend on the order of the group.
    auto* second = blocks[0] == main ? blocks[1] : blocks[0];
    EXPECT_EQ(game().generatedBlockCount().Value, 2);
    for (auto* b : blocks) {
        // A new block starts at scale zero and its doScale grows it to the size of its slot: 1.0
        // in the main slot, 0.8 in the second, which starts 0.1 later.
        EXPECT_EQ(b->scale().Value, Float3(0));
        EXPECT_EQ(b->asset().Name, "Block");
        EXPECT_EQ(b->doScale().Time, 50.0f);
        EXPECT_FALSE(b->isRainbow());
    }
    EXPECT_EQ(main->doScale().Scale, Float3(1.0f));
    EXPECT_EQ(main->doScale().Delay, 0.0f);
    EXPECT_EQ(main->position().Value, kMain);  // Singles: no centre offset
    EXPECT_EQ(second->doScale().Scale, Float3(0.8f));
    EXPECT_FLOAT_EQ(second->doScale().Delay, 0.1f);
    EXPECT_EQ(second->position().Value, kSecond);

    System().Execute();  // two offered: nothing new
    EXPECT_EQ(Offered().size(), 2u);
}

TEST_F(BlockGenerate, NothingOutsideTheGameStage) {
    contexts().level.ReplaceLevelStage(Stage::MainMenu);
    System().Execute();
    EXPECT_TRUE(Offered().empty());
}

TEST_F(BlockGenerate, LastBlockMovesToTheMainSlot) {
    // A double lying along x, offered without the main flag, so the main slot is empty and this
    // block has to be promoted.
    auto* left = AddOffered({1, 0, 0}, {{1, 0}});
    left->ReplacePosition(kSecond);
    // 0.5 differs from the scale expected below, so the check proves that the pass has set it.
    left->ReplaceScale(Float3(0.5f));
    System().Execute();
    EXPECT_TRUE(left->isMainBlock());
    EXPECT_EQ(left->scale().Value, Float3(0.7f));
    // A double is shown at scale 0.7 and shifted back by half its extra cell to sit centred: 0.7 x
    // 0.5 = 0.35 along x. The scale changes at once, while the position is left to the move.
    EXPECT_EQ(left->doMove().Position, kMain - Float3(0.35f, 0, 0));
    EXPECT_EQ(left->doMove().Time, 50.0f);
    EXPECT_EQ(Offered().size(), 2u);
    // The block made in the same pass must go to the second slot and leave the main flag alone.
    for (auto* b : Offered())
        EXPECT_EQ(b->isMainBlock(), b == left);
}

TEST_F(BlockGenerate, ScriptedBlocksReplayOnEveryAttempt) {
    BlockSettings a;
    a.BlockColor = BlockColor::Green;
    a.BlockType = BlockType::Double;
    a.DoubleBlockType = DoubleBlockType::Vertical;
    BlockSettings b;
    b.IsRainbow = true;
    b.BlockColor = BlockColor::Blue;
    b.BlockType = BlockType::Triple;
    b.TripleBlockType = TripleBlockType::BottomLeft;
    BlockSettings c;
    c.BlockColor = BlockColor::Yellow;
    c.BlockType = BlockType::Single;
    // The script is read by the number of blocks generated so far. Three passes make four blocks:
    // the first fills both slots with a and b, the second promotes b and adds c, the third
    // promotes c and adds a random one.
    levelConfig.LevelBlocks({a, b, c});
    AddGrid(3, 3);

    struct Made {
        Int3 color;
        bool rainbow;
        std::vector<Int2> group;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Back at zero the script starts again from a; otherwise the second attempt would go on
        // with random blocks.
        game().ReplaceGeneratedBlockCount(0);  // what clearing does
        std::vector<Made> made;
        for (int i = 0; i < 3; ++i) {
            // New blocks are found by comparing the offers before and after the pass. The first
            // pass adds two at once, so the checks on made[0] and made[1] rely on the group
            // listing a before b.
            const auto before = Offered();
            System().Execute();
            for (auto* e : Offered())
                if (std::find(before.begin(), before.end(), e) == before.end())
                    made.push_back({e->blockColor().Value, e->isRainbow(),
                                    e->hasBlockGroup() ? e->blockGroup().Positions : std::vector<Int2>{}});
            // Place the main block away so exactly one is left.
            auto* main = game().mainBlockEntity();
            main->isMainBlock(false);
            main->Destroy();
        }
        ASSERT_EQ(made.size(), 4u);
        EXPECT_EQ(made[0].color, Int3(0, 1, 1));
        EXPECT_EQ(made[0].group, (std::vector<Int2>{{0, 1}}));
        EXPECT_TRUE(made[1].rainbow);
        // A rainbow block carries no colour of its own: the Blue in its settings is dropped and
        // zeros are stored.
        EXPECT_EQ(made[1].color, Int3(0, 0, 0));
        EXPECT_EQ(made[1].group, (std::vector<Int2>{{0, -1}, {-1, 0}}));
        EXPECT_EQ(made[2].color, Int3(0, 1, 0));
        EXPECT_TRUE(made[2].group.empty());
        EXPECT_FALSE(made[3].rainbow);  // the fourth is random
        EXPECT_EQ(game().generatedBlockCount().Value, 4);
        // Empties both slots, so that the first pass of the next attempt makes two blocks again.
        for (auto* e : Offered())
            e->Destroy();
    }
}

TEST_F(BlockGenerate, CrowdedBoardPrefersTriples) {
    // 20 usable tiles, 12 empty: f = 0.6, so level 2 in 86 of 100 draws.
    AddGrid(5, 4);
    // Fills the first row of five and three cells of the second, which leaves 20 - 8 = 12 tiles
    // empty.
    for (int i = 0; i < 8; ++i)
        AddCube({i % 5, i / 5}, {1, 0, 0});
    // If this tile counted, the empty share would be 12 of 21 instead of 12 of 20.
    AddTile({9, 9}, false, /*target*/ true);  // targets are not counted
    auto* main = AddOffered({0, 0, 1}, {}, true);
    int shapes[3] = {};
    Sample(main, 2000, [&](GameEntity* e) { ++shapes[Shape(e)]; });
    // The remaining 14 of 100 draws split evenly between singles and doubles, hence 0.07 for
    // singles below. With 2000 samples the standard deviation of 0.86 is about 0.008, so 0.03
    // leaves nearly four of them.
    EXPECT_NEAR(shapes[2] / 2000.0, 0.86, 0.03);
    EXPECT_NEAR(shapes[0] / 2000.0, 0.07, 0.02);
}

TEST_F(BlockGenerate, CrowdedBoardColoursAreMainOrMixedHalfAndHalf) {
    // f = 0.6: the colour step's own emptiness draw gives 1 or 2 in 93 of 100 cases, and then a mixed
    // colour half the time; otherwise the thresholds on d = 0 pick the mostly-used colour, which for a
    // board of pinks alone is a main colour.
    AddGrid(5, 4);
    for (int i = 0; i < 8; ++i)
        AddCube({i % 5, i / 5}, {1, 0, 0});
    auto* main = AddOffered({0, 0, 1}, {}, true);
    int mixed = 0;
    // Counts the blocks whose colour is not a main one; the expected share is 0.93 x 0.5 = 0.465.
    Sample(main, 4000, [&](GameEntity* e) { mixed += Extentions::IsMainColor(e) ? 0 : 1; });
    EXPECT_NEAR(mixed / 4000.0, 0.93 * 0.5, 0.03);
}

TEST_F(BlockGenerate, NewDoublesMostlyCrossTheMainDouble) {
    AddGrid(3, 3);  // nine tiles: emptiness rules off
    Curve(0.7f);    // Double
    // The main double lies along x, so a crossing one extends along y and its offset has x = 0.
    auto* main = AddOffered({1, 0, 0}, {{1, 0}}, true);
    int vertical = 0, doubles = 0;
    Sample(main, 2000, [&](GameEntity* e) {
        if (Shape(e) != 1) return;
        ++doubles;
        vertical += e->blockGroup().Positions[0].x == 0;
    });
    // Requiring all 2000 shows that the early return above dropped no sample and that the flat
    // curve gives nothing but doubles.
    EXPECT_EQ(doubles, 2000);
    // Crossed in 94 of 100, and half the rest by the coin: 97 of 100.
    EXPECT_NEAR(vertical / 2000.0, 0.97, 0.015);
}

TEST_F(BlockGenerate, TripleShapeOfTheMainBlockIsNeverRepeated) {
    AddGrid(3, 3);
    Curve(0.9f);  // Triple
    auto* main = AddOffered({1, 0, 0}, {{0, 1}, {1, 0}}, true);
    int triples = 0;
    Sample(main, 500, [&](GameEntity* e) {
        if (Shape(e) != 2) return;
        ++triples;
        // The vectors are compared in order, so the offsets must be listed exactly as the main
        // block lists them for a repeat to be noticed.
        EXPECT_NE(e->blockGroup().Positions, (std::vector<Int2>{{0, 1}, {1, 0}}));
    });
    // Guards against an empty success: without enough triples the check inside the loop would
    // hardly have run.
    EXPECT_GT(triples, 400);
}

TEST_F(BlockGenerate, SelectedShapes) {
    AddGrid(3, 3);
    auto* main = AddOffered({1, 0, 0}, {}, true);
    levelConfig.UseSelectedBlockTypes(true);
    struct Case {
        BlockType selected;
        float curve;
        int expected[3];  // out of 400 blocks, by shape; -1: roughly half
    };
    // The curve asks for one shape and the selection overrules it. At 0.9 it wants a triple but
    // gets the sole selected single; at 0.0 it wants a single and gets a double; at 0.7 it wants a
    // double, which is missing, so single and triple share the blocks.
    const Case cases[] = {
        {BlockType::Single, 0.9f, {400, 0, 0}},
        {BlockType::Double | BlockType::Triple, 0.0f, {0, 400, 0}},
        {BlockType::Single | BlockType::Triple, 0.7f, {-1, 0, -1}},
    };
    for (const auto& c : cases) {
        // The same system instance serves all three cases, so it has to read the selection and the
        // curve anew on later passes instead of keeping the values of the first.
        levelConfig.SelectedTypes(c.selected);
        Curve(c.curve);
        int shapes[3] = {};
        Sample(main, 400, [&](GameEntity* e) { ++shapes[Shape(e)]; });
        for (int s = 0; s < 3; ++s) {
            if (c.expected[s] < 0)
                EXPECT_NEAR(shapes[s], 200, 40) << int(c.selected) << " shape " << s;
            else
                EXPECT_EQ(shapes[s], c.expected[s]) << int(c.selected) << " shape " << s;
        }
    }
}

TEST_F(BlockGenerate, SelectedColours) {
    AddGrid(3, 3);
    levelConfig.UseSelectedColors(true);
    levelConfig.SelectedColors(BlockColor::Red);
    auto* main = AddOffered({1, 0, 0}, {}, true);
    Sample(main, 50, [](GameEntity* e) { EXPECT_EQ(e->blockColor().Value, Int3(1, 1, 0)); });

    // Pink and Blue with a Pink main block: Blue unless twelve draws in a row give Pink.
    levelConfig.SelectedColors(BlockColor::Pink | BlockColor::Blue);
    int pink = 0;
    Sample(main, 2000, [&](GameEntity* e) { pink += e->blockColor().Value == Int3(1, 0, 0); });
    // Twelve Pinks in a row have a chance of 1 in 4096, so 2000 blocks give about half a Pink on
    // average; five leaves room for chance.
    EXPECT_LE(pink, 5);
    // (2,0,0) is not the composition (1,0,0): no redraw, half and half.
    main->ReplaceBlockColor({2, 0, 0});
    pink = 0;
    Sample(main, 1000, [&](GameEntity* e) { pink += e->blockColor().Value == Int3(1, 0, 0); });
    EXPECT_NEAR(pink, 500, 60);
}

TEST_F(BlockGenerate, SelectedColourRedrawsAtMostElevenTimes) {
    // Find a seed whose first twelve colour draws all hit Pink; the pass must then stop at the twelfth.
    std::uint32_t seed = 0;
    // Zero means "not found yet", so the search starts at seed 1. About one seed in 4096
    // qualifies.
    for (std::uint32_t s = 1; seed == 0; ++s) {
        engine::Random::InitState(s);
        bool allPink = true;
        for (int i = 0; i < 12 && allPink; ++i)
            allPink = engine::Random::Range(0, 2) == 0;
        // Setting seed also ends the outer loop through its condition.
        if (allPink) seed = s;
    }
    // Replays the twelve draws and keeps the next value as a marker. If the real pass draws more
    // or fewer than twelve numbers, for shape or colour, the value read after it will differ.
    engine::Random::InitState(seed);
    for (int i = 0; i < 12; ++i)
        engine::Random::Range(0, 2);
    const int thirteenth = engine::Random::Range(0, 100000);

    AddGrid(3, 3);
    levelConfig.UseSelectedColors(true);
    levelConfig.SelectedColors(BlockColor::Pink | BlockColor::Blue);
    auto* main = AddOffered({1, 0, 0}, {}, true);
    // Builds the system before seeding, so that construction stays outside the counted draws.
    System();
    engine::Random::InitState(seed);
    Sample(main, 1, [](GameEntity* e) { EXPECT_EQ(e->blockColor().Value, Int3(1, 0, 0)); });
    EXPECT_EQ(engine::Random::Range(0, 100000), thirteenth);
}

TEST_F(BlockGenerate, MostlyUsedColourGivesWayToTheRunnerUp) {
    AddGrid(3, 3);  // curve 0, score 0: d = 0, the mostly-used rule
    // Three reds make red the top colour, but the main block is red as well, so the choice falls
    // to pink.
    for (Int2 c : {Int2(0, 0), Int2(1, 0), Int2(2, 0)})
        AddCube(c, {1, 1, 0});
    AddCube({0, 1}, {1, 0, 0});
    AddCube({1, 1}, {2, 0, 0});
    auto* main = AddOffered({1, 1, 0}, {}, true);
    int pink = 0, red = 0;
    Sample(main, 1000, [&](GameEntity* e) {
        pink += e->blockColor().Value == Int3(1, 0, 0);
        red += e->blockColor().Value == Int3(1, 1, 0);
    });
    EXPECT_EQ(red, 0);
    // The runner-up comes in 64 of 100 cases, and pink is one of three main colours in the rest:
    // 0.64 + 0.12 = 0.76.
    EXPECT_NEAR(pink / 1000.0, 0.64 + 0.36 / 3, 0.05);  // runner-up, or a random main colour

    main->ReplaceBlockColor({0, 1, 0});  // now the top colour is free to come
    red = 0;
    Sample(main, 1000, [&](GameEntity* e) { red += e->blockColor().Value == Int3(1, 1, 0); });
    // No third of the other 0.36 is added here, because red is not among the main colours drawn at
    // random.
    EXPECT_NEAR(red / 1000.0, 0.64, 0.05);
}

TEST_F(BlockGenerate, MainColourDrawAvoidsTheMainBlock) {
    AddGrid(3, 3);
    Curve(0.5f);
    game().ReplaceScore(80);  // d = 0.8 x 0.5 = 0.4: a main colour
    auto* main = AddOffered({0, 1, 0}, {}, true);
    int yellow = 0;
    Sample(main, 2000, [&](GameEntity* e) {
        EXPECT_TRUE(Extentions::IsMainColor(e->blockColor().Value));
        yellow += e->blockColor().Value == Int3(0, 1, 0);
    });
    // An even draw among three colours would give yellow a third of the time; avoiding the main
    // block's colour brings it down to about 6 in 100.
    EXPECT_NEAR(yellow / 2000.0, 0.06, 0.02);
}

TEST_F(BlockGenerate, LongComboOffersOneRainbow) {
    AddGrid(3, 3);
    Curve(0.7f);
    game().ReplaceComboCounter(4);
    auto* main = AddOffered({1, 0, 0}, {}, true);
    // Sample() destroys each rainbow after the check, so none is on offer when the next pass
    // starts and the combo yields another.
    Sample(main, 3, [](GameEntity* e) {
        EXPECT_TRUE(e->isRainbow());
        EXPECT_EQ(e->blockColor().Value, Int3(0, 0, 0));
        EXPECT_TRUE(e->hasBlockGroup());  // the shape stays
    });
    // With a rainbow already in the main slot the same combo must give ordinary blocks.
    main->isRainbow(true);
    Sample(main, 3, [](GameEntity* e) { EXPECT_FALSE(e->isRainbow()); });
}

TEST_F(BlockGenerate, ALongComboNeverOffersTwoRainbowsAtOnce) {
    AddGrid(3, 3);
    Curve(0.7f);
    game().ReplaceComboCounter(6);
    System().Execute();  // both slots empty: one refill makes two blocks
    const auto offered = Offered();
    ASSERT_EQ(offered.size(), 2u);
    // The second block of the refill has to take account of the first one, made moments earlier in
    // the same pass.
    EXPECT_EQ(std::count_if(offered.begin(), offered.end(), [](GameEntity* e) { return e->isRainbow(); }), 1);
}

TEST_F(BlockGenerate, SwitchExchangesSlotsScalesAndFlag) {
    auto* a = AddOffered({1, 0, 0}, {}, true);
    a->ReplacePosition(kMain);
    auto* b = AddOffered({0, 1, 0});
    b->ReplacePosition(kSecond);
    game().ReplaceBoosterUse(BoosterType::ChangeSlots);
    System().Execute();

    EXPECT_FALSE(a->isMainBlock());
    EXPECT_TRUE(b->isMainBlock());
    // Scales and flags are exchanged at once, positions through doMove. Both blocks are singles,
    // so the targets are the bare slot positions without a centre offset.
    EXPECT_EQ(a->scale().Value, Float3(0.8f));
    EXPECT_EQ(b->scale().Value, Float3(1.0f));
    EXPECT_EQ(a->doMove().Position, kSecond);
    EXPECT_EQ(b->doMove().Position, kMain);
    EXPECT_FALSE(game().hasBoosterUse());
    const auto& sounds = game().GetGroup(GameMatcher::Sound()).entities();
    ASSERT_EQ(sounds.size(), 1u);
    auto* sound = static_cast<GameEntity*>(sounds[0]);
    EXPECT_EQ(sound->asset().Name, "BlockSwitchSound");
    EXPECT_EQ(sound->position().Value, kMain);

    System().Execute();  // consumed: nothing moves again
    EXPECT_TRUE(b->isMainBlock());
}

TEST_F(BlockGenerate, SwitchWaitsForTwoBlocksAndOtherBoostersAreLeftAlone) {
    // In the game stage the pass would fill the vacant slot itself and the switch would no longer
    // have to wait. The stage also shows that switching works outside play.
    contexts().level.ReplaceLevelStage(Stage::FinishFail);  // no refill
    Registry::SoundOn(false);
    auto* a = AddOffered({1, 0, 0}, {}, true);
    a->ReplacePosition(kMain);
    game().ReplaceBoosterUse(BoosterType::Hammer);
    System().Execute();
    EXPECT_TRUE(game().hasBoosterUse());

    game().ReplaceBoosterUse(BoosterType::ChangeSlots);
    System().Execute();
    EXPECT_TRUE(game().hasBoosterUse());  // one block: the request waits
    EXPECT_TRUE(a->isMainBlock());

    auto* b = AddOffered({0, 0, 1}, {{1, 0}});
    b->ReplacePosition(kSecond);
    System().Execute();
    EXPECT_FALSE(game().hasBoosterUse());
    EXPECT_TRUE(b->isMainBlock());
    // A double gets 0.7 in the main slot where a single gets 1.0, and its target is shifted by
    // 0.35 to centre it.
    EXPECT_EQ(b->scale().Value, Float3(0.7f));
    EXPECT_EQ(b->doMove().Position, kMain - Float3(0.35f, 0, 0));
    EXPECT_EQ(game().GetGroup(GameMatcher::Sound()).count(), 0);  // sound off
}

TEST(BlockGenerateFlags, FlagPositions) {
    // The same vector is passed to each call; the empty result for None shows that entries of the
    // previous call are cleared.
    std::vector<int> out;
    EXPECT_EQ(BlockGenerateSystem::GetSelectedBlockColorIndices(BlockColor::Pink | BlockColor::Black, out),
              (std::vector<int>{1, 7}));
    EXPECT_TRUE(BlockGenerateSystem::GetSelectedBlockColorIndices(BlockColor::None, out).empty());
    EXPECT_EQ(BlockGenerateSystem::GetSelectedBlockTypeIndices(BlockType::Single | BlockType::Triple, out),
              (std::vector<int>{1, 3}));
    EXPECT_EQ(BlockGenerateSystem::GetColorByFlagIndex(4), BlockColor::Red);
    // Caught by hand because the message is checked too; FAIL() is reached when nothing is thrown.
    try {
        BlockGenerateSystem::GetColorByFlagIndex(8);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Invalid index value.");
    }
}

}  // namespace
