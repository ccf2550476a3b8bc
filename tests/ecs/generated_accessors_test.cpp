/*
 * Checks the per-component accessors of contexts and entities: unique data, unique flags and
 * listener lists. A unique component sits on one entity, its carrier: Set demands that there is
 * none yet, Replace creates or updates it, and Remove destroys the carrier with everything on it.
 * The parameterised suite repeats the same double Set for components of several contexts, while
 * the other tests walk through one life cycle each, with later steps relying on the state left by
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EcsWorld.hpp"

using ecs_testing::WorldTest;

namespace {

// A row of the suite. The callables take the Contexts as an argument because the rows are built
// when the tests are registered, before a fixture has made its world.
struct SetCase {
    const char* name;
    std::function<void(Contexts&)> set;
    std::function<ecs::Context&(Contexts&)> context;
    const char* message;
    const char* hint;
};

class UniqueSetTest : public WorldTest, public ::testing::WithParamInterface<SetCase> {};

class AccessorsTest : public WorldTest {};

// Does nothing when called. These tests need only its address, to tell one registration from
// another.
struct Recorder final : IBlockColorListener {
    void OnBlockColor(GameEntity*, Int3) override {}
};

}  // namespace

TEST_P(UniqueSetTest, SetOnAPresentComponentNamesItAndChangesNothing) {
    const auto& c = GetParam();
    c.set(*contexts);
    auto& context = c.context(*contexts);
    // Counted after the first Set, so the carrier is included. If the refused second Set left a
    // new entity behind, the count at the end would be one higher.
    const int count = context.count();
    try {
        c.set(*contexts);
        ADD_FAILURE() << "no error";
    } catch (const ecs::EcsException& error) {
        EXPECT_EQ(error.message(), c.message);
        EXPECT_EQ(error.hint(), c.hint);
    }
    EXPECT_EQ(context.count(), count);
}

// The rows cover how the messages are put together: type names with and without the "Component"
// ending (ScoreComponent, CameraOffset), contexts other than Game, and Input, where context and
// component share a name. The last lambda turns the row's name into the test's name, which
// GoogleTest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, UniqueSetTest,
    ::testing::Values(
        SetCase{"Score", [](Contexts& c) { c.game.SetScore(1); },
                [](Contexts& c) -> ecs::Context& { return c.game; },
                "Could not set Score!\nGame already has an entity with ScoreComponent!",
                "You should check if the context already has a scoreEntity before setting it or use "
                "context.ReplaceScore()."},
        SetCase{"Earning", [](Contexts& c) { c.data.SetEarning(75); },
                [](Contexts& c) -> ecs::Context& { return c.data; },
                "Could not set Earning!\nData already has an entity with EarningComponent!",
                "You should check if the context already has a earningEntity before setting it or use "
                "context.ReplaceEarning()."},
        SetCase{"Input", [](Contexts& c) { c.input.SetInput({}, {}, false, false, {}); },
                [](Contexts& c) -> ecs::Context& { return c.input; },
                "Could not set Input!\nInput already has an entity with InputComponent!",
                "You should check if the context already has a inputEntity before setting it or use "
                "context.ReplaceInput()."},
        SetCase{"CameraOffset", [](Contexts& c) { c.game.SetCameraOffset(0.f, {}); },
                [](Contexts& c) -> ecs::Context& { return c.game; },
                "Could not set CameraOffset!\nGame already has an entity with CameraOffset!",
                "You should check if the context already has a cameraOffsetEntity before setting it or use "
                "context.ReplaceCameraOffset()."},
        SetCase{
            "GeneratedBlockCount", [](Contexts& c) { c.game.SetGeneratedBlockCount(0); },
            [](Contexts& c) -> ecs::Context& { return c.game; },
            "Could not set GeneratedBlockCount!\nGame already has an entity with GeneratedBlockCount!",
            "You should check if the context already has a generatedBlockCountEntity before setting it or "
            "use context.ReplaceGeneratedBlockCount()."},
        SetCase{"LevelStage", [](Contexts& c) { c.level.SetLevelStage(Stage::MainMenu); },
                [](Contexts& c) -> ecs::Context& { return c.level; },
                "Could not set LevelStage!\nLevel already has an entity with LevelStageComponent!",
                "You should check if the context already has a levelStageEntity before setting it or use "
                "context.ReplaceLevelStage()."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccessorsTest, UniqueDataLivesOnOneCarrierThatRemoveDestroysWhole) {
    auto& g = game();
    EXPECT_FALSE(g.hasScore());
    // Absence is answered in two ways: asking for the carrier gives null, while reading the value
    // throws.
    EXPECT_EQ(g.scoreEntity(), nullptr);
    EXPECT_THROW((void)g.score(), ecs::EcsException);
    g.ReplaceScore(5);  // absent: set
    auto* carrier = g.scoreEntity();
    ASSERT_NE(carrier, nullptr);
    g.ReplaceScore(7);
    // Replacing on a present component keeps the carrier, so a pointer to that entity stays good
    // while the value goes from 5 to 7.
    EXPECT_EQ(g.scoreEntity(), carrier);
    EXPECT_EQ(g.score().Value, 7);

    // The camera's index shares the offset's carrier; removing the offset takes both.
    auto* camera = g.SetCameraOffset(1.f, {0, 0, -10});
    camera->AddSelectedCamera(2);
    EXPECT_EQ(g.selectedCameraEntity(), camera);
    g.RemoveCameraOffset();
    EXPECT_FALSE(camera->IsEnabled());
    EXPECT_FALSE(g.hasSelectedCamera());

    // The entity accessor does not check uniqueness, so adding succeeds. The first carrier still
    // holds 7, and the clash shows only when the context is asked for its single score entity.
    g.CreateEntity()->AddScore(1);  // a second carrier through the entity accessor
    EXPECT_THROW(g.scoreEntity(), ecs::EcsException);
}

TEST_F(AccessorsTest, UniqueFlagOnMakesAFlagOnlyEntityAndOffDestroysWhicheverEntityCarriesIt) {
    auto& g = game();
    g.isLevelCompleted(true);
    auto* carrier = g.levelCompletedEntity();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->ComponentCount(), 1);
    // Switching on a flag that is already on keeps the same carrier, and the entity count stays at
    // 1.
    g.isLevelCompleted(true);
    EXPECT_EQ(g.levelCompletedEntity(), carrier);
    EXPECT_EQ(g.count(), 1);

    auto* block = g.CreateEntity();
    block->AddBlockColor({1, 0, 0});
    block->AddBlockGroup(std::vector<Int2>{Int2(0, 0)});
    // Set through the entity, the flag lands on a block that has other components, and the
    // context's accessor sees it there just the same.
    block->isMainBlock(true);
    EXPECT_TRUE(g.isMainBlock());
    g.isMainBlock(false);
    EXPECT_FALSE(block->IsEnabled());  // the whole block goes, not just the flag
    // Switching off a flag that nobody carries does nothing, so callers need not ask first.
    g.isMainBlock(false);
    g.isLevelCompleted(false);
    EXPECT_FALSE(carrier->IsEnabled());
    EXPECT_EQ(g.count(), 0);
}

TEST_F(AccessorsTest, SameListenerTwiceIsKeptTwiceAndOneRemovalLeavesOne) {
    Recorder a;
    Recorder b;
    auto* e = game().CreateEntity();
    // Removal needs the listener component to exist. Once it does, as further down, a listener
    // that is not in the list is ignored without an error.
    EXPECT_THROW(e->RemoveBlockColorListener(&a, true), ecs::EcsException);  // no listener component yet
    e->AddBlockColorListener(&a);
    e->AddBlockColorListener(&b);
    e->AddBlockColorListener(&a);
    using List = std::vector<IBlockColorListener*>;
    EXPECT_EQ(e->blockColorListener().value, (List{&a, &b, &a}));

    e->RemoveBlockColorListener(&a, true);  // the first occurrence only
    EXPECT_EQ(e->blockColorListener().value, (List{&b, &a}));
    Recorder stranger;
    e->RemoveBlockColorListener(&stranger, true);
    EXPECT_EQ(e->blockColorListener().value, (List{&b, &a}));
    // The second argument says whether to drop the component once its list is empty. Here `a` is
    // still listed, so true has no effect yet; the next call empties the list with false and the
    // component stays.
    e->RemoveBlockColorListener(&b, true);
    e->RemoveBlockColorListener(&a, false);
    ASSERT_TRUE(e->hasBlockColorListener());  // kept, empty, when asked to
    EXPECT_TRUE(e->blockColorListener().value.empty());
    e->AddBlockColorListener(&b);
    // The emptied component took a new listener as usual, and removing that one with true now
    // drops the component as well.
    e->RemoveBlockColorListener(&b, true);
    EXPECT_FALSE(e->hasBlockColorListener());
}
