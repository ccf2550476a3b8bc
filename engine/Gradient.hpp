#pragma once
// Colour gradients: colour keys and alpha keys blended linearly, as particle colour over lifetime uses.

#include <vector>

#include "engine/Math.hpp"

namespace engine {

// Colour at a point of the gradient.
struct GradientColorKey {
    Color color{1.0f};  // alpha ignored
    float time = 0.0f;  // 0..1
};

// Alpha at a point of the gradient.
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
};

// Colour over 0..1. Keys need not be sorted; no colour keys means white, no alpha keys opaque.
class Gradient {
  public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    // Recolours one key in place (its time, and so the order, stays).
    void SetKeyColor(std::size_t index, Color color) {
        if (index < _colorKeys.size()) _colorKeys[index].color = color;
    }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }
    Color Evaluate(float time) const;

  private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
};

}  // namespace engine
