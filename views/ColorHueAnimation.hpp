#pragma once
// Cycles the hue of a UI image, back and forth or in repeated passes.

#include "engine/Behaviour.hpp"
#include "engine/Math.hpp"

namespace engine {
class Image;
}

// A stand-alone UI effect; keeps its pass state while inactive.
class ColorHueAnimation final : public engine::Behaviour {
  public:
    explicit ColorHueAnimation(engine::Image* image = nullptr) : image(image) {}

    float startHue = 0.0f;
    float endHue = 1.0f;
    float saturation = 1.0f;
    float value = 1.0f;
    float alpha = 1.0f;
    float lerpDuration = 3.0f;
    bool pingPong = true;
    engine::Image* image;
    engine::Color newColor{1.0f};
    float elapsedTime = 0.0f;
    bool reverse = false;

    void Update() override;

    // HSV to RGB; values above 1 are kept, not clamped.
    static engine::Float3 HsvToRgb(float h, float s, float v);

  protected:
    void OnEnable() override;

  private:
    void SetHue(float hue);
};
