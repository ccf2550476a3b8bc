/*
 * Pins down the Contexts object as a whole: the shared instance, the order and component catalogue
 * of its ten contexts, the named entity indices of the game context, and what Reset and
 * ReserveForEntities do to stored entities and component pools. The catalogue test is
 * table-driven, with one row per context matched by position against allContexts(), so the order
 * of the rows is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "EcsWorld.hpp"

using ecs_testing::WorldTest;

namespace {

class ContextsTest : public WorldTest {};

// A context's expected catalogue: its name, its number of component types, and a few index and
// name samples that pin the numbering without spelling out the whole list.
struct Expected {
    const char* name;
    int total;
    std::vector<std::pair<int, const char*>> namesAt;
};

}  // namespace

TEST_F(ContextsTest, SharedInstanceIsCreatedOnceAndKept) {
    // With the shared instance set to null, the next call has to make one, and the address
    // comparison shows that the call after it returns the same object.
    Contexts::sharedInstance(nullptr);
    auto& first = Contexts::sharedInstance();  // a view read before the entry component
    EXPECT_EQ(&Contexts::sharedInstance(), &first);
}

TEST_F(ContextsTest, TenContextsInOrderWithTheirCatalogues) {
    const Expected expected[] = {
        {"Ads", 6, {{0, "RequestBanner"}, {5, "RewardedSuccessful"}}},
        {"Analytics", 6, {{1, "Destroyed"}, {5, "LevelStarted"}}},
        {"Config", 8, {{3, "LevelConfig"}, {7, "TutorialConfig"}}},
        {"Data", 8, {{3, "Currency"}, {6, "LevelNumber"}}},
        {"Game",
         84,
         {{0, "AnyBlackBlockTutorialListener"},
          {37, "Destroyed"},
          {75, "Tile"},
          {83, "WoodenRemovedListener"}}},
        {"Haptic", 4, {{0, "Destroyed"}, {3, "HapticTimer"}}},
        {"IAP", 0, {}},
        {"Input", 2, {{0, "BoardCursor"}, {1, "Input"}}},
        {"Level", 3, {{1, "LevelStage"}, {2, "LoadLevel"}}},
        {"UI", 8, {{0, "Color"}, {7, "UISpriteListener"}}},
    };
    auto all = contexts->allContexts();
    // This must stop the test on a mismatch: the loop below uses the size of `all` to index
    // `expected`, and a longer list would read past the table.
    ASSERT_EQ(all.size(), std::size(expected));
    EXPECT_EQ(all[0], &contexts->ads);
    EXPECT_EQ(all[4], &contexts->game);
    EXPECT_EQ(all[9], &contexts->uI);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& want = expected[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(all[i]->ToString(), want.name);
        EXPECT_EQ(all[i]->totalComponents(), want.total);
        const auto& info = all[i]->contextInfo();
        EXPECT_EQ(info.componentNames.size(), std::size_t(want.total));
        EXPECT_EQ(info.componentTypes.size(), std::size_t(want.total));
        // Sorted names make a component's index its alphabetical rank. A new Game component that
        // sorts before Destroyed would therefore move Destroyed from 37 to 38, and the samples
        // above would have to move with it.
        EXPECT_TRUE(std::is_sorted(info.componentNames.begin(), info.componentNames.end()));
        for (const auto& [index, name] : want.namesAt)
            EXPECT_EQ(info.componentNames[std::size_t(index)], name) << index;
    }
    EXPECT_EQ(GameComponentsLookup::TotalComponents, 84);
    EXPECT_STREQ(GameComponentsLookup::componentNames[GameComponentsLookup::Score], "Score");
    EXPECT_EQ(*GameComponentsLookup::componentTypes[GameComponentsLookup::CameraOffset],
              typeid(CameraOffset));
    EXPECT_EQ(*GameComponentsLookup::componentTypes[GameComponentsLookup::GeneratedBlockCount],
              typeid(GeneratedBlockCount));
    // The lookup name leaves out the type's "Component" ending, so Color stands for
    // ColorComponent, while CameraOffset above has no such ending to lose.
    EXPECT_EQ(*UIComponentsLookup::componentTypes[UIComponentsLookup::Color], typeid(ColorComponent));
}

TEST_F(ContextsTest, GameContextHasTheFiveNamedIndices) {
    const char* names[] = {Contexts::BlockCollider, Contexts::TileCollider, Contexts::BlockInTile,
                           Contexts::TilePosition, Contexts::TileBooster};
    const char* spelled[] = {"BlockCollider", "TileCollider", "BlockInTile", "TilePosition", "TileBooster"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_STREQ(names[i], spelled[i]);
        EXPECT_EQ(contexts->game.GetEntityIndex(names[i]).name(), spelled[i]);
    }
    // Indices belong to one context: the same name asked of the data context throws instead of
    // giving an empty index.
    EXPECT_THROW(contexts->data.GetEntityIndex(Contexts::TilePosition), ecs::EcsException);
}

TEST_F(ContextsTest, ResetEmptiesEveryContextAndRestartsCreationIndices) {
    contexts->game.CreateEntity()->AddTile({0, 0});
    contexts->data.SetCurrency(10);
    contexts->Reset();
    for (auto* context : contexts->allContexts())
        EXPECT_EQ(context->count(), 0) << context->ToString();
    EXPECT_EQ(contexts->GetEntityWithTilePosition({0, 0}), nullptr);
    // One game entity was created before the reset, so without a restarted counter this one would
    // get 1.
    EXPECT_EQ(contexts->game.CreateEntity()->CreationIndex(), 0);
}

// The catalogue's rooms: a board's worth of each component by what it is (one per tile, per cube, the
// panels' own few), never more than the entities; one per entity where it gives none; two of a unique one.
TEST_F(ContextsTest, ALevelStartReserveMakesEachComponentsRoomForTheBoard) {
    auto& game = contexts->game;
    using L = GameComponentsLookup;
    const auto made = [&](int index) { return game.ComponentsMade(index); };
    game.ReserveForEntities(30, 100);
    // With 100 cells this listener's room would be 100 + 16 = 116, so the cap of 30 entities
    // decides. The fixed 16 on the next line is already below the cap.
    EXPECT_EQ(made(L::AnyScoreListener), 30u) << "no more than the entities";
    EXPECT_EQ(made(L::AnyComboTimerListener), 16u);

    // Now there are more entities than the board needs, so the per-cell sums show uncapped. Pools
    // are topped up to the new figure, not extended by it: AnyScoreListener goes from 30 to 36,
    // not to 66.
    game.ReserveForEntities(300, 20);
    EXPECT_EQ(made(L::Position), 300u);
    EXPECT_EQ(made(L::AnyScoreListener), 20u + 16u) << "a tile's: one a cell";
    EXPECT_EQ(made(L::BlockColorListener), 20u + 32u) << "a cube's";
    EXPECT_EQ(made(L::DoAction), 2u * 20u + 16u) << "an exploding cube's";
    EXPECT_EQ(made(L::BlockGroup), 8u);
    EXPECT_EQ(made(L::Score), 2u);
    EXPECT_EQ(game.reservedEntities(), 300u);

    const long growths = game.reserveGrowths();
    EXPECT_FALSE(game.ReserveForEntities(300, 20)) << "the same board again makes nothing";
    EXPECT_EQ(game.reserveGrowths(), growths);
}
