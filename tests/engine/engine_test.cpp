/*
 * Drives a headless engine frame by frame and checks what game code can observe of its loop. A
 * test registers callbacks or components, feeds frame time, focus, pointer or screen changes to
 * the headless backend, and then runs frames. Nothing fed in is visible until the next frame has
 * run. The clocks, input and screen are read through static classes that resolve to the current
 * engine, so they work only while one exists.
 */
#include "engine/Engine.hpp"

#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Input.hpp"
#include "engine/Scene.hpp"
#include "engine/Screen.hpp"
#include "engine/Time.hpp"

namespace engine_test {
namespace {

using namespace engine;

TEST_F(EngineTest, FixedStepsAccumulateScaledFrameTime) {
    int steps = 0;
    engine->AddFixedUpdate([&] {
        ++steps;
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    });
    // One second holds 1 / 0.02 = 50 fixed steps. Inside a step DeltaTime is the step length;
    // after the frame it is the frame length again.
    engine->RunFrames(60);  // 1 s of 1/60 s frames
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(Time::CurrentTime(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);

    Time::SetTimeScale(0.5f);
    // At half scale 60 frames add 0.5 s of game time, hence 25 more steps, while the unscaled
    // clock gains the full second.
    engine->RunFrames(60);
    EXPECT_EQ(steps, 75);
    EXPECT_NEAR(Time::CurrentTime(), 1.5f, 1e-5f);
    EXPECT_NEAR(Time::UnscaledTime(), 2.0f, 1e-5f);

    Time::SetTimeScale(0.0f);
    engine->RunFrames(10);
    EXPECT_EQ(steps, 75);

    // A long stall is clamped instead of flooding fixed steps.
    Time::SetTimeScale(1.0f);
    headless->SetFrameDelta(5.0);
    // The 5 s delta is cut to 1/3 s, which holds 16.7 steps of 0.02 s. With time left over from
    // earlier frames that makes 17 at the most.
    engine->RunFrame();
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 3.0f, 1e-5f);
    EXPECT_LE(steps, 75 + 17);
}

TEST_F(EngineTest, PassesRunInDocumentedOrder) {
    std::vector<std::string> log;
    struct Probe : Behaviour {
        // A local struct cannot use the test's local variables, so the log is handed in by
        // pointer.
        std::vector<std::string>* log;
        explicit Probe(std::vector<std::string>* l) : log(l) {}
        void FixedUpdate() override { log->push_back("behaviour-fixed"); }
        void Update() override { log->push_back("behaviour-update"); }
        void LateUpdate() override { log->push_back("behaviour-late"); }
    };
    GameObject::Create("Probe")->AddComponent<Probe>(&log);
    // Registered in the reverse of the expected order, so the log can match only if the passes,
    // not the registrations, set the order.
    engine->AddLateUpdate([&] { log.push_back("late"); });
    engine->AddUpdate([&] { log.push_back("update"); });
    engine->AddFixedUpdate([&] { log.push_back("fixed"); });
    // A frame as long as one fixed step makes the fixed pass run exactly once.
    headless->SetFrameDelta(0.02);
    engine->RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "behaviour-fixed", "update", "behaviour-update", "late",
                                             "behaviour-late"}));
}

TEST_F(EngineTest, CallbacksAddedOrRemovedDuringAPass) {
    int a = 0, b = 0, added = 0;
    CallbackId idB = 0;
    engine->AddUpdate([&] {
        ++a;
        // idB is filled in before the first frame runs, so b is removed ahead of its turn in that
        // same pass. Later frames repeat the call with an id that is already gone, which must do
        // no harm.
        engine->RemoveCallback(idB);
        // Added once, during frame 1, and first called in frame 2, so three frames give two calls.
        if (a == 1) engine->AddUpdate([&] { ++added; });
    });
    idB = engine->AddUpdate([&] { ++b; });
    engine->RunFrames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 0);      // removed before it ran
    EXPECT_EQ(added, 2);  // from the next frame on
}

TEST_F(EngineTest, PauseFreezesClocksAndFocusLossPauses) {
    int updates = 0;
    engine->AddUpdate([&] { ++updates; });
    engine->RunFrame();
    headless->SetFocus(false);
    engine->RunFrames(5);
    EXPECT_TRUE(engine->IsPaused());
    EXPECT_EQ(updates, 1);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0f / 60.0f, 1e-6f);
    headless->SetFocus(true);
    engine->RunFrame();
    EXPECT_EQ(updates, 2);
    // One frame before the focus loss, five while paused and one after it make seven draws.
    EXPECT_EQ(headless->DrawCount(), 7);  // paused frames still draw
}

TEST_F(EngineTest, InputReachesTheNextFrameWithOneFrameEdges) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::Dpi(), 0.0f);

    headless->SetPointer(100, 200, true);
    // A key press on the backend is a tap: the key reads as down for one frame and is up again in
    // the next without a release call.
    headless->PressKey(Key::K);
    EXPECT_FALSE(Input::GetMouseButton(0));
    engine->RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::K));
    EXPECT_EQ(Input::MousePosition(), Float3(100, 200, 0));

    headless->SetPointer(150, 250, true);
    engine->RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::K));
    EXPECT_FALSE(Input::GetKey(Key::K));
    EXPECT_EQ(Input::MousePosition(), Float3(150, 250, 0));

    headless->SetPointer(150, 250, false);
    headless->SetScreen(720, 1280, 160);
    engine->RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(5));  // out of range is simply false
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Dpi(), 160.0f);
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrame) {
    // Records the order of teardown; the owner's name must still be readable inside both hooks.
    struct Hooks : Component {
        std::vector<std::string>* log;
        explicit Hooks(std::vector<std::string>* l) : log(l) {}
        void OnDisable() override { log->push_back("disable " + GetGameObject()->Name()); }
        void OnDestroy() override { log->push_back("destroy " + GetGameObject()->Name()); }
    };
    std::vector<std::string> log;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    parent->AddComponent<Hooks>(&log);
    child->AddComponent<Hooks>(&log);

    bool aliveDuringFrame = false;
    engine->AddUpdate([&] {
        if (!parent) return;
        GameObject::Destroy(parent);
        GameObject::Destroy(child);  // already going with its parent
        // Destroy only marks the object, so until the frame ends its pointers stay valid and the
        // child is still attached.
        aliveDuringFrame = parent->IsDestroyed() && child->GetTransform()->Parent() == parent->GetTransform();
        // Cleared because the object is freed at the end of this frame; the check at the top then
        // makes any later call return early.
        parent = nullptr;
    });
    engine->RunFrame();
    EXPECT_TRUE(aliveDuringFrame);
    EXPECT_EQ(engine->GetScene().ObjectCount(), 0u);
    // Children go before their parent, and the child is logged once although Destroy was called on
    // it directly as well.
    EXPECT_EQ(log, (std::vector<std::string>{"disable child", "destroy child", "disable parent",
                                             "destroy parent"}));
}

// A plain TEST, because the fixture's own engine would already be current.
TEST(EngineLifetime, ConstructingMakesCurrentAndDestroyingClears) {
    EXPECT_FALSE(Engine::HasCurrent());
    {
        Engine engine;
        EXPECT_EQ(&Engine::Current(), &engine);
    }
    EXPECT_FALSE(Engine::HasCurrent());
    EXPECT_THROW(Time::DeltaTime(), std::logic_error);
}

}  // namespace
}  // namespace engine_test
