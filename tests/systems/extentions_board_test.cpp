/*
 * Exercises the board helpers one by one: entity lookups, neighbour order, placement and selection
 * rules, slot geometry, entity factories, number formatting, random vectors and tween queries. The
 * fixture's Add functions build small boards directly in the contexts, and the static helpers are
 * then called on them without running a system. Where a helper accepts either the whole Contexts
 * or the game context, tests mix both forms, so the two are expected to agree. Entities made
 * earlier in a test stay on the board, which is why later ones use other cells.
 */
#include <gtest/gtest.h>

#include "common/BoardFixture.hpp"
#include "engine/GameObject.hpp"
#include "engine/Haptics.hpp"
#include "engine/Tween.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/Extentions.hpp"

namespace {

using Board = BoardFixture;

TEST_F(Board, LookupsTellTilesFromCubesAndSkipDestroyed) {
    auto* tile = AddTile({1, 1});
    auto* cube = AddCube({1, 1}, {1, 0, 0});
    auto* free = AddTile({2, 1});
    // A tile and a cube share the cell {1, 1}, so position alone cannot decide; each lookup has to
    // pick its own kind of entity.
    EXPECT_EQ(ContextExtension::GetTileWithPosition(contexts(), {1, 1}), tile);
    EXPECT_EQ(ContextExtension::GetBlockInTileWithTilePosition(contexts(), {1, 1}), cube);
    EXPECT_EQ(ContextExtension::GetTileWithPosition(game(), {2, 1}), free);
    EXPECT_EQ(ContextExtension::GetBlockInTileWithTilePosition(game(), {2, 1}), nullptr);
    EXPECT_EQ(ContextExtension::GetBlockInTileWithTilePosition(game(), {1, 1}), cube);

    tile->AddBoosterType(BoosterType::Hammer);
    EXPECT_EQ(ContextExtension::GetTileWithBoosterType(contexts(), BoosterType::Hammer), tile);
    EXPECT_EQ(ContextExtension::GetTileWithBoosterType(game(), BoosterType::Hammer), tile);
    EXPECT_EQ(ContextExtension::GetTileWithBoosterType(contexts(), BoosterType::ColorfulPaint), nullptr);

    // Colliders are only compared, never read.
    auto* collider = reinterpret_cast<engine::BoxCollider*>(cube);
    auto* tileCollider = reinterpret_cast<engine::BoxCollider*>(tile);
    cube->AddCollider(collider);
    free->AddCollider(tileCollider);
    EXPECT_EQ(ContextExtension::GetBlockWithCollider(contexts(), collider), cube);
    // The collider value is the address of the first tile but it is attached to the second one.
    // Getting the second back shows that the search goes by the collider component.
    EXPECT_EQ(ContextExtension::GetTileWithCollider(game(), tileCollider), free);
    EXPECT_EQ(ContextExtension::GetBlockWithCollider(game(), tileCollider), nullptr);

    // The flag is set while the entities still hold their position, booster and collider, so the
    // null results below come from the destroyed check and not from missing data.
    cube->isDestroyed(true);
    tile->isDestroyed(true);
    EXPECT_EQ(ContextExtension::GetBlockInTileWithTilePosition(contexts(), {1, 1}), nullptr);
    EXPECT_EQ(ContextExtension::GetBlockWithCollider(game(), collider), nullptr);
    EXPECT_EQ(ContextExtension::GetTileWithPosition(contexts(), {1, 1}), nullptr);
    EXPECT_EQ(ContextExtension::GetTileWithBoosterType(contexts(), BoosterType::Hammer), nullptr);
}

TEST_F(Board, NeighboursComeRightLeftUpDown) {
    AddGrid(3, 3);
    auto* centre = contexts().GetEntityWithTilePosition({1, 1});
    std::vector<Int2> cells;
    for (auto* t : Extentions::GetNeighbourTiles(contexts(), centre))
        cells.push_back(t->tile().Position);
    EXPECT_EQ(cells, (std::vector<Int2>{{2, 1}, {0, 1}, {1, 2}, {1, 0}}));

    // The corner {0, 0} has neighbours at {1, 0} and {0, 1} only; cells off the grid are left out
    // of the list instead of appearing as null.
    EXPECT_EQ(Extentions::GetNeighbourTiles(contexts(), contexts().GetEntityWithTilePosition({0, 0})).size(),
              2u);
    // An offered block does not sit on a cell yet, so the result is an empty list.
    EXPECT_TRUE(Extentions::GetNeighbourTiles(AddOffered({1, 0, 0})).empty());
    // A cube's neighbours are the tiles around its cell.
    EXPECT_EQ(Extentions::GetNeighbourTiles(AddCube({2, 2}, {0, 1, 0})).size(), 2u);
}

TEST_F(Board, PlaceableTile) {
    // The flag tells whether the incoming colour is a main one. The refusals down to the locked
    // tile pass true, the more permissive value, so the refusal comes from the target itself.
    EXPECT_FALSE(Extentions::IsPlaceableTile(nullptr, true));
    EXPECT_FALSE(Extentions::IsPlaceableTile(AddOffered({1, 0, 0}), true));
    EXPECT_FALSE(Extentions::IsPlaceableTile(AddTile({0, 0}, /*wooden*/ true), true));
    EXPECT_FALSE(Extentions::IsPlaceableTile(AddTile({1, 0}, false, /*target*/ true), true));
    auto* locked = AddTile({2, 0});
    locked->isLocked(true);
    EXPECT_FALSE(Extentions::IsPlaceableTile(locked, true));
    auto* tile = AddTile({3, 0});
    EXPECT_TRUE(Extentions::IsPlaceableTile(tile, false));
    tile->isEmpty(false);  // emptiness is the caller's concern
    EXPECT_TRUE(Extentions::IsPlaceableTile(tile, false));

    // Cubes: a doubled main colour only takes main colours; black takes nothing.
    EXPECT_TRUE(Extentions::IsPlaceableTile(AddCube({0, 1}, {1, 0, 0}), false));
    auto* doubled = AddCube({1, 1}, {2, 0, 0});
    EXPECT_TRUE(Extentions::IsPlaceableTile(doubled, true));
    EXPECT_FALSE(Extentions::IsPlaceableTile(doubled, false));
    // A mixed colour with a count of two, {2, 1, 0}, refuses even a main colour, while {1, 1, 0}
    // below still has room for one.
    EXPECT_FALSE(Extentions::IsPlaceableTile(AddCube({2, 1}, {2, 1, 0}), true));
    EXPECT_FALSE(Extentions::IsPlaceableTile(AddCube({3, 1}, {1, 1, 1}), true));
    EXPECT_TRUE(Extentions::IsPlaceableTile(AddCube({4, 1}, {1, 1, 0}), true));
    // A rainbow cube follows the rule of a doubled one although its count is just 1: it takes a
    // main colour and refuses a mixed one.
    auto* rainbow = AddCube({5, 1}, {1, 0, 0}, /*rainbow*/ true);
    EXPECT_TRUE(Extentions::IsPlaceableTile(rainbow, true));
    EXPECT_FALSE(Extentions::IsPlaceableTile(rainbow, false));
}

TEST_F(Board, SelectableBlock) {
    EXPECT_FALSE(Extentions::IsSelectableBlock(nullptr));
    EXPECT_TRUE(Extentions::IsSelectableBlock(AddOffered({1, 0, 0})));
    EXPECT_FALSE(Extentions::IsSelectableBlock(AddTile({0, 0})));
    EXPECT_FALSE(Extentions::IsSelectableBlock(AddCube({0, 0}, {1, 0, 0})));
}

TEST_F(Board, SlotScaleAndShapeCentre) {
    // Scale depends on the number of extra cubes and on the slot. A block with one offset, two
    // cubes in all, gets 0.7 as main block and 0.5 otherwise.
    struct Case {
        std::vector<Int2> offsets;
        float main, second;
    };
    const Case cases[] = {{{}, 1.0f, 0.8f}, {{{1, 0}}, 0.7f, 0.5f}, {{{0, 1}, {1, 0}}, 0.65f, 0.4f}};
    for (const auto& c : cases) {
        auto* block = AddOffered({1, 0, 0}, c.offsets);
        // A block that has not been marked as main is measured as the second one, so the smaller
        // scale is expected before the flag is set.
        EXPECT_EQ(Extentions::GetBlockScale(block), Float3(c.second));
        block->isMainBlock(true);
        EXPECT_EQ(Extentions::GetBlockScale(block), Float3(c.main));
        block->isMainBlock(false);
    }

    auto* dbl = AddOffered({1, 0, 0}, {{1, 0}});
    dbl->ReplaceScale({0.7f, 0.7f, 0.7f});
    // The centre lies halfway along the offset, multiplied by the block's current scale: 1 × 0.7 ×
    // 0.5 = 0.35 on x.
    EXPECT_EQ(Extentions::GetBlockCenter(dbl), Float3(0.7f * 1.0f * 0.5f, 0, 0));
    auto* triple = AddOffered({1, 0, 0}, {{0, -1}, {-1, 0}});
    triple->ReplaceScale({0.4f, 0.4f, 0.4f});
    // Grid y becomes world z. The offsets {0, -1} and {-1, 0} at scale 0.4 give -1 × 0.4 × 0.5 =
    // -0.2 on both axes.
    EXPECT_EQ(Extentions::GetBlockCenter(triple), Float3(-0.2f, 0, -0.2f));
    EXPECT_EQ(Extentions::GetBlockCenter(AddOffered({1, 0, 0})), Float3(0));
    auto* placed = AddCube({0, 0}, {1, 0, 0});
    // A cube on the board keeps a zero centre even with a group of offsets; the shift applies to
    // offered blocks.
    placed->AddBlockGroup({{1, 0}});
    EXPECT_EQ(Extentions::GetBlockCenter(placed), Float3(0));
}

TEST_F(Board, FactoriesBuildTheirEntities) {
    auto* e = Extentions::CreateGameEntity(contexts(), {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
    EXPECT_EQ(e->position().Value, Float3(1, 2, 3));
    EXPECT_EQ(e->rotation().AngleInEuler, Float3(0, 90, 0));
    EXPECT_EQ(e->scale().Value, Float3(2));

    auto* sound = Extentions::CreateSoundEntity(contexts(), {1, 0, 1}, "BlockPlaceSound");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isSound());
    EXPECT_EQ(sound->asset().Name, "BlockPlaceSound");
    EXPECT_FLOAT_EQ(sound->delayedDestroy().Time, 1.5f);
    EXPECT_EQ(sound->position().Value, Float3(1, 0, 1));

    Registry::SoundOn(false);
    // With sound off the factory must return null and also leave no half-built entity behind,
    // hence the count taken before the call.
    const int before = game().count();
    EXPECT_EQ(Extentions::CreateSoundEntity(contexts(), {0, 0, 0}, "BlockPlaceSound"), nullptr);
    EXPECT_EQ(game().count(), before);

    auto* particle = Extentions::CreateParticleEntity(contexts(), {0, 1, 0}, "Explosion");
    EXPECT_EQ(particle->asset().Name, "Explosion");
    EXPECT_EQ(particle->rotation().AngleInEuler, Float3(0));
    EXPECT_FALSE(particle->particle().ChangeColor);
    EXPECT_FALSE(particle->particle().ChangeMaterial);
    EXPECT_EQ(particle->particle().MaterialIndex, 0);
    EXPECT_EQ(particle->particle().Color, Color(1, 1, 1, 1));

    Extentions::RequestHaptic(contexts(), engine::HapticPreset::LightImpact);
    ASSERT_EQ(contexts().haptic.count(), 1);
}

TEST(ExtentionsNumbers, ShortForms) {
    // The unit is picked before rounding to two decimals, so 999999 becomes 1000K and not 1M.
    // Trailing zeros are dropped (1500 gives 1.5K), 1005 rounds up to 1.01K, and negative numbers
    // are printed in full without a unit.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {-5, "-5"},
        {999, "999"},
        {1000, "1K"},
        {1234, "1.23K"},
        {1500, "1.5K"},
        {1005, "1.01K"},
        {999999, "1000K"},
        {2500000, "2.5M"},
        {1000000, "1M"},
        {123456789, "123.46M"},
        {1000000000, "1B"},
        {2147483647, "2.15B"},
        {-1000000, "-1000000"},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(Extentions::NumberToString(x), text) << x;
}

TEST_F(Board, RandomVectorDrawsXThenYThenZ) {
    engine::Random::InitState(7);
    const float x = engine::Random::Range(0.0f, 1.0f);
    const float y = engine::Random::Range(10.0f, 20.0f);
    const float z = engine::Random::Range(-1.0f, 0.0f);
    // Resetting the seed replays the same three draws. The ranges differ per axis, so drawing in
    // another order would give other values.
    engine::Random::InitState(7);
    EXPECT_EQ(Extentions::RandomVector3(0, 1, 10, 20, -1, 0), Float3(x, y, z));
    // Equal bounds pin each axis to that value, whatever the generator's state is.
    EXPECT_EQ(Extentions::RandomVector3(3, 3, 4, 4, 5, 5), Float3(3, 4, 5));
}

TEST_F(Board, CopyArrayAndTweening) {
    const std::vector<Int2> cells{{1, 2}, {3, 4}};
    EXPECT_EQ(Extentions::CopyArray(cells), cells);
    // The pointer overload returns an optional: a copy for a real array and an empty optional for
    // null, which differs from an empty array.
    EXPECT_EQ(Extentions::CopyArray(&cells).value(), cells);
    EXPECT_FALSE(Extentions::CopyArray(static_cast<const std::vector<Int2>*>(nullptr)).has_value());

    auto* object = engine::GameObject::Create("Block");
    EXPECT_FALSE(Extentions::IsTweening(object->GetTransform()));
    auto handle = engine::Tween::Scale(object->GetTransform(), 2.0f, 1.0f);
    EXPECT_TRUE(Extentions::IsTweening(object->GetTransform()));
    // A paused tween still counts as tweening; the transform is free again once its tweens are
    // killed.
    handle.Pause();
    EXPECT_TRUE(Extentions::IsTweening(object->GetTransform()));
    engine::Tween::Kill(object->GetTransform());
    EXPECT_FALSE(Extentions::IsTweening(object->GetTransform()));
    EXPECT_FALSE(Extentions::IsTweening(nullptr));
}

}  // namespace
