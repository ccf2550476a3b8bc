/*
 * Computes elementary functions by shrinking the argument to a small range, summing a fixed number
 * of series terms there, and undoing the reduction. Sin and Cos share one reduction and swap
 * series by quadrant; Asin and Acos go through Atan2, which goes through Atan. The fixed loop
 * counts and the order of operations decide the last bits, so even an algebraically equal rewrite
 * can change results. The quaternion and projection helpers use the float overloads, which compute
 * in double and round once.
 */
#include "engine/PortableMath.hpp"

#include <cmath>
#include <limits>

namespace engine::portable {

namespace {

constexpr double kPi = 3.141592653589793238;
constexpr double kHalfPi = 1.570796326794896619;
// pi/2 in three parts, so x - k * pi/2 loses nothing for the angles a game turns through.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050650619224932e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kLn2 = 0.693147180559945309417;

// Taylor series on |r| <= pi/4, to well below a double's ulp.
double SinSeries(double r) {
    const double r2 = r * r;
    double term = r, sum = r;
    // Each term comes from the one before: n = 2 gives -r^3 / 6, and n = 22 ends the sum at r^23.
    for (int n = 2; n <= 22; n += 2) {
        term *= -r2 / double(n * (n + 1));
        sum += term;
    }
    return sum;
}

double CosSeries(double r) {
    const double r2 = r * r;
    double term = 1.0, sum = 1.0;
    // The same scheme on even powers, from -r^2 / 2 to r^22.
    for (int n = 1; n <= 21; n += 2) {
        term *= -r2 / double(n * (n + 1));
        sum += term;
    }
    return sum;
}

// The remainder of x over pi/2 in [-pi/4, pi/4] and the quadrant, 0..3.
double Reduce(double x, int& quadrant) {
    const double k = std::nearbyint(x / kHalfPi);
    // fmod comes before the cast, so a large k does not overflow int. Its result keeps the sign of
    // k, hence the correction: k = -1 becomes quadrant 3.
    quadrant = int(std::fmod(k, 4.0));
    if (quadrant < 0) quadrant += 4;
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

}  // namespace

double Sin(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    int q = 0;
    const double r = Reduce(x, q);
    // For x = 2, k is 1 and r is 0.4292, so the result is cos(0.4292) = 0.9093.
    switch (q) {
        case 0:
            return SinSeries(r);
        case 1:
            return CosSeries(r);
        case 2:
            return -SinSeries(r);
        default:
            return -CosSeries(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    int q = 0;
    const double r = Reduce(x, q);
    switch (q) {
        case 0:
            return CosSeries(r);
        case 1:
            return -SinSeries(r);
        case 2:
            return -CosSeries(r);
        default:
            return SinSeries(r);
    }
}

double Tan(double x) {
    return Sin(x) / Cos(x);
}

double Atan(double x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return x > 0 ? kHalfPi : -kHalfPi;
    const bool negative = x < 0;
    double a = negative ? -x : x;
    const bool inverted = a > 1.0;
    // Uses atan(a) = pi/2 - atan(1/a), so the halvings start from at most 1.
    if (inverted) a = 1.0 / a;
    // Two halvings, atan(a) = 2 atan(a / (1 + sqrt(1 + a^2))), bring a to at most tan(pi/16).
    for (int i = 0; i < 2; ++i)
        a = a / (1.0 + std::sqrt(1.0 + a * a));
    const double a2 = a * a;
    double power = a, sum = a;
    for (int n = 3; n <= 31; n += 2) {
        power *= -a2;
        sum += power / double(n);
    }
    // Undoes the two halvings. For x = 1, a shrinks to 0.4142 and then 0.1989, the sum is 0.19635,
    // and four times that is pi/4.
    double result = 4.0 * sum;
    if (inverted) result = kHalfPi - result;
    return negative ? -result : result;
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0.0) {
        // Signed zeros follow std::atan2: a negative zero x gives pi with the sign of y, a
        // positive one returns y itself.
        if (y == 0.0) return std::signbit(x) ? std::copysign(kPi, y) : y;
        return y > 0 ? kHalfPi : -kHalfPi;
    }
    const double a = Atan(y / x);
    if (x > 0) return a;
    // y / x is the same for opposite quadrants, so the sign of y picks the side: (-1, -1) gives
    // pi/4 - pi. signbit also sends y = -0 to -pi.
    return std::signbit(y) ? a - kPi : a + kPi;
}

double Asin(double x) {
    if (!(x >= -1.0 && x <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    // The factored form keeps digits near 1 and -1 that 1 - x * x would lose.
    return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
    if (!(x >= -1.0 && x <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp2(double x) {
    if (std::isnan(x)) return x;
    // The two limits also keep k small enough for int; results below 2^-1080 are under the
    // smallest double.
    if (x > 1024.0) return std::numeric_limits<double>::infinity();
    if (x < -1080.0) return 0.0;
    // Splits 2^x into 2^k * e^f. For 2.75, k is 3 and f is -0.1733, giving 8 * 0.8409 = 6.727.
    const double k = std::nearbyint(x);
    const double f = (x - k) * kLn2;  // |f| <= ln2 / 2
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 18; ++n) {
        term *= f / double(n);
        sum += term;
    }
    return std::ldexp(sum, int(k));
}

double Log2(double x) {
    if (std::isnan(x) || x < 0.0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0.0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e);  // [0.5, 1)
    // Moves m to between 0.707 and 1.414, centred on 1, where s is small. For 8, frexp gives 0.5
    // and 4, which become 1 and 3, so the result is exactly 3.
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.172.
    const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
    double power = s, sum = s;
    for (int n = 3; n <= 27; n += 2) {
        power *= s2;
        sum += power / double(n);
    }
    return double(e) + 2.0 * sum / kLn2;
}

// The axis must have length 1 for the result to be a unit quaternion. Quat takes w first.
Quat AngleAxis(float radians, Float3 axis) {
    const float s = Sin(radians * 0.5f);
    return Quat(Cos(radians * 0.5f), axis.x * s, axis.y * s, axis.z * s);
}

Mat4 Perspective(float fovyRadians, float aspect, float zNear, float zFar) {
    // glm's right-handed, depth -1..1 projection.
    const float tanHalf = Tan(fovyRadians / 2.0f);
    Mat4 m(0.0f);
    m[0][0] = 1.0f / (aspect * tanHalf);
    m[1][1] = 1.0f / tanHalf;
    m[2][2] = -(zFar + zNear) / (zFar - zNear);
    // Indices are column, then row: this puts -z into w, so the later divide by w makes distant
    // things smaller.
    m[2][3] = -1.0f;
    m[3][2] = -(2.0f * zFar * zNear) / (zFar - zNear);
    return m;
}

Quat Slerp(const Quat& from, const Quat& to, float t) {
    // glm::slerp: the short way round, and a plain blend where the two nearly agree.
    Quat z = to;
    float cosTheta = glm::dot(from, to);
    // q and -q are the same rotation, so flipping one end picks the shorter arc; t = 1 may then
    // return -to.
    if (cosTheta < 0.0f) {
        z = -to;
        cosTheta = -cosTheta;
    }
    // Near-equal ends would make Sin(angle) approach zero in the division below.
    if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
        return Quat(from.w + t * (z.w - from.w), from.x + t * (z.x - from.x), from.y + t * (z.y - from.y),
                    from.z + t * (z.z - from.z));
    }
    const float angle = Acos(cosTheta);
    return (Sin((1.0f - t) * angle) * from + Sin(t * angle) * z) / Sin(angle);
}

}  // namespace engine::portable
