/*
 * Samples a keyframed curve at a given time. The constructor sorts the keys, and Evaluate relies
 * on that order to binary search for the segment around the time before blending its two keys.
 */
#include "engine/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order, and a segment after them starts from
    // the last one given.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

const std::vector<Keyframe>& AnimationCurve::Keys() const {
    return _keys;
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // NaN falls to the first key rather than poisoning the result.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;

    // The returns above leave only times strictly between the first and last key, so next is
    // neither begin nor end and next - 1 is valid.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // An infinite tangent marks a step: hold the left key until the next one.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    // Tangents are slopes per unit time while t runs 0 to 1, hence the factor dt below. Keys (0,
    // 0) and (2, 10) with flat tangents at time 1 give t = 0.5, h01 = 0.5 and a result of 5.
    const float t = (time - k0.time) / dt;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
