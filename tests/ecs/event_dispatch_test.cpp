/*
 * Checks how component changes turn into listener calls. A change by itself calls nobody:
 * GameEventSystems gathers it and delivers it on the next Execute, with the value the component
 * has by then. Listeners write each call into one shared log, and the fixture's Frame runs a
 * single Execute and returns that log, so a missing, extra or misplaced call fails the comparison.
 * Self events go to listeners registered on the changed entity itself, Any events to the listeners
 * on whichever entities hold them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EcsWorld.hpp"
#include "ecs/GameEventSystems.hpp"

using ecs_testing::WorldTest;
using Log = std::vector<std::string>;

namespace {

// One listener of several kinds; each call is written to a shared log, and a hook may act mid-dispatch.
class Listener final : public IPositionListener,
                       public IAnyScoreListener,
                       public IAnyLastEmptyTileListener,
                       public IAnyLastEmptyTileRemovedListener,
                       public IGameDestroyedListener,
                       public IWoodenRemovedListener {
  public:
    Listener(Log& log, std::string name) : _log(log), _name(std::move(name)) {}
    std::function<void(GameEntity*)> hook;

    // Only x is logged, cut to a whole number, so test positions need whole x values that differ
    // where the difference matters.
    void OnPosition(GameEntity* e, Float3 v) override { Write(e, "OnPosition " + std::to_string(int(v.x))); }
    void OnAnyScore(GameEntity* e, int v) override { Write(e, "OnAnyScore " + std::to_string(v)); }
    void OnAnyLastEmptyTile(GameEntity* e, Int2 p) override {
        Write(e, "OnAnyLastEmptyTile " + std::to_string(p.x));
    }
    void OnAnyLastEmptyTileRemoved(GameEntity* e) override { Write(e, "OnAnyLastEmptyTileRemoved"); }
    void OnDestroyed(GameEntity* e) override { Write(e, "OnDestroyed"); }
    void OnWoodenRemoved(GameEntity* e) override { Write(e, "OnWoodenRemoved"); }

  private:
    void Write(GameEntity* e, const std::string& what) {
        // The line is written before the hook runs, so the call is on record, with the entity's
        // name as it was, whatever the hook then changes.
        _log.push_back(_name + " " + what + " " + e->ToString());
        if (hook) hook(e);
    }
    // Held by reference so that several listeners share one log and their relative order can be
    // read from it. The log must outlive the listener.
    Log& _log;
    std::string _name;
};

class EventDispatchTest : public WorldTest {
  protected:
    // The base class goes first because the event systems are built on its `contexts`. They exist
    // before a test body starts, so they can gather its changes from the first one on.
    void SetUp() override {
        WorldTest::SetUp();
        events = std::make_unique<GameEventSystems>(*contexts);
    }
    void TearDown() override {
        events.reset();  // its collectors let go before the world goes
        WorldTest::TearDown();
    }
    // Runs one dispatch and returns only its calls: the log is cleared first, and the result is a
    // copy that the next Frame cannot alter.
    Log Frame() {
        log.clear();
        events->Execute();
        return log;
    }

    std::unique_ptr<GameEventSystems> events;
    Log log;
};

}  // namespace

TEST_F(EventDispatchTest, SelfEventOncePerFrameWithTheLatestValueEvenWhenUnchanged) {
    Listener view(log, "view");
    auto* e = game().CreateEntity();
    e->AddPosition({1, 0, 0});
    e->ReplacePosition({2, 0, 0});
    e->AddPositionListener(&view);  // registered after the change but before the dispatch: still hears it
    EXPECT_EQ(Frame(), Log{"view OnPosition 2 Entity_0"});
    // The change was used up by the previous dispatch, so an untouched entity is silent. Replacing
    // with an equal value, as below, counts as a change again.
    EXPECT_EQ(Frame(), Log{});
    e->ReplacePosition({2, 0, 0});
    EXPECT_EQ(Frame(), Log{"view OnPosition 2 Entity_0"});
}

TEST_F(EventDispatchTest, AnyEventReachesEveryListenerEntityInOrder) {
    Listener first(log, "first");
    Listener second(log, "second");
    auto* panel = game().CreateEntity();
    panel->AddAnyScoreListener(&first);
    auto* other = game().CreateEntity();
    other->AddAnyScoreListener(&second);
    other->AddAnyScoreListener(&first);
    game().ReplaceScore(10);
    game().ReplaceScore(20);
    // Calls follow the listener entities in order, then the registrations on each, so `first` is
    // called twice. Entity_2 is the score's carrier, made after the panel (0) and the other (1):
    // listeners receive the changed entity, not the one they are registered on. The earlier score
    // of 10 is never delivered.
    EXPECT_EQ(Frame(), (Log{"first OnAnyScore 20 Entity_2", "second OnAnyScore 20 Entity_2",
                            "first OnAnyScore 20 Entity_2"}));
}

TEST_F(EventDispatchTest, AddedThenRemovedBeforeDispatchGivesOneRemovedCallAndNoAdded) {
    Listener tile(log, "tile");
    auto* listeners = game().CreateEntity();
    listeners->AddAnyLastEmptyTileListener(&tile);
    listeners->AddAnyLastEmptyTileRemovedListener(&tile);
    auto* carrier = game().SetLastEmptyTile({4, 4});
    game().RemoveLastEmptyTile();  // destroys the carrier: its removal is still announced
    // The Added listener stays silent because the component is gone again when dispatch comes. An
    // Any listener sits on another entity, so it can still hear about a carrier that was
    // destroyed.
    EXPECT_EQ(Frame(), Log{"tile OnAnyLastEmptyTileRemoved " + carrier->ToString()});

    carrier = game().SetLastEmptyTile({3, 3});
    EXPECT_EQ(Frame(), Log{"tile OnAnyLastEmptyTile 3 " + carrier->ToString()});
    game().RemoveLastEmptyTile();
    EXPECT_EQ(Frame(), Log{"tile OnAnyLastEmptyTileRemoved " + carrier->ToString()});
}

TEST_F(EventDispatchTest, SelfRemovedEventsAreNotDeliveredForADestroyedEntity) {
    Listener tile(log, "tile");
    auto* wooden = game().CreateEntity();
    wooden->isWooden(true);
    wooden->AddWoodenRemovedListener(&tile);
    auto* doomed = game().CreateEntity();
    doomed->isWooden(true);
    doomed->AddWoodenRemovedListener(&tile);
    wooden->isWooden(false);
    doomed->Destroy();  // its listener component went with it
    // Both entities lost Wooden, but only Entity_0 still has a listener component to deliver to.
    EXPECT_EQ(Frame(), Log{"tile OnWoodenRemoved Entity_0"});
}

TEST_F(EventDispatchTest, ListenersChangingRegistrationsMidDispatchTakeEffectNextTime) {
    Listener a(log, "a");
    Listener b(log, "b");
    Listener c(log, "c");
    Listener late(log, "late");
    auto* e = game().CreateEntity();
    for (auto* l : {&a, &b, &c})
        e->AddPositionListener(l);
    // While being called, `a` removes itself and `c` and adds `late`. The running dispatch still
    // calls a, b and c as registered when it began, and the new list of b and late applies from
    // the next one.
    a.hook = [&](GameEntity* changed) {
        changed->RemovePositionListener(&a, true);
        changed->RemovePositionListener(&c, true);
        changed->AddPositionListener(&late);
    };
    e->AddPosition({1, 0, 0});
    EXPECT_EQ(Frame(),
              (Log{"a OnPosition 1 Entity_0", "b OnPosition 1 Entity_0", "c OnPosition 1 Entity_0"}));
    a.hook = nullptr;
    e->ReplacePosition({2, 0, 0});
    EXPECT_EQ(Frame(), (Log{"b OnPosition 2 Entity_0", "late OnPosition 2 Entity_0"}));

    // An Any listener dropping its entity's whole listener component does not cut its neighbours short.
    Listener x(log, "x");
    Listener y(log, "y");
    auto* panel = game().CreateEntity();
    panel->AddAnyScoreListener(&x);
    panel->AddAnyScoreListener(&y);
    // This drops the component whose list is being walked at that moment. `y` must still get its
    // call for 3, and the score of 4 then finds nobody.
    x.hook = [&](GameEntity*) { panel->RemoveAnyScoreListener(); };
    auto* score = game().SetScore(3);
    EXPECT_EQ(Frame(), (Log{"x OnAnyScore 3 " + score->ToString(), "y OnAnyScore 3 " + score->ToString()}));
    game().ReplaceScore(4);
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(EventDispatchTest, DestroyedFlagIsAnnouncedThenCleanupDestroysTheEntity) {
    Listener view(log, "view");
    // As a view does: on hearing of the destruction it drops its registration.
    view.hook = [](GameEntity* e) { e->RemoveGameDestroyedListener(); };
    GameCleanupSystems cleanup(*contexts);
    auto* e = game().CreateEntity();
    e->AddPosition({0, 0, 0});
    e->AddGameDestroyedListener(&view);
    e->isDestroyed(true);
    EXPECT_EQ(Frame(), Log{"view OnDestroyed Entity_0"});
    // The flag alone leaves the entity alive, which is why Execute has to run before Cleanup.
    // Cleaning up first would take the listener component away with the entity, and the view would
    // hear nothing.
    EXPECT_TRUE(e->IsEnabled());
    cleanup.Cleanup();
    EXPECT_FALSE(e->IsEnabled());
    EXPECT_EQ(game().count(), 0);
    EXPECT_EQ(Frame(), Log{});
}
