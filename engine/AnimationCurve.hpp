#pragma once
// Keyframed curve: cubic Hermite between keys, held flat outside them.

#include <vector>

namespace engine {

// One key: tangents are slopes (value per unit time) arriving at and leaving the key.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// Curve over keys kept sorted by time.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Empty curve gives 0; before the first key or after the last, that key's value.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const;

  private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
