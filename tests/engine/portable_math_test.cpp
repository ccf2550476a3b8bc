/*
 * Compares the engine's own math functions with the C library and GLM. Scalar functions are swept
 * over a range and judged by how many representable floats lie between the two results, with an
 * absolute tolerance near zero. Special inputs such as infinities, NaN and signed zeros are
 * checked separately, as are quaternions and the projection matrix.
 */
#include "engine/PortableMath.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace portable = engine::portable;

namespace {

// Distance in floats between two results.
long Ulps(float a, float b) {
    // Also makes +0 and -0 equal, although their bits differ.
    if (a == b) return 0;
    // Maps a float's bits to an integer that rises with its value. Bits of negative floats grow as
    // the value falls, so they are mirrored: -0 maps to 0 and the next float below it to -1. The
    // 64-bit result keeps the mirroring and the later subtraction from overflowing.
    auto key = [](float f) {
        std::int32_t i;
        // Copies the bits, since reading a float through an integer pointer is undefined
        // behaviour.
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? std::int64_t(std::numeric_limits<std::int32_t>::min()) - i : std::int64_t(i);
    };
    return long(std::llabs(key(a) - key(b)));
}

// Each function beside the C library's over the inputs a game gives it, in float: within an ulp, give or
// take the C library's own last bit.
TEST(PortableMath, AgreesWithTheCLibraryToAnUlp) {
    struct Case {
        // The ranges respect each function's domain; tan stops at 1.5, just short of its pole at
        // pi/2.
        const char* name;
        float (*ours)(float);
        float (*theirs)(float);
        float from, to;
    };
    const Case cases[] = {
        {"sin", portable::Sin, std::sin, -1000.0f, 1000.0f},
        {"cos", portable::Cos, std::cos, -1000.0f, 1000.0f},
        {"tan", portable::Tan, std::tan, -1.5f, 1.5f},
        {"asin", portable::Asin, std::asin, -1.0f, 1.0f},
        {"acos", portable::Acos, std::acos, -1.0f, 1.0f},
        {"exp2", portable::Exp2, std::exp2, -120.0f, 120.0f},
        {"log2", portable::Log2, std::log2, 1e-30f, 1e30f},
    };
    for (const auto& c : cases) {
        long worst = 0;
        for (int i = 0; i <= 20000; ++i) {
            const float t = float(i) / 20000.0f;
            // The log2 range spans 60 powers of ten, so it is sampled evenly in the exponent:
            // halfway gives about 1, where linear steps would give 5e29 and hardly touch small
            // inputs.
            const float x = c.name == std::string("log2")
                                ? std::exp(std::log(c.from) * (1 - t) + std::log(c.to) * t)
                                : c.from + (c.to - c.from) * t;
            const float ours = c.ours(x), theirs = c.theirs(x);
            // Near zeros of the function compare absolutely.
            if (std::abs(theirs) < 1e-6f) {
                // Floats lie so densely near zero that a negligible error would count as many
                // ulps.
                EXPECT_NEAR(ours, theirs, 1e-6f) << c.name << "(" << x << ")";
                continue;
            }
            worst = std::max(worst, Ulps(ours, theirs));
        }
        EXPECT_LE(worst, 1) << c.name;
    }
    // The grid reaches all four quadrants, both axes and the origin.
    for (float y : {-3.0f, -0.5f, 0.0f, 0.5f, 2.0f})
        for (float x : {-3.0f, -0.5f, 0.0f, 0.5f, 2.0f})
            EXPECT_NEAR(portable::Atan2(y, x), std::atan2(y, x), 2e-7f) << y << " " << x;
}

TEST(PortableMath, EdgesAreTheCLibrarys) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isnan(portable::Sin(inf)));
    EXPECT_TRUE(std::isnan(portable::Cos(std::nanf(""))));
    EXPECT_TRUE(std::isnan(portable::Asin(1.5f)));
    EXPECT_TRUE(std::isnan(portable::Log2(-1.0f)));
    EXPECT_EQ(portable::Log2(0.0f), -inf);
    // A float's largest value is just under 2^128, so 2^200 becomes infinity; 2^-2000 is below the
    // smallest one and becomes 0.
    EXPECT_EQ(portable::Exp2(200.0f), inf);
    EXPECT_EQ(portable::Exp2(-2000.0f), 0.0f);
    EXPECT_EQ(portable::Exp2(3.0f), 8.0f);
    EXPECT_EQ(portable::Log2(1024.0f), 10.0f);
    EXPECT_EQ(portable::Sin(0.0f), 0.0f);
    EXPECT_EQ(portable::Cos(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(portable::Atan2(0.0f, -1.0f), std::atan2(0.0f, -1.0f));
    // The sign of the zero picks the side of the cut: +0 gives pi and -0 gives -pi.
    EXPECT_FLOAT_EQ(portable::Atan2(-0.0f, -1.0f), std::atan2(-0.0f, -1.0f));
}

TEST(PortableMath, RotationsAndProjectionsMatchGlm) {
    const engine::Float3 axis = glm::normalize(engine::Float3(0.3f, -1.0f, 0.5f));
    const engine::Quat a = portable::AngleAxis(1.1f, axis), b = glm::angleAxis(1.1f, axis);
    // Compared by component, so a negated quaternion fails even though it is the same rotation.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-6f);
    const engine::Mat4 p = portable::Perspective(0.9f, 0.5625f, 0.3f, 100.0f);
    const engine::Mat4 q = glm::perspective(0.9f, 0.5625f, 0.3f, 100.0f);
    // The tolerance grows with the size of the element, but never drops below 1e-5.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(p[c][r], q[c][r], 1e-5f * std::max(1.0f, std::abs(q[c][r])));
    const engine::Quat from = glm::angleAxis(0.2f, axis), to = glm::angleAxis(2.5f, engine::Float3(0, 1, 0));
    for (float t : {0.0f, 0.3f, 1.0f}) {
        const engine::Quat s = portable::Slerp(from, to, t), g = glm::slerp(from, to, t);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(s[i], g[i], 1e-6f) << t;
    }
    // With equal ends the angle between them is 0, and dividing by its sine would give NaN, which
    // fails the check below.
    const engine::Quat same = portable::Slerp(from, from, 0.5f);
    EXPECT_NEAR(glm::dot(same, from), 1.0f, 1e-6f);
}

}  // namespace
