/*
 * Checks what a collector gathers from group reports. The tests create a collector on a matcher
 * and an event kind, change components on entities, and compare the gathered list, order included.
 * A gathered entity is retained by the collector, which ties these tests to entity reuse: clearing
 * is what lets a destroyed entity be handed out again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EcsWorld.hpp"

using ecs_testing::WorldTest;
using L = GameComponentsLookup;

namespace {

class CollectorTest : public WorldTest {
  protected:
    std::vector<ecs::Entity*> Collected(const ecs::Collector& c) { return c.collectedEntities(); }
};

}  // namespace

TEST_F(CollectorTest, GathersEachEntityOnceInFirstReportedOrderAndRetainsItUntilCleared) {
    auto collector = game().CreateCollector(GameMatcher::Position());
    auto* a = game().CreateEntity();
    auto* b = game().CreateEntity();
    // b gets its position before a, so it comes first although a was created earlier. The two
    // replacements report both entities again but add no second entry.
    b->AddPosition({0, 0, 0});
    a->AddPosition({0, 0, 0});
    b->ReplacePosition({1, 0, 0});
    a->ReplacePosition({1, 0, 0});
    EXPECT_EQ(Collected(*collector), (std::vector<ecs::Entity*>{b, a}));
    EXPECT_TRUE(b->IsRetainedBy(collector.get()));

    // A destroyed entity stays gathered, and stays out of reuse, until the collector lets go.
    b->Destroy();
    EXPECT_NE(game().CreateEntity(), b);
    collector->ClearCollectedEntities();
    EXPECT_EQ(collector->count(), 0);
    EXPECT_FALSE(a->IsRetainedBy(collector.get()));
    // Clearing dropped the collector's hold on b, so the destroyed entity can now be handed out as
    // a new one.
    EXPECT_EQ(game().CreateEntity(), b);
}

TEST_F(CollectorTest, EventKindDecidesWhatIsGatheredAndAReplacementCountsForBoth) {
    auto added = game().CreateCollector(GameMatcher::Tile(), ecs::GroupEvent::Added);
    auto removed = game().CreateCollector(GameMatcher::Tile(), ecs::GroupEvent::Removed);
    auto either = game().CreateCollector(GameMatcher::Tile(), ecs::GroupEvent::AddedOrRemoved);
    auto* joins = game().CreateEntity();
    auto* leaves = game().CreateEntity();
    leaves->AddTile({0, 0});
    auto* replaced = game().CreateEntity();
    replaced->AddTile({1, 1});
    // The setup above already reported two additions; clearing them leaves only the three changes
    // below to be compared.
    for (auto* c : {added.get(), removed.get(), either.get()})
        c->ClearCollectedEntities();

    joins->AddTile({2, 2});
    leaves->RemoveTile();
    // The new value equals the old one, yet the replacement still counts as a removal and an
    // addition.
    replaced->ReplaceTile({1, 1});
    EXPECT_EQ(Collected(*added), (std::vector<ecs::Entity*>{joins, replaced}));
    EXPECT_EQ(Collected(*removed), (std::vector<ecs::Entity*>{leaves, replaced}));
    EXPECT_EQ(Collected(*either), (std::vector<ecs::Entity*>{joins, leaves, replaced}));
}

TEST_F(CollectorTest, SeveralTriggersFeedOneSetAndADeactivatedCollectorHearsNothing) {
    auto collector = game().CreateCollector({{GameMatcher::Position(), ecs::GroupEvent::Added},
                                             {GameMatcher::Scale(), ecs::GroupEvent::Removed}});
    auto* e = game().CreateEntity();
    e->AddScale({1, 1, 1});  // an addition the scale trigger ignores
    e->AddPosition({0, 0, 0});
    e->RemoveScale();
    // This entity has no position and gets in through the scale removal alone, while e fires both
    // triggers and is still listed once.
    auto* other = game().CreateEntity();
    other->AddScale({1, 1, 1});
    other->RemoveScale();
    EXPECT_EQ(Collected(*collector), (std::vector<ecs::Entity*>{e, other}));

    collector->Deactivate();
    EXPECT_EQ(collector->count(), 0);  // deactivating lets go of what it held
    e->ReplacePosition({1, 1, 1});
    EXPECT_EQ(collector->count(), 0);
    collector->Activate();
    // e already has a position, but a replacement also counts as an addition, so the reactivated
    // trigger gathers it.
    e->ReplacePosition({2, 2, 2});
    EXPECT_EQ(Collected(*collector), std::vector<ecs::Entity*>{e});
}
