// The view pool and the binding systems: reuse order, containers, the "Player" exception.

#include <gtest/gtest.h>

#include "common/ViewFixture.hpp"
#include "engine/Resources.hpp"
#include "engine/Scene.hpp"
#include "views/PoolController.hpp"
#include "views/View.hpp"

namespace view_test {
namespace {

// A plain view that notes whether its object was active when it was bound.
class ProbeView final : public View {
  public:
    // The state is noted before the call to View::Link, which does the actual binding; leaving
    // that call out would leave the entity without its view.
    void Link(GameEntity* entity) override {
        activeAtLink = GetGameObject()->ActiveInHierarchy();
        ++links;
        View::Link(entity);
    }
    bool activeAtLink = false;
    // Goes up with each binding, so a test can tell a view that was kept from one that was bound
    // again.
    int links = 0;
};

class PoolTest : public ViewFixture {
  protected:
    // Both names get the same template, so any difference in how they are pooled comes from the
    // name alone. They are registered here because a template must be known before a frame creates
    // its view.
    PoolTest() {
        for (const char* name : {"Probe", "Player"}) {
            engine::Resources::RegisterTemplate(
                name, [](engine::GameObject& root) { root.AddComponent<ProbeView>(); });
        }
    }
    engine::GameObject* Views() { return engine->GetScene().Find("Views"); }
};

TEST_F(PoolTest, ObjectsComeBackLastInFirstOut) {
    GameEntity* a = Entity("Probe");
    GameEntity* b = Entity("Probe");
    Frame();
    engine::GameObject* objectA = ObjectOf(a);
    engine::GameObject* objectB = ObjectOf(b);
    ASSERT_NE(objectA, nullptr);
    ASSERT_NE(objectA, objectB);
    EXPECT_EQ(objectA->Name(), "Probe");

    // The two entities are destroyed in separate frames, which fixes the order of return; within
    // one frame it would depend on the order of processing.
    b->isDestroyed(true);
    Frame();
    a->isDestroyed(true);
    Frame();
    EXPECT_FALSE(objectA->ActiveSelf());
    // A waiting object keeps its place under "Views" and is only switched off.
    EXPECT_EQ(objectA->GetTransform()->Parent(), Views()->GetTransform());
    ASSERT_NE(PoolController::Find("Probe"), nullptr);
    EXPECT_EQ(PoolController::Find("Probe")->ObjectPool.size(), 2u);

    // Returned b then a: the next two requests get a, then b.
    GameEntity* c = Entity("Probe");
    // Views are handed out in the order in which the entities were created, so c is served before
    // d.
    GameEntity* d = Entity("Probe");
    Frame();
    EXPECT_EQ(ObjectOf(c), objectA);
    EXPECT_EQ(ObjectOf(d), objectB);
    // The object is switched on before it is linked, so code in Link can count on an active
    // object.
    EXPECT_TRUE(dynamic_cast<ProbeView*>(c->view().IView)->activeAtLink);
    EXPECT_TRUE(objectA->ActiveInHierarchy());
}

TEST_F(PoolTest, ViewFollowsPositionAndRotationAndOneViewPerEntity) {
    GameEntity* e = Entity("Probe", Float3(1, 2, 3));
    Frame();
    engine::Transform* t = e->view().IView->GetTransform();
    EXPECT_EQ(t->Position(), engine::Float3(1, 2, 3));
    e->ReplacePosition(Float3(4, 0, -1));
    e->ReplaceRotation(Float3(0, 90, 0));
    // Sets the same asset name again, which counts as a change but must not create a second view;
    // the link count and the child count below both stay at 1.
    e->ReplaceAsset("Probe");
    Frame();
    EXPECT_NEAR(t->Position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(t->Position().z, -1.0f, 1e-5f);
    EXPECT_NEAR(t->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(dynamic_cast<ProbeView*>(e->view().IView)->links, 1);
    EXPECT_EQ(Views()->GetTransform()->ChildCount(), 1);
}

TEST_F(PoolTest, DestroyedEntityGivesItsViewBackAndDropsItsListeners) {
    GameEntity* e = Entity("Probe");
    Frame();
    engine::GameObject* object = ObjectOf(e);
    const int creation = e->CreationIndex();
    e->isDestroyed(true);
    Frame();
    EXPECT_FALSE(object->ActiveSelf());
    // The pointer can still be read because the context keeps the entity object for reuse.
    EXPECT_FALSE(e->IsEnabled());
    // Once RemoveViewSystem's collector has let go too, nothing holds the dead entity: the view unlinked.
    Frame();
    EXPECT_EQ(game().retainedEntitiesCount(), 0);
    // Only an entity that nobody retains becomes reusable, so a forgotten release in the view
    // would show here as 0.
    EXPECT_EQ(game().reusableEntitiesCount(), 1);
    (void)creation;
}

TEST_F(PoolTest, RemovingViewFromALivingEntityReturnsTheView) {
    GameEntity* e = Entity("Probe");
    Frame();
    engine::GameObject* object = ObjectOf(e);
    e->RemoveView();
    Frame();
    EXPECT_FALSE(object->ActiveSelf());
    // With the listener gone, a later destruction of this entity no longer reaches the view, which
    // may by then belong to another entity.
    EXPECT_FALSE(e->hasGameDestroyedListener());
    EXPECT_EQ(PoolController::Find("Probe")->ObjectPool.size(), 1u);
}

TEST_F(PoolTest, PlayerIsNeverPooled) {
    GameEntity* a = Entity("Player");
    Frame();
    engine::GameObject* first = ObjectOf(a);
    a->isDestroyed(true);
    Frame();
    // An ordinary object would still be found here, switched off under "Views".
    EXPECT_EQ(engine->GetScene().Find("Player"), nullptr);  // destroyed at the end of that frame
    GameEntity* b = Entity("Player");
    Frame();
    ASSERT_NE(ObjectOf(b), nullptr);
    // The pool for this name exists but stays empty, so the second player had to be built anew
    // from the template.
    EXPECT_TRUE(PoolController::Find("Player")->ObjectPool.empty());
    (void)first;
}

TEST_F(PoolTest, LinkingALinkedObjectIsAnError) {
    GameEntity* e = Entity("Probe");
    Frame();
    GameEntity* other = game().CreateEntity();
    // With position and rotation present, a missing component cannot be the cause of the throw;
    // only the existing link can.
    other->AddPosition(Float3(0.0f));
    other->AddRotation(Float3(0.0f));
    EXPECT_THROW(e->view().IView->Link(other), ecs::EcsException);
}

TEST_F(PoolTest, UnknownTemplateNameIsReported) {
    Entity("NoSuchTemplate");
    // Creating the entity does not fail. The name is looked up when the frame builds the view, so
    // the exception comes out of Frame.
    EXPECT_THROW(Frame(), std::out_of_range);
}

}  // namespace
}  // namespace view_test
