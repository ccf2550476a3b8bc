/*
 * Checks evaluation of a curve whose keys hold a time, a value and the slopes entering and leaving
 * it. Between keys the value follows a cubic shaped by those slopes; outside them it stays at the
 * nearest end key.
 */
#include "engine/AnimationCurve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, EmptyCurveIsZero) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_TRUE(AnimationCurve().Keys().empty());
}

TEST(AnimationCurve, HitsKeysAndClampsOutside) {
    AnimationCurve c({{0, 1, 0, 0}, {1, 3, 0, 0}, {2, -1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(2), -1);
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(9), -1);
    // NaN fails every ordered comparison, so range checks alone would not settle it; the first
    // key's value is the agreed answer.
    EXPECT_FLOAT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST(AnimationCurve, FlatTangentsGiveSmoothstep) {
    AnimationCurve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.15625f);  // 3t^2 - 2t^3
}

TEST(AnimationCurve, MatchingTangentsOverAWideIntervalStayLinear) {
    // Tangents are slopes per unit time, so they must be scaled by the 4-unit interval.
    AnimationCurve c({{0, 0, 0.5f, 0.5f}, {4, 2, 0.5f, 0.5f}});
    // At t = 1, a quarter of the way, the values give 0.3125 and the scaled slopes 0.1875,
    // together 0.5. Unscaled slopes would give about 0.36.
    for (float t : {0.5f, 1.0f, 2.0f, 3.3f})
        EXPECT_NEAR(c.Evaluate(t), 0.5f * t, 1e-5f) << t;
}

TEST(AnimationCurve, KeysAreSortedAndSingleKeyIsConstant) {
    AnimationCurve c({{1, 10, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(c.Keys().front().time, 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);
    AnimationCurve one({{2, 7, 1, 1}});
    EXPECT_FLOAT_EQ(one.Evaluate(0), 7);
    EXPECT_FLOAT_EQ(one.Evaluate(5), 7);
}

TEST(AnimationCurve, InfiniteTangentStepsAndDuplicateTimesDoNotDivideByZero) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1);
    AnimationCurve dup({{0, 0, 0, 0}, {1, 2, 0, 0}, {1, 4, 0, 0}, {2, 4, 0, 0}});
    EXPECT_TRUE(std::isfinite(dup.Evaluate(1.0f)));
    // The two keys at time 1 enclose an interval of zero length. Past it the later one counts, and
    // the curve runs flat from 4 to 4.
    EXPECT_FLOAT_EQ(dup.Evaluate(1.5f), 4);
}
