#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EcsWorld.hpp"

using ecs_testing::GroupLog;
using ecs_testing::WorldTest;
using L = GameComponentsLookup;
using Lines = std::vector<std::string>;

namespace {

class EntityTest : public WorldTest {};

}  // namespace

TEST_F(EntityTest, SlotMisuseIsAnErrorNamingTheComponentAndLeavesTheEntityAlone) {
    auto* e = game().CreateEntity();
    e->AddPosition({1, 2, 3});
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"add present",
         [&] {
             e->AddPosition({0, 0, 0});
         },
         "Cannot add component 'Position'"},
        {"remove absent", [&] { e->RemoveScale(); }, "Cannot remove component 'Scale'"},
        {"read absent", [&] { (void)e->scale(); }, "Cannot get component 'Scale'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const ecs::EcsException& error) {
            EXPECT_EQ(error.message().rfind(c.message, 0), 0u) << error.message();
            EXPECT_FALSE(error.hint().empty());
        }
        EXPECT_EQ(e->position().Value, Float3(1, 2, 3));
        EXPECT_FALSE(e->hasScale());
        EXPECT_EQ(e->ComponentCount(), 1);
    }
    // The instance the refused add took is back in its pool, not lost.
    EXPECT_EQ(game().ComponentPool(L::Position).size(), 1u);
}

TEST_F(EntityTest, ReplaceIsReportedAsRemovedAddedUpdatedEvenWithEqualValues) {
    GroupLog log(game().GetGroup(GameMatcher::DoMove()), ecs::GroupEvent::AddedOrRemoved, true);
    auto* e = game().CreateEntity();

    e->ReplaceDoMove({1, 1, 1}, 2.f, 0.f, nullptr);  // empty slot: an addition
    EXPECT_EQ(log.lines, Lines{"added Entity_0 DoMove"});
    auto* first = &e->doMove();

    log.lines.clear();
    e->ReplaceDoMove({1, 1, 1}, 2.f, 0.f, nullptr);
    EXPECT_EQ(log.lines,
              (Lines{"removed Entity_0 DoMove", "added Entity_0 DoMove", "updated Entity_0 DoMove"}));
    // Observers see the old instance leave and a different one arrive: nothing was edited in place.
    ASSERT_EQ(log.removedComponents.size(), 1u);
    EXPECT_EQ(log.removedComponents[0], first);
    EXPECT_NE(log.addedComponents.back(), first);
    EXPECT_EQ(log.addedComponents.back(), &e->doMove());
}

TEST_F(EntityTest, FlagSetTwiceOrClearedWhenAbsentChangesNothing) {
    GroupLog log(game().GetGroup(GameMatcher::Destroyed()));
    auto* e = game().CreateEntity();

    e->isDestroyed(false);
    EXPECT_TRUE(log.lines.empty());
    e->isDestroyed(true);
    e->isDestroyed(true);
    EXPECT_EQ(log.lines, Lines{"added Entity_0 Destroyed"});
    // With an empty pool the entity type's one shared instance is used, and it never enters the pool.
    EXPECT_EQ(e->GetComponent(L::Destroyed), &GameEntity::destroyedComponent);
    e->isDestroyed(false);
    e->isDestroyed(false);
    EXPECT_EQ(log.lines, (Lines{"added Entity_0 Destroyed", "removed Entity_0 Destroyed"}));
    EXPECT_TRUE(game().ComponentPool(L::Destroyed).empty());
}

TEST_F(EntityTest, PoolsHandBackRemovedAndReplacedInstancesWithEveryFieldAssigned) {
    auto* a = game().CreateEntity();
    int calls = 0;
    a->AddDoMove({1, 2, 3}, 4.f, 5.f, [&] { ++calls; });
    auto* first = &a->doMove();
    a->ReplaceDoMove({6, 6, 6}, 7.f, 8.f, nullptr);
    auto* second = &a->doMove();
    EXPECT_NE(second, first);
    a->ReplaceDoMove({9, 9, 9}, 1.f, 2.f, [&] { calls += 10; });
    EXPECT_EQ(&a->doMove(), first);  // the first instance came back from the pool

    auto* b = game().CreateEntity();
    a->RemoveDoMove();
    b->AddDoMove({0, 0, 1}, 3.f, 0.5f, nullptr);
    EXPECT_EQ(&b->doMove(), first);
    EXPECT_EQ(b->doMove().Position, Float3(0, 0, 1));
    EXPECT_EQ(b->doMove().Time, 3.f);
    EXPECT_EQ(b->doMove().Delay, 0.5f);
    EXPECT_FALSE(b->doMove().Action);  // no callback left over from the instance's last owner

    b->Destroy();  // a destroyed entity's instances go back too
    a->AddDoMove({}, 0.f, 0.f, nullptr);
    EXPECT_EQ(&a->doMove(), first);
    EXPECT_EQ(calls, 0);
}

TEST_F(EntityTest, AnOwnerRetainsOnceAndReleasesOnlyWhatItRetains) {
    auto* e = game().CreateEntity();
    int owner = 0;
    int stranger = 0;
    e->Retain(&owner);
    EXPECT_THROW(e->Retain(&owner), ecs::EcsException);
    EXPECT_THROW(e->Release(&stranger), ecs::EcsException);
    EXPECT_TRUE(e->IsRetainedBy(&owner));
    e->Release(&owner);
    EXPECT_FALSE(e->IsRetainedBy(&owner));
}

// The context, groups, collectors and indices count their hold instead of listing themselves on the entity;
// asking for one of them still gives the right answer, before and after the entity is destroyed.
TEST_F(EntityTest, TheFrameworksOwnersAreAnsweredForThoughTheEntityDoesNotListThem) {
    auto& moved = game().GetGroup(GameMatcher::Position());
    auto collector = game().CreateCollector(GameMatcher::Position());
    auto& tiles = game().GetEntityIndex(Contexts::TilePosition);
    auto* e = game().CreateEntity();
    e->AddTile({2, 5});
    e->AddPosition({0, 0, 0});
    int link = 0;
    e->Retain(&link);
    struct Case {
        const char* owner;
        const void* address;
        bool whileAlive;
        bool onceDestroyed;
    };
    const Case cases[] = {
        {"context", &game(), true, false},
        {"group", &moved, true, false},
        {"collector", collector.get(), true, true},  // holds what it gathered until cleared
        {"index", &tiles, true, false},
        {"outside owner", &link, true, true},
        {"group it is not in", &game().GetGroup(GameMatcher::Scale()), false, false},
        {"context of another kind", &contexts->input, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        EXPECT_EQ(e->IsRetainedBy(c.address), c.whileAlive);
    }
    e->Destroy();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        EXPECT_EQ(e->IsRetainedBy(c.address), c.onceDestroyed);
    }
    EXPECT_EQ(e->RetainCount(), 2);
    collector->ClearCollectedEntities();
    EXPECT_NE(game().CreateEntity(), e);
    e->Release(&link);
    EXPECT_EQ(game().CreateEntity(), e);
}

// Only collectors listening: a replaced plain value may be written into the live instance. Once a group
// observer listens, it is given the old instance with the old value again.
TEST_F(EntityTest, AnObserverThatStartsListeningGetsTheOldInstanceOfAReplacedValue) {
    auto collector = game().CreateCollector(GameMatcher::Position());
    auto* e = game().CreateEntity();
    e->AddPosition({1, 0, 0});
    collector->ClearCollectedEntities();
    e->ReplacePosition({2, 0, 0});
    EXPECT_EQ(collector->collectedEntities(), std::vector<ecs::Entity*>{e});
    EXPECT_EQ(e->position().Value, Float3(2, 0, 0));

    GroupLog log(game().GetGroup(GameMatcher::AllOf({L::Position})), ecs::GroupEvent::AddedOrRemoved, true);
    auto* before = &e->position();
    e->ReplacePosition({3, 0, 0});
    EXPECT_EQ(log.lines,
              (Lines{"removed Entity_0 Position", "added Entity_0 Position", "updated Entity_0 Position"}));
    ASSERT_EQ(log.removedComponents.size(), 1u);
    EXPECT_EQ(log.removedComponents[0], before);
    EXPECT_EQ(static_cast<PositionComponent*>(log.removedComponents[0])->Value, Float3(2, 0, 0));
    EXPECT_EQ(log.addedComponents.back(), &e->position());
    EXPECT_EQ(e->position().Value, Float3(3, 0, 0));
    EXPECT_EQ(collector->count(), 1);
}

TEST_F(EntityTest, DestroyedEntityIsReusedOnlyAfterEveryOwnerReleasedIt) {
    auto* e = game().CreateEntity();
    e->AddTile({1, 1});
    e->AddPosition({0, 0, 0});
    int first = 0;
    int second = 0;
    e->Retain(&first);
    e->Retain(&second);
    GroupLog log(game().GetGroup(GameMatcher::AllOf({L::Tile, L::Position})));
    const int countBefore = game().count();

    e->Destroy();
    EXPECT_FALSE(e->IsEnabled());
    EXPECT_TRUE(e->GetComponents().empty());
    EXPECT_EQ(log.lines, Lines{"removed Entity_0 Position"});  // every removal is reported on the way out
    EXPECT_EQ(game().count(), countBefore - 1);
    EXPECT_THROW(e->AddScale({1, 1, 1}), ecs::EcsException);
    EXPECT_THROW(e->Destroy(), ecs::EcsException);

    EXPECT_NE(game().CreateEntity(), e);
    e->Release(&first);
    EXPECT_NE(game().CreateEntity(), e);
    e->Release(&second);

    auto* reused = game().CreateEntity();
    EXPECT_EQ(reused, e);
    EXPECT_TRUE(reused->IsEnabled());
    EXPECT_TRUE(reused->GetComponents().empty());
    EXPECT_EQ(reused->CreationIndex(), 3);  // a fresh creation index, never the old one
}

// The slots of every entity live in one table that grows in blocks; growing it mid-play (here past two
// blocks, with a group and a collector made before) keeps every instance, membership and collected entity.
TEST_F(EntityTest, SlotsGroupsAndCollectorsKeepEverythingAsTheWorldGrows) {
    auto& group = game().GetGroup(GameMatcher::AllOf({L::Tile, L::Position}));
    auto collector = game().CreateCollector(GameMatcher::Position());
    std::vector<GameEntity*> all;
    std::vector<const PositionComponent*> instances;
    for (int i = 0; i < 700; ++i) {
        auto* e = game().CreateEntity();
        e->AddPosition({float(i), 0.f, 0.f});
        if (i % 2 == 0) e->AddTile({i, 0});
        all.push_back(e);
        instances.push_back(&e->position());
    }
    EXPECT_EQ(group.count(), 350);
    EXPECT_EQ(collector->count(), 700);
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(&all[i]->position(), instances[i]);
        EXPECT_EQ(all[i]->position().Value.x, float(i));
        EXPECT_EQ(all[i]->HasComponent(L::Tile), i % 2 == 0);
        EXPECT_EQ(group.ContainsEntity(*all[i]), i % 2 == 0);
        EXPECT_TRUE(all[i]->IsRetainedBy(collector.get()));
    }
    collector->ClearCollectedEntities();
    all[0]->ReplacePosition({-1.f, 0.f, 0.f});
    all[699]->Destroy();
    EXPECT_EQ(collector->collectedEntities(), std::vector<ecs::Entity*>{all[0]});
    EXPECT_EQ(game().count(), 699);
}
