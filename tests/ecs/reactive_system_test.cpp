#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "EcsWorld.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

using ecs_testing::WorldTest;

namespace {

// Reacts to scaled entities that are not rainbow cubes, and writes down each run.
class ScaleWatcher final : public ecs::ReactiveSystem<GameEntity> {
  public:
    explicit ScaleWatcher(GameContext& context) : ReactiveSystem(GetTrigger(context)) {}
    using ReactiveSystem::Execute;
    static std::unique_ptr<ecs::Collector> GetTrigger(GameContext& context) {
        return context.CreateCollector(GameMatcher::Scale());
    }

    std::vector<std::vector<GameEntity*>> runs;
    std::vector<float> seenX;
    bool allRetained = true;
    bool fail = false;

  protected:
    bool Filter(GameEntity* e) override { return e->hasScale() && !e->isRainbow(); }
    void Execute(std::vector<GameEntity*>& entities) override {
        runs.push_back(entities);
        for (auto* e : entities) {
            allRetained = allRetained && e->IsRetainedBy(this);
            seenX.push_back(e->scale().Value.x);
        }
        if (fail) throw std::runtime_error("listener failed");
    }
};

class ReactiveSystemTest : public WorldTest {};

}  // namespace

TEST_F(ReactiveSystemTest, RunsOverFilteredCollectedEntitiesOnceAndSkipsEmptyRuns) {
    ScaleWatcher system(game());  // its collector listens from construction on
    auto* plain = game().CreateEntity();
    plain->AddScale({1, 1, 1});
    plain->ReplaceScale({2, 2, 2});
    auto* rainbow = game().CreateEntity();
    rainbow->isRainbow(true);
    rainbow->AddScale({1, 1, 1});
    auto* gone = game().CreateEntity();
    gone->AddScale({1, 1, 1});
    gone->Destroy();  // collected, but a destroyed entity has no components left to pass the filter

    system.Execute();
    ASSERT_EQ(system.runs.size(), 1u);
    EXPECT_EQ(system.runs[0], std::vector<GameEntity*>{plain});
    EXPECT_EQ(system.seenX, std::vector<float>{2});
    EXPECT_TRUE(system.allRetained);
    EXPECT_FALSE(plain->IsRetainedBy(&system));

    system.Execute();  // nothing new: no call
    EXPECT_EQ(system.runs.size(), 1u);
    EXPECT_EQ(game().CreateEntity(), gone);  // released by both collector and system

    rainbow->isRainbow(false);
    system.Execute();  // a change the trigger does not watch gathers nothing
    EXPECT_EQ(system.runs.size(), 1u);
}

TEST_F(ReactiveSystemTest, ReplacementWithTheSameValueWakesIt) {
    ScaleWatcher system(game());
    auto* e = game().CreateEntity();
    e->AddScale({3, 3, 3});
    system.Execute();
    e->ReplaceScale({3, 3, 3});
    system.Execute();
    EXPECT_EQ(system.runs.size(), 2u);
}

TEST_F(ReactiveSystemTest, AFailingRunStillLetsGoOfItsEntities) {
    ScaleWatcher system(game());
    auto* e = game().CreateEntity();
    e->AddScale({1, 1, 1});
    system.fail = true;
    EXPECT_THROW(system.Execute(), std::runtime_error);
    EXPECT_FALSE(e->IsRetainedBy(&system));
    e->Destroy();
    EXPECT_EQ(game().CreateEntity(), e);  // nothing holds it back from reuse

    system.fail = false;
    system.Execute();  // the collector was cleared before the failed run: nothing is repeated
    EXPECT_EQ(system.runs.size(), 1u);
}
