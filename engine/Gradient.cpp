/*
 * Turns time-stamped keys into a color, with color and alpha in separate lists that need not share
 * times or counts. SetKeys sorts both lists, and Evaluate depends on that order when it samples
 * each and joins the results. An empty list gives white or full alpha.
 */
#include "engine/Gradient.hpp"

#include <algorithm>

namespace engine {

namespace {

// Piecewise linear over keys sorted by time; clamped outside.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // With keys at 0.2 and 0.6, t = 0.3 gives u = 0.1 / 0.4 = 0.25, a quarter of the way
            // to the later key.
            const float u = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * u;
        }
    }
    return get(keys.back());
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    // The stable sort keeps keys of equal time in the order given, which matters for a hard step:
    // the first gives the value at that time, the last the value just after it.
    std::stable_sort(_colorKeys.begin(), _colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(_alphaKeys.begin(), _alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    const float t = std::clamp(time, 0.0f, 1.0f);
    const Float3 rgb =
        Sample(_colorKeys, t, Float3(1.0f), [](const GradientColorKey& k) { return Float3(k.color); });
    const float a = Sample(_alphaKeys, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return Color(rgb, a);
}

}  // namespace engine
