#pragma once
// The constant-speed step shared by the move, scale and rotate requests.

#include <cmath>

#include "core/Types.hpp"

// One step from current toward target of at most maxStep; lands exactly on the target when close enough.
inline Float3 MoveTowards(Float3 current, Float3 target, float maxStep) {
    const float dx = target.x - current.x;
    const float dy = target.y - current.y;
    const float dz = target.z - current.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    if (d2 == 0.0f || (maxStep >= 0.0f && d2 <= maxStep * maxStep)) return target;
    const float d = std::sqrt(d2);
    return {current.x + dx / d * maxStep, current.y + dy / d * maxStep, current.z + dz / d * maxStep};
}

// Squared distance, in the same float order as the step above.
inline float SquaredDistance(Float3 a, Float3 b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return dx * dx + dy * dy + dz * dz;
}
