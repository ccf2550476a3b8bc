/*
 * Drives the systems that count down time components on entities, covering moves, scaling,
 * rotation, shakes, delayed actions and delayed destruction. Each test builds a system on the
 * fixture's contexts, sets the frame length, attaches a component and calls Execute by hand, so
 * one call is one frame and frame counts are exact. The per-frame systems act in the run that
 * finds the time already used up, while delayed destruction subtracts its fixed step first and
 * then looks. Callbacks run inside Execute and may change the entity they belong to.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/BoardFixture.hpp"
#include "engine/Time.hpp"
#include "systems/DelayedDestroySystem.hpp"
#include "systems/DoActionSystem.hpp"
#include "systems/DoMoveSystem.hpp"
#include "systems/DoRotateSystem.hpp"
#include "systems/DoScaleSystem.hpp"
#include "systems/DoShakeSystem.hpp"

namespace {

class TimedActions : public BoardFixture {
  protected:
    GameEntity* Mover(Float3 at) {
        auto* e = game().CreateEntity();
        e->AddPosition(at);
        return e;
    }
};

TEST_F(TimedActions, MoveWaitsItsDelayThenStepsAtConstantSpeed) {
    DoMoveSystem system(contexts());
    SetDeltaTime(0.03);
    auto* e = Mover({0, 0, 0});
    int arrived = 0;
    e->AddDoMove({10, 0, 0}, 5.0f, 0.1f, [&] { ++arrived; });

    // Delay before each frame: 0.1, 0.07, 0.04, 0.01; the first step is taken in frame 5.
    for (int frame = 1; frame <= 4; ++frame) {
        system.Execute();
        EXPECT_EQ(e->position().Value, Float3(0, 0, 0)) << "frame " << frame;
    }
    // Frame 4 leaves the delay at -0.02. That surplus is not added to the first step, which is a
    // plain 5 * 0.03 = 0.15.
    system.Execute();
    EXPECT_FLOAT_EQ(e->position().Value.x, 5.0f * 0.03f);
    EXPECT_EQ(arrived, 0);
    EXPECT_TRUE(e->hasDoMove());
}

TEST_F(TimedActions, MoveLandsExactlyOnTheTargetAndFiresOnce) {
    DoMoveSystem system(contexts());
    SetDeltaTime(0.1);
    auto* e = Mover({0, 0, 0});
    int arrived = 0;
    // One step is 50 * 0.1 = 5, far more than the distance of about 0.37, so the move has to be
    // clamped to the target. That is why the position can be compared exactly.
    e->AddDoMove({0.3f, 0.2f, -0.1f}, 50.0f, 0.0f, [&] { ++arrived; });
    system.Execute();
    EXPECT_EQ(e->position().Value, Float3(0.3f, 0.2f, -0.1f));
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(e->hasDoMove());
    system.Execute();
    EXPECT_EQ(arrived, 1);

    // Already there: fires in the first run.
    e->AddDoMove(e->position().Value, 1.0f, 0.0f, [&] { ++arrived; });
    system.Execute();
    EXPECT_EQ(arrived, 2);
}

TEST_F(TimedActions, ArrivalCallbackMayChainANewMove) {
    DoMoveSystem system(contexts());
    SetDeltaTime(1.0);
    auto* e = Mover({0, 0, 0});
    // The callback puts a new move on the same entity. The finished move must be gone before the
    // callback runs, since removing it afterwards would wipe out the new one. The second move has
    // no callback and must still finish.
    e->AddDoMove({1, 0, 0}, 10.0f, 0.0f, [e] { e->ReplaceDoMove({1, 0, 5}, 10.0f, 0.0f, nullptr); });
    system.Execute();
    ASSERT_TRUE(e->hasDoMove());
    EXPECT_EQ(e->doMove().Position, Float3(1, 0, 5));
    system.Execute();
    EXPECT_EQ(e->position().Value, Float3(1, 0, 5));
    EXPECT_FALSE(e->hasDoMove());
}

TEST_F(TimedActions, ScaleAndRotateFollowTheSameStep) {
    DoScaleSystem scale(contexts());
    DoRotateSystem rotate(contexts());
    SetDeltaTime(0.04);
    auto* e = Mover({0, 0, 0});
    e->AddScale({0, 0, 0});
    e->AddRotation({0, 0, 0});
    bool grown = false, turned = false;
    e->AddDoScale({1, 1, 1}, 50.0f, 0.0f, [&] { grown = true; });
    e->AddDoRotate({0, 720, 0}, 360.0f, 0.0f, [&] { turned = true; });
    scale.Execute();
    rotate.Execute();
    EXPECT_TRUE(grown);  // a step of 2.0 covers the whole diagonal of 1.73
    EXPECT_EQ(e->scale().Value, Float3(1));
    EXPECT_FALSE(turned);
    // A step is 360 * 0.04 = 14.4 degrees. The target of 720 counts as two full turns; taken
    // modulo 360 it would equal the start and finish at once.
    EXPECT_FLOAT_EQ(e->rotation().AngleInEuler.y, 14.4f);  // no wrapping at 360
}

TEST_F(TimedActions, ShakeStaysInThePlaneAndEndsAtRest) {
    DoShakeSystem system(contexts());
    SetDeltaTime(0.03);
    const Float3 rest(1, 2, 3);
    auto* e = Mover(rest);
    e->AddDoShake(rest, 0.1f, 0.05f);
    bool moved = false;
    for (int i = 0; i < 4; ++i) {  // 0.1 lasts four frames of 0.03
        system.Execute();
        const Float3 p = e->position().Value;
        EXPECT_EQ(p.y, rest.y);
        EXPECT_LE(std::abs(p.x - rest.x), 0.05f + 1e-6f);
        EXPECT_LE(std::abs(p.z - rest.z), 0.05f + 1e-6f);
        moved = moved || p != rest;
        ASSERT_TRUE(e->hasDoShake());
    }
    // Without this check a shake that never moved the entity would pass the loop's bounds.
    EXPECT_TRUE(moved);
    // The fifth run finds the time at -0.02, puts back the rest position exactly and removes the
    // component.
    system.Execute();
    EXPECT_EQ(e->position().Value, rest);
    EXPECT_FALSE(e->hasDoShake());
}

TEST_F(TimedActions, ActionRunsAfterItsTimeAndLoneCarriersVanish) {
    DoActionSystem system(contexts());
    SetDeltaTime(0.5);
    int lone = 0, kept = 0;
    auto* carrier = game().CreateEntity();
    // This entity holds nothing but its action, so it goes away once the action has run. The tile
    // has other components and only loses the action.
    carrier->AddDoAction(0.6f, [&] { ++lone; });
    auto* tile = AddTile({0, 0});
    tile->AddDoAction(0.0f, [&] { ++kept; });

    system.Execute();  // 0.6 -> 0.1; the tile's 0 fires now
    EXPECT_EQ(lone, 0);
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(tile->IsEnabled());
    EXPECT_FALSE(tile->hasDoAction());
    const int before = game().count();
    system.Execute();  // 0.1 -> -0.4
    system.Execute();  // fires
    EXPECT_EQ(lone, 1);
    EXPECT_EQ(game().count(), before - 1);  // destroyed at once, not flagged
}

TEST_F(TimedActions, ActionMayReArmItsOwnEntity) {
    DoActionSystem system(contexts());
    SetDeltaTime(0.1);
    int runs = 0;
    auto* e = game().CreateEntity();
    std::function<void()> again = [&] {
        // The action adds the component again while it is being run, so the old one must already
        // be removed, and whether the entity is left empty can only be judged after the call.
        if (++runs < 3) e->AddDoAction(0.0f, again);
    };
    e->AddDoAction(0.0f, again);
    for (int i = 0; i < 5; ++i)
        system.Execute();
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(e->IsEnabled());
}

TEST_F(TimedActions, FlaggedEntitiesAreSkippedFromTheMomentTheyAreFlagged) {
    DoActionSystem system(contexts());
    SetDeltaTime(0.1);
    auto* victim = AddTile({1, 1});
    bool victimRan = false;
    auto* first = game().CreateEntity();
    // Both actions are due in the same run, so the flag must be checked at the victim's turn and
    // not only when the run begins.
    first->AddDoAction(0.0f, [victim] { victim->isDestroyed(true); });
    victim->AddDoAction(0.0f, [&] { victimRan = true; });
    system.Execute();
    EXPECT_FALSE(victimRan);
}

TEST_F(TimedActions, DelayedDestroyCountsFixedSteps) {
    DelayedDestroySystem system(contexts());
    engine::Time::SetFixedDeltaTime(0.02f);
    auto* e = game().CreateEntity();
    e->AddDelayedDestroy(0.05f);  // 0.03, 0.01, -0.01
    auto* now = game().CreateEntity();
    now->AddDelayedDestroy(0.0f);
    // The step comes off before the check, so a time of 0 becomes -0.02 and is flagged in the
    // first run. The entity is only flagged here, so it can still be read.
    system.Execute();
    EXPECT_TRUE(now->isDestroyed());
    EXPECT_FALSE(e->isDestroyed());
    system.Execute();
    EXPECT_FALSE(e->isDestroyed());
    EXPECT_NEAR(e->delayedDestroy().Time, 0.01f, 1e-6f);
    system.Execute();
    EXPECT_TRUE(e->isDestroyed());
}

}  // namespace
