/*
 * Tests routines, which are chains of waits, calls and repeated steps that the engine advances
 * once per frame. Start returns a handle for querying or stopping a routine, and an optional owner
 * object ties its life to that object. The fixture's 0.1 s frames make the frame in which each
 * step falls due easy to count.
 */
#include "engine/Routines.hpp"

#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/Time.hpp"

namespace engine_test {
namespace {

using namespace engine;

class RoutinesTest : public EngineTest {
  protected:
    RoutinesTest() { headless->SetFrameDelta(0.1); }
};

TEST_F(RoutinesTest, WaitsCarryOverSoChainedWaitsDoNotDrift) {
    int ended = 0;
    // Four waits of 0.25 s at 0.1 s frames: a fresh wait per frame boundary would end at 1.2 s.
    Routines::Start(Routine().Wait(0.25f).Wait(0.25f).Wait(0.25f).Wait(0.25f).Call([&] { ++ended; }));
    // The waits add up to 1.0 s, so the call belongs to frame 10. The first wait ends in frame 3
    // and passes its 0.05 s overshoot on to the second.
    engine->RunFrames(9);
    EXPECT_EQ(ended, 0);
    engine->RunFrame();
    EXPECT_EQ(ended, 1);
}

TEST_F(RoutinesTest, ScaledAndRealtimeWaits) {
    std::vector<std::string> log;
    Time::SetTimeScale(0.5f);
    // At half speed 0.2 s of game time takes 0.4 s, or four frames; DelayedCall ignores the scale
    // and fires after two.
    Routines::Start(Routine().Wait(0.2f).Call([&] { log.push_back("scaled"); }));
    Routines::DelayedCall(0.2f, [&] { log.push_back("real"); });
    engine->RunFrames(2);
    EXPECT_EQ(log, std::vector<std::string>{"real"});
    engine->RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutinesTest, StopCancelsAndHandlesGoStale) {
    int calls = 0;
    RoutineHandle h = Routines::Start(Routine().Wait(0.3f).Call([&] { ++calls; }));
    engine->RunFrames(2);
    EXPECT_TRUE(Routines::IsRunning(h));
    EXPECT_TRUE(Routines::Stop(h));
    EXPECT_FALSE(Routines::Stop(h));
    engine->RunFrames(5);
    EXPECT_EQ(calls, 0);

    // A stale handle never stops the routine that reuses its slot.
    RoutineHandle next = Routines::Start(Routine().Wait(0.1f).Call([&] { ++calls; }));
    EXPECT_FALSE(Routines::Stop(h));
    engine->RunFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Routines::IsRunning(next));
    EXPECT_FALSE(Routines::IsRunning(RoutineHandle{}));
}

TEST_F(RoutinesTest, StateMachineStepsAndSelfStopAndOwners) {
    int ticks = 0;
    // Declared before Start because the lambda captures it by reference; it has its value by the
    // time the Stop call is reached at 0.4 s.
    RoutineHandle self;
    // The returned number is the delay until the next run, and a negative one ends the repetition:
    // ticks 1 and 2 return 0.2, tick 3 returns -1.
    self = Routines::Start(Routine()
                               .Repeat([&] { return ++ticks < 3 ? 0.2f : -1.0f; })
                               .Call([&] { Routines::Stop(self); })
                               .Call([&] { ticks = 100; }));
    engine->RunFrames(10);
    EXPECT_EQ(ticks, 3);  // ran at 0, 0.2, 0.4; the self-stop ended it before the last call

    GameObject* owner = GameObject::Create("Owner");
    bool ran = false;
    Routines::Start(Routine().Wait(0.2f).Call([&] { ran = true; }), owner);
    // The owner goes before the 0.2 s wait is over, which cancels the routine and drops it from
    // the running count.
    GameObject::Destroy(owner);
    engine->RunFrames(5);
    EXPECT_FALSE(ran);
    EXPECT_EQ(engine->GetRoutines().RunningCount(), 0u);
}

}  // namespace
}  // namespace engine_test
