/*
 * Checks the game context's entity indices, which find one entity by its cell, collider or booster
 * type and must follow it as components are added, replaced or removed. A block colour separates
 * the two kinds of entity built here: a tile has none and is found by TilePosition, while a cube
 * has one and is found by BlockInTile, so both can stand on one cell. Lookups go through the
 * GetEntityWith accessors, which give null on a miss, and Count checks the number of entries,
 * which also shows an entry left behind under an old key.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

#include "EcsWorld.hpp"
#include "ecs/GameEventSystems.hpp"

using ecs_testing::FakeCollider;
using ecs_testing::WorldTest;

namespace {

class EntityIndexTest : public WorldTest {
  protected:
    // Builds a tile with a cell and a collider. The Empty flag is not what puts it in the
    // TilePosition index: the test with many tiles below finds entities that have only a Tile.
    GameEntity* Tile(Int2 cell, engine::BoxCollider* collider) {
        auto* e = game().CreateEntity();
        e->AddTile(cell);
        e->AddCollider(collider);
        e->isEmpty(true);
        return e;
    }
    GameEntity* Cube(Int2 cell, engine::BoxCollider* collider) {
        auto* e = game().CreateEntity();
        // The colour has to come before the cell. An entity with a Tile and no colour joins
        // TilePosition at once, so on a cell that already has a tile the other order would throw
        // for a taken key.
        e->AddBlockColor({1, 0, 0});
        e->AddTile(cell);
        e->AddCollider(collider);
        return e;
    }
    // Index must be the type registered under `name`. The cast is to a reference, so a wrong pair
    // throws std::bad_cast and fails the test instead of returning a meaningless count.
    template <class Index>
    int Count(const char* name) {
        return dynamic_cast<Index&>(game().GetEntityIndex(name)).count();
    }
};

}  // namespace

TEST_F(EntityIndexTest, TileAndCubeOnOneCellEachAnswerInTheirOwnIndex) {
    auto* tile = Tile({1, 2}, FakeCollider(1));
    auto* cube = Cube({1, 2}, FakeCollider(2));
    EXPECT_EQ(contexts->GetEntityWithTilePosition({1, 2}), tile);
    EXPECT_EQ(contexts->GetEntityWithBlockInTile({1, 2}), cube);
    EXPECT_EQ(contexts->GetEntityWithTileCollider(FakeCollider(1)), tile);
    EXPECT_EQ(contexts->GetEntityWithBlockCollider(FakeCollider(2)), cube);
    EXPECT_EQ(contexts->GetEntityWithBlockCollider(FakeCollider(1)), nullptr);
    // The swapped coordinates must miss, since {1, 2} and {2, 1} are different cells.
    EXPECT_EQ(contexts->GetEntityWithTilePosition({2, 1}), nullptr);
    EXPECT_EQ(Count<Contexts::TilePositionIndex>(Contexts::TilePosition), 1);
    EXPECT_EQ(Count<Contexts::TileColliderIndex>(Contexts::TileCollider),
              2);  // a cube has a Tile and a Collider too
}

TEST_F(EntityIndexTest, EntityLeavesUnderTheKeyItHadWhenItsKeyComponentChanges) {
    auto* cube = Cube({0, 0}, FakeCollider(1));
    // The index has to let go under {0, 0}, the cell being replaced. Removing under the new cell
    // {3, 3} would leave the old entry in place, which the lookup of {0, 0} and the count of 1
    // would both show.
    cube->ReplaceTile({3, 3});
    EXPECT_EQ(contexts->GetEntityWithBlockInTile({0, 0}), nullptr);
    EXPECT_EQ(contexts->GetEntityWithBlockInTile({3, 3}), cube);
    EXPECT_EQ(Count<Contexts::BlockInTileIndex>(Contexts::BlockInTile), 1);

    cube->ReplaceCollider(FakeCollider(2));
    EXPECT_EQ(contexts->GetEntityWithBlockCollider(FakeCollider(1)), nullptr);
    EXPECT_EQ(contexts->GetEntityWithBlockCollider(FakeCollider(2)), cube);

    auto* tile = Tile({5, 5}, FakeCollider(3));
    tile->AddBoosterType(BoosterType::Hammer);
    tile->ReplaceBoosterType(BoosterType::ColorfulPaint);
    EXPECT_EQ(contexts->GetEntityWithTileBooster(BoosterType::Hammer), nullptr);
    EXPECT_EQ(contexts->GetEntityWithTileBooster(BoosterType::ColorfulPaint), tile);

    // Leaving because of another component: the key is the entity's current one.
    tile->AddBlockColor({0, 0, 1});
    // Gaining a colour turns the tile into a cube as far as the indices are concerned: it leaves
    // TilePosition and is found through BlockInTile under the same cell.
    EXPECT_EQ(contexts->GetEntityWithTilePosition({5, 5}), nullptr);
    EXPECT_EQ(contexts->GetEntityWithBlockInTile({5, 5}), tile);
    tile->RemoveTile();
    EXPECT_EQ(contexts->GetEntityWithBlockInTile({5, 5}), nullptr);
    EXPECT_EQ(contexts->GetEntityWithTileBooster(BoosterType::ColorfulPaint), nullptr);
    // The block collider index asks for a colour and a collider but no cell, so losing the Tile
    // does not remove the entity here.
    EXPECT_EQ(contexts->GetEntityWithBlockCollider(FakeCollider(3)), tile);
}

TEST_F(EntityIndexTest, DestroyingACubeRemovesItUnderItsKeysAndLeavesTheTile) {
    auto* tile = Tile({4, 1}, FakeCollider(1));
    auto* cube = Cube({4, 1}, FakeCollider(2));
    cube->Destroy();
    EXPECT_EQ(contexts->GetEntityWithBlockInTile({4, 1}), nullptr);
    EXPECT_EQ(contexts->GetEntityWithBlockCollider(FakeCollider(2)), nullptr);
    // Tile and cube share the cell {4, 1}, so this shows that the cube's removal touched only the
    // cube's own entry.
    EXPECT_EQ(contexts->GetEntityWithTilePosition({4, 1}), tile);
    EXPECT_EQ(contexts->GetEntityWithTileCollider(FakeCollider(1)), tile);
    EXPECT_EQ(Count<Contexts::BlockInTileIndex>(Contexts::BlockInTile), 0);
    EXPECT_EQ(Count<Contexts::TileColliderIndex>(Contexts::TileCollider), 1);
}

TEST_F(EntityIndexTest, DestroyingAFlaggedCubeOnATileCellKeepsBothIndicesRight) {
    // The flagged cube loses Destroyed before Tile on its way out; a dying entity must not join the tile
    // index on that step, where its cell's key is taken by the tile.
    auto* tile = Tile({2, 2}, FakeCollider(1));
    auto* cube = Cube({2, 2}, FakeCollider(2));
    cube->isDestroyed(true);
    EXPECT_EQ(contexts->GetEntityWithBlockInTile({2, 2}), nullptr);  // flagged: out of every index already
    // These systems are built after the flag was set and still find the cube, so they do not
    // depend on having been there when it was flagged.
    GameCleanupSystems cleanup(*contexts);
    // Had the dying cube tried to join TilePosition, the tile's hold on {2, 2} would have raised
    // the taken-key error that the next test expects.
    EXPECT_NO_THROW(cleanup.Cleanup());
    EXPECT_FALSE(cube->IsEnabled());
    EXPECT_EQ(contexts->GetEntityWithTilePosition({2, 2}), tile);
    EXPECT_EQ(Count<Contexts::TilePositionIndex>(Contexts::TilePosition), 1);

    auto* next = Cube({2, 2}, FakeCollider(3));  // the cell takes a new cube as usual
    EXPECT_EQ(contexts->GetEntityWithBlockInTile({2, 2}), next);
}

TEST_F(EntityIndexTest, SecondEntityOnATakenKeyIsAnError) {
    auto* first = Tile({0, 1}, FakeCollider(1));
    auto* second = game().CreateEntity();
    // A try block is used instead of EXPECT_THROW because the message is checked too. It must name
    // the index that refused the key.
    try {
        second->AddTile({0, 1});
        ADD_FAILURE() << "no error";
    } catch (const ecs::EcsException& error) {
        EXPECT_EQ(error.message(), "Entity for key already exists in index 'TilePosition'!");
    }
    EXPECT_EQ(contexts->GetEntityWithTilePosition({0, 1}), first);
}

// The index is a hash table: keys that collide and leave in any order must still all be found, and none
// that left.
TEST_F(EntityIndexTest, ManyTilesComingAndGoingAreAllFoundUnderTheirCells) {
    std::map<std::pair<int, int>, GameEntity*> expected;
    // A fixed seed makes a failure repeatable. The shift drops the low bits, which repeat after
    // short periods in a generator of this kind, and the unsigned arithmetic wraps by definition.
    std::uint32_t state = 12345;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int step = 0; step < 3000; ++step) {
        const Int2 cell(int(next() % 40), int(next() % 40));
        const auto key = std::make_pair(cell.x, cell.y);
        // Each step toggles a cell: an occupied one loses its tile, an empty one gets a new one.
        // With 1600 cells and 3000 steps, many cells are emptied and filled again.
        if (auto it = expected.find(key); it != expected.end()) {
            // Leave by each of the ways a tile leaves: losing its cell, destruction, or the Destroyed flag.
            switch (next() % 3) {
                case 0:
                    it->second->RemoveTile();
                    break;
                case 1:
                    it->second->Destroy();
                    break;
                default:
                    it->second->isDestroyed(true);
            }
            expected.erase(it);
        } else {
            auto* e = game().CreateEntity();
            e->AddTile(cell);
            expected[key] = e;
        }
    }
    // The lookups below compare each of the 1600 cells with the map, empty ones included. The
    // count adds a check that no surplus entry remains in the table.
    EXPECT_EQ(Count<Contexts::TilePositionIndex>(Contexts::TilePosition), int(expected.size()));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            auto it = expected.find({x, y});
            EXPECT_EQ(contexts->GetEntityWithTilePosition({x, y}),
                      it == expected.end() ? nullptr : it->second)
                << x << "," << y;
        }
}
