// Block views: collider, material by composition, icons, puppets of shaped blocks and their reuse.

#include <gtest/gtest.h>

#include "common/ViewFixture.hpp"
#include "engine/BoxCollider.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Physics.hpp"
#include "engine/Tween.hpp"
#include "views/BlockBehaviour.hpp"
#include "views/ViewTemplates.hpp"

namespace view_test {
namespace {

// Builds block entities and reads the views made for them. A view exists only after a frame has
// run, so View and MaterialName need a Frame() after Block().
class BlockViewTest : public ViewFixture {
  protected:
    // The composition counts the primary colours: x is pink, y yellow and z blue. The rainbow flag
    // is set apart from it, so a rainbow cube can carry any composition.
    GameEntity* Block(Int3 composition, bool rainbow = false) {
        GameEntity* e = Entity("Block");
        e->AddBlockColor(composition);
        e->isRainbow(rainbow);
        return e;
    }
    static BlockBehaviour* View(GameEntity* e) { return ViewOf<BlockBehaviour>(e); }
    static std::string MaterialName(GameEntity* e) { return View(e)->renderer->sharedMaterial->name; }
    // Puppets are kept for reuse when a view goes back to the pool, so the length of the list says
    // nothing about the current shape; only active ones count.
    static int ActivePuppets(BlockBehaviour* view) {
        int n = 0;
        for (auto* p : view->PuppetBlocks())
            n += p->GetGameObject()->ActiveSelf() ? 1 : 0;
        return n;
    }
    // Counted apart from the puppets because a collider is switched on and off by itself: a hidden
    // puppet with a live collider would still catch rays.
    static int EnabledPuppetColliders(BlockBehaviour* view) {
        int n = 0;
        for (auto* c : view->PuppetColliders())
            n += c->IsEnabled() ? 1 : 0;
        return n;
    }
};

struct MaterialCase {
    Int3 composition;
    bool rainbow;
    const char* material;
    bool dots;
    bool dead;
};

// The fixture is an ordinary one, so the parameter comes from WithParamInterface; the other tests
// can then share BlockViewTest without being parameterized.
class BlockMaterialTest : public BlockViewTest, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(BlockMaterialTest, MaterialAndIconsFollowTheComposition) {
    const MaterialCase& c = GetParam();
    GameEntity* e = Block(c.composition, c.rainbow);
    Frame();
    EXPECT_EQ(MaterialName(e), c.material);
    EXPECT_EQ(View(e)->dotsIcon->ActiveSelf(), c.dots);
    EXPECT_EQ(View(e)->deadIcon->ActiveSelf(), c.dead);
}

// The colours present choose the material and the amounts choose the dots: {0, 2, 1} is yellow
// with blue, so Green, with dots for the 2, while {1, 1, 0} is Red without. All three colours give
// Black and the dead icon, never dots. An empty or negative composition falls back to Pink, and
// the rainbow flag wins over the composition, showing dots already at {1, 0, 0}.
INSTANTIATE_TEST_SUITE_P(Compositions, BlockMaterialTest,
                         ::testing::Values(MaterialCase{{1, 0, 0}, false, "Pink", false, false},
                                           MaterialCase{{2, 0, 0}, false, "Pink", true, false},
                                           MaterialCase{{0, 1, 0}, false, "Yellow", false, false},
                                           MaterialCase{{0, 0, 3}, false, "Blue", true, false},
                                           MaterialCase{{1, 1, 0}, false, "Red", false, false},
                                           MaterialCase{{1, 0, 1}, false, "Purple", false, false},
                                           MaterialCase{{0, 2, 1}, false, "Green", true, false},
                                           MaterialCase{{1, 1, 1}, false, "Black", false, true},
                                           MaterialCase{{2, 2, 1}, false, "Black", false, true},
                                           MaterialCase{{0, 0, 0}, false, "Pink", false, false},
                                           MaterialCase{{-1, 1, 0}, false, "Pink", false, false},
                                           MaterialCase{{0, 0, 0}, true, "Rainbow", false, false},
                                           MaterialCase{{1, 0, 0}, true, "Rainbow", true, false}));

TEST_F(BlockViewTest, GivesItsEntityTheColliderTheRayCastsHit) {
    GameEntity* e = Block({1, 0, 0});
    e->ReplacePosition(Float3(2, 0, 1));
    Frame();
    ASSERT_TRUE(e->hasCollider());
    EXPECT_EQ(e->collider().Value, View(e)->ColliderComponent());
    // The way back from a ray hit to its block: the collider stored on the entity must lead to
    // that same entity.
    EXPECT_EQ(contexts().GetEntityWithBlockCollider(e->collider().Value), e);

    engine::RaycastHit hit;
    // The ray starts at height 5 over the block's x and z and points straight down. The mask is a
    // bit per layer, so the same ray with the tile bit finds nothing here.
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({2, 5, 1}, {0, -1, 0}), hit, 1 << BlockLayer));
    EXPECT_EQ(hit.collider, e->collider().Value);
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({2, 5, 1}, {0, -1, 0}), hit, 1 << TileLayer));
}

TEST_F(BlockViewTest, FollowsPositionAndScale) {
    GameEntity* e = Block({0, 1, 0});
    // The first frame makes the view, so the replacements below test changes to a living view and
    // not its starting values.
    Frame();
    e->ReplacePosition(Float3(1, 2, 3));
    e->ReplaceScale(Float3(0.5f));
    Frame();
    engine::Transform* t = View(e)->GetTransform();
    EXPECT_EQ(t->Position(), engine::Float3(1, 2, 3));
    EXPECT_EQ(t->LocalScale(), engine::Float3(0.5f));
}

TEST_F(BlockViewTest, CubeInATileTakesTheTileScale) {
    game().SetTileScale(Float3(1.4f));
    GameEntity* inTile = Block({1, 0, 0});
    inTile->AddTile(Int2(0, 0));
    GameEntity* offered = Block({1, 0, 0});
    offered->ReplaceScale(Float3(0.8f));
    Frame();
    // The tile scale is written back to the entity's scale component as well as the transform, so
    // both must agree. The offered cube has no tile and keeps its own 0.8.
    EXPECT_EQ(inTile->scale().Value, Float3(1.4f));
    EXPECT_EQ(View(inTile)->GetTransform()->LocalScale(), engine::Float3(1.4f));
    EXPECT_EQ(offered->scale().Value, Float3(0.8f));
}

TEST_F(BlockViewTest, BlackCubePulsesAndAsksForTheTutorialUntilShown) {
    GameEntity* e = Block({1, 1, 1});
    Frame();
    EXPECT_TRUE(game().isBlackBlockTutorial());
    BlockBehaviour* view = View(e);
    const engine::Float3 rest = view->deadIcon->GetTransform()->LocalScale();
    EXPECT_TRUE(engine::Tween::IsTweening(view->deadIcon->GetTransform()));
    // The pulse peaks at 1.1 times the resting size after half a second and is back at rest after
    // a full one.
    Advance(0.5);
    EXPECT_NEAR(view->deadIcon->GetTransform()->LocalScale().x, rest.x * 1.1f, 1e-3f);
    Advance(0.5);
    EXPECT_NEAR(view->deadIcon->GetTransform()->LocalScale().x, rest.x, 1e-3f);

    // The request is cleared by hand and the card marked as shown, so a second black cube would
    // raise the flag again if the mark were ignored.
    game().isBlackBlockTutorial(false);
    Registry::BlackBlockInfoShowed(true);
    Block({2, 1, 1});
    Frame();
    EXPECT_FALSE(game().isBlackBlockTutorial());
}

TEST_F(BlockViewTest, TurningBlackSwitchesTheIcons) {
    GameEntity* e = Block({2, 0, 0});
    Frame();
    EXPECT_TRUE(View(e)->dotsIcon->ActiveSelf());
    // One component is still 2, which alone would show dots; with all three colours present the
    // dead icon takes their place.
    e->ReplaceBlockColor(Int3(2, 1, 1));
    Frame();
    EXPECT_EQ(MaterialName(e), "Black");
    EXPECT_FALSE(View(e)->dotsIcon->ActiveSelf());
    EXPECT_TRUE(View(e)->deadIcon->ActiveSelf());
}

TEST_F(BlockViewTest, RefusedDropPulsesTheDotsOnceEvenWhenHidden) {
    GameEntity* e = Block({1, 0, 0});
    Frame();
    engine::Transform* dots = View(e)->dotsIcon->GetTransform();
    // The flag is a one-time request: the view starts the pulse and clears the flag within the
    // same frame, so the pulse does not restart on later frames.
    e->isDotsIconAnimation(true);
    Frame();
    EXPECT_FALSE(e->isDotsIconAnimation());
    EXPECT_FALSE(View(e)->dotsIcon->ActiveSelf());
    EXPECT_NEAR(dots->LocalEulerAngles().x, 90.0f, 1e-3f);
    // The scale reads 0.3 after 0.2 seconds and has settled at 0.2 after another 0.1, with the
    // tween over. The dots' object stays inactive all the while, so the tween must run on a hidden
    // object.
    Advance(0.2);
    EXPECT_NEAR(dots->LocalScale().x, 0.3f, 1e-3f);
    Advance(0.1);
    EXPECT_NEAR(dots->LocalScale().x, 0.2f, 1e-3f);
    EXPECT_FALSE(engine::Tween::IsTweening(dots));
}

TEST_F(BlockViewTest, PuppetsShowTheShapeAndAreResetWhenReused) {
    GameEntity* triple = Block({0, 0, 1});
    // The group lists only the other cubes, as offsets from the main one, so two offsets make a
    // block of three.
    triple->AddBlockGroup(std::vector<Int2>{{1, 0}, {0, 1}});
    triple->ReplacePosition(Float3(0, 0, 0));
    Frame();
    BlockBehaviour* view = View(triple);
    EXPECT_EQ(ActivePuppets(view), 2);
    EXPECT_EQ(EnabledPuppetColliders(view), 2);
    // Each puppet stands on the floor of its own cell, as the main cube does.
    EXPECT_EQ(view->PuppetBlocks()[1]->GetTransform()->LocalPosition(),
              engine::Float3(0, (CubeSize - 1) / 2, 1));
    EXPECT_EQ(view->PuppetBlocks()[0]->sharedMaterial->name, "Blue");
    // A grid offset's second number goes to z: {1, 0} becomes (1, 0, 0), and {0, 1} puts its
    // puppet at z 1. The collider's centre stays at height 0, while the drawn puppet is shifted to
    // stand on the floor.
    EXPECT_EQ(view->PuppetColliders()[0]->Center(), engine::Float3(1, 0, 0));
    // The far cube of the shape is hit through its puppet collider.
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({1, 5, 0}, {0, -1, 0}), hit, 1 << BlockLayer));
    // The hit names the main view's object, so pressing any cube of the shape finds the same
    // block.
    EXPECT_EQ(hit.gameObject, view->GetGameObject());

    triple->isDestroyed(true);
    Frame();
    EXPECT_EQ(ActivePuppets(view), 0);
    EXPECT_EQ(EnabledPuppetColliders(view), 0);

    GameEntity* single = Block({1, 0, 0});
    Frame();
    // Everything after this rests on the pool handing back the same view; with a new one the reset
    // checks would pass without testing anything.
    ASSERT_EQ(View(single), view);
    EXPECT_EQ(ActivePuppets(view), 0);
    EXPECT_EQ(EnabledPuppetColliders(view), 0);
    EXPECT_TRUE(view->ColliderComponent()->IsEnabled());

    // A Double later on the same object reuses one puppet and grows nothing.
    single->isDestroyed(true);
    Frame();
    GameEntity* twin = Block({1, 0, 0});
    twin->AddBlockGroup(std::vector<Int2>{{0, 1}});
    Frame();
    ASSERT_EQ(View(twin), view);
    // The list keeps both puppets made for the triple while only one is active, so a smaller shape
    // neither drops nor adds any.
    EXPECT_EQ(view->PuppetBlocks().size(), 2u);
    EXPECT_EQ(ActivePuppets(view), 1);
    EXPECT_EQ(EnabledPuppetColliders(view), 1);
}

TEST_F(BlockViewTest, BlockInTheAirIsDrawnAboveTheInterfaceAndCastsAShadowOnTheBoard) {
    game().SetTileScale(Float3(0.8f));
    GameEntity* triple = Block({0, 0, 1});
    triple->AddBlockGroup(std::vector<Int2>{{1, 0}, {0, 1}});
    Frame();
    BlockBehaviour* view = View(triple);
    // The normal layer is remembered so that landing and pooling can be checked to restore exactly
    // this one.
    const int rest = view->renderer->GetGameObject()->Layer();
    EXPECT_NE(rest, LiftedLayer);
    EXPECT_FALSE(view->Lifted());

    // Only the height of 2 lifts the block; the later move back to height 0, with the scale
    // unchanged, ends it.
    triple->ReplacePosition(Float3(1.0f, 2.0f, 3.0f));
    triple->ReplaceScale(Float3(0.8f));
    Frame();
    ASSERT_TRUE(view->Lifted());
    EXPECT_EQ(view->renderer->GetGameObject()->Layer(), LiftedLayer);
    for (auto* puppet : view->PuppetBlocks()) {
        if (puppet->GetGameObject()->ActiveSelf()) {
            EXPECT_EQ(puppet->GetGameObject()->Layer(), LiftedLayer);
        }
    }
    // One shadow under each cube, lying on the tiles' top faces; the shadows themselves stay in the scene.
    int shadows = 0;
    for (engine::Transform* child : view->GetTransform()->Children()) {
        engine::GameObject* object = child->GetGameObject();
        // Shadows are told from the view's other children by name, and inactive ones are kept for
        // reuse, so they must not be counted.
        if (object->Name() != "shadow_soft" || !object->ActiveSelf()) continue;
        ++shadows;
        // Measured in world space: the slab's top at the 0.8 tile scale plus a gap of 0.02. A
        // shadow that simply rode along with its block would be near height 2.
        EXPECT_NEAR(child->Position().y, TileSlabTop * 0.8f + 0.02f, 1e-4f);
        EXPECT_NE(object->Layer(), LiftedLayer);
    }
    // One for the main cube and one for each of its two puppets.
    EXPECT_EQ(shadows, 3);

    // Back on the board (or given back to the pool) it is an ordinary cube again.
    triple->ReplacePosition(Float3(1.0f, 0.0f, 3.0f));
    Frame();
    EXPECT_FALSE(view->Lifted());
    EXPECT_EQ(view->renderer->GetGameObject()->Layer(), rest);
    for (engine::Transform* child : view->GetTransform()->Children()) {
        if (child->GetGameObject()->Name() == "shadow_soft") {
            EXPECT_FALSE(child->GetGameObject()->ActiveSelf());
        }
    }
    // Lifted a second time so that the block is destroyed in the air; the pooled view must not
    // carry the lifted layer into its next use.
    triple->ReplacePosition(Float3(1.0f, 2.0f, 3.0f));
    Frame();
    triple->isDestroyed(true);
    Frame();
    EXPECT_FALSE(view->Lifted());
    EXPECT_EQ(view->renderer->GetGameObject()->Layer(), rest);
}

TEST_F(BlockViewTest, CubeLandedByAPlacementSquashesAndComesToRest) {
    engine::Transform* cube = nullptr;
    const auto restScale = Float3(CubeSize);
    // At rest the cube's centre is at (CubeSize - 1) / 2; taking off half of CubeSize puts its
    // base at -0.5, the floor of the cell whatever the cube's size.
    const float restY = (CubeSize - 1.0f) * 0.5f;

    // Built with the board: no squash.
    GameEntity* built = Block({1, 0, 0});
    built->AddTile(Int2(0, 0));
    Frame();
    EXPECT_FALSE(View(built)->Squashing());

    // Dropped by the player: flattened at once and wider, then a stretch, then exactly at rest.
    game().ReplaceLastPlacedBlockPosition({Int2(1, 0)});
    GameEntity* placed = Block({0, 1, 0});
    // The tile matches the last placed position (1, 0), which sets this cube apart from the built
    // one at (0, 0).
    placed->AddTile(Int2(1, 0));
    Frame();
    // The placement mark is taken away after one frame, so later squashes in this test come from
    // colour changes alone.
    game().RemoveLastPlacedBlockPosition();
    BlockBehaviour* view = View(placed);
    cube = view->renderer->GetTransform();
    ASSERT_TRUE(view->Squashing());
    EXPECT_LT(cube->LocalScale().y, CubeSize * 0.85f);
    EXPECT_GT(cube->LocalScale().x, CubeSize);
    // Its base stays on the cell's floor while it squashes.
    EXPECT_NEAR(cube->LocalPosition().y - cube->LocalScale().y * 0.5f, -0.5f, 1e-4f);
    bool stretched = false;
    // Stops when the squash ends or after 30 frames, so an endless squash fails the check below
    // and does not hang the test.
    for (int i = 0; i < 30 && view->Squashing(); ++i) {
        Frame();
        // The stretch lasts only a few frames, so it is remembered once seen.
        stretched = stretched || cube->LocalScale().y > CubeSize * 1.02f;
    }
    EXPECT_TRUE(stretched);
    EXPECT_FALSE(view->Squashing());
    EXPECT_EQ(cube->LocalScale(), restScale);
    EXPECT_FLOAT_EQ(cube->LocalPosition().y, restY);

    // A merge that changes the colour of a cube in its tile lands it too; a repeat of its colour does not.
    placed->ReplaceBlockColor(Int3(1, 1, 0));
    Frame();
    EXPECT_TRUE(view->Squashing());
    // Waits a little longer than a whole squash, so the repeated colour below meets a cube at rest
    // and any squash seen then would be new.
    Advance(BlockBehaviour::SquashSeconds + 0.05);
    EXPECT_EQ(cube->LocalScale(), restScale);
    placed->ReplaceBlockColor(Int3(1, 1, 0));
    Frame();
    EXPECT_FALSE(view->Squashing());

    // Given back mid-squash, the pooled view starts its next use at rest.
    placed->ReplaceBlockColor(Int3(0, 0, 1));
    Frame();
    // Destroyed one frame into a squash of 0.0 progress or little more, while the cube is still
    // out of shape, so the pool has a distorted cube to put right.
    placed->isDestroyed(true);
    Frame();
    GameEntity* next = Block({1, 0, 0});
    Frame();
    ASSERT_EQ(View(next), view);
    EXPECT_FALSE(view->Squashing());
    EXPECT_EQ(cube->LocalScale(), restScale);
}

}  // namespace
}  // namespace view_test
