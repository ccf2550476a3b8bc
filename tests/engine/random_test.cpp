/*
 * Pins down the seeded random generator: its exact sequence, its repeatability and the bounds of
 * its int and float ranges. The generator's state is shared and static, so each test seeds it
 * before drawing and does not depend on which tests ran before it.
 */
#include "engine/Random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using engine::Random;

namespace {

// Reseeds first, so two calls with the same arguments return equal lists whatever was drawn in
// between.
std::vector<int> Draw(std::uint32_t seed, int n) {
    Random::InitState(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::Range(0, 1000));
    return out;
}

}  // namespace

TEST(Random, FirstValuesForASeedArePinned) {
    // A change here breaks every recorded game: the sequence is part of the save format.
    EXPECT_EQ(Draw(42, 8), (std::vector<int>{824, 872, 942, 901, 969, 1, 164, 464}));
}

TEST(Random, SameSeedRepeatsAndOtherSeedsDiffer) {
    EXPECT_EQ(Draw(7, 50), Draw(7, 50));
    EXPECT_NE(Draw(7, 50), Draw(8, 50));
    // Seed 0 must have a sequence of its own and not fall back to that of seed 1.
    EXPECT_NE(Draw(0, 50), Draw(1, 50));
}

TEST(Random, IntRangeExcludesUpperBoundAndCoversTheRest) {
    Random::InitState(1);
    bool seen[5] = {};
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        // Shifts -2..2 to indices 0..4. The fatal assertions above stop the test before a bad
        // value could write outside the array.
        seen[v + 2] = true;
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
}

TEST(Random, EmptyOrReversedIntRangeReturnsMin) {
    Random::InitState(3);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, ExtremeIntRangeStaysInside) {
    Random::InitState(9);
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, too wide for a signed int, so a signed subtraction would overflow.
        // Only the upper bound needs checking, as no int lies below INT_MIN.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatsStayWithinInclusiveBounds) {
    Random::InitState(11);
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = Random::Range(0.1f, 0.7f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.7f);
        // Reversed float bounds still cover the interval between them, whereas reversed int bounds
        // return the first argument.
        float rev = Random::Range(3.0f, -1.0f);
        ASSERT_GE(rev, -1.0f);
        ASSERT_LE(rev, 3.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}
