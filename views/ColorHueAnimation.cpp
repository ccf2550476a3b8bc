/*
 * Advances a timer each frame, maps it to a hue between the two ends and writes the resulting
 * colour to the image. A finished pass restarts the timer and, with pingPong, swaps direction.
 */
#include "views/ColorHueAnimation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Image.hpp"
#include "engine/Time.hpp"

engine::Float3 ColorHueAnimation::HsvToRgb(float h, float s, float v) {
    if (s == 0.0f) return engine::Float3(v);
    const float scaled = h * 6.0f;
    const float sectorFloor = std::floor(scaled);
    const float f = scaled - sectorFloor;
    // Hue wraps around: 1.0 gives sector 6, which becomes 0, and -0.1 gives -1, which becomes 5,
    // the same as 0.9.
    int sector = static_cast<int>(sectorFloor) % 6;
    if (sector < 0) sector += 6;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // For example, hue 0.25 at full saturation and value scales to 1.5: sector 1, f 0.5, q 0.5, p
    // 0, so the result is (0.5, 1, 0).
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

void ColorHueAnimation::OnEnable() {
    if (image) SetHue(startHue);
}

void ColorHueAnimation::Update() {
    if (!image) return;
    elapsedTime += engine::Time::DeltaTime();
    // A zero-length pass ends at once (and 0 / 0 must not turn into NaN).
    const float t = lerpDuration > 0.0f ? std::clamp(elapsedTime / lerpDuration, 0.0f, 1.0f) : 1.0f;
    const float hue = reverse ? endHue + t * (startHue - endHue) : startHue + t * (endHue - startHue);
    SetHue(hue);
    if (t >= 1.0f) {
        elapsedTime = 0.0f;
        if (pingPong) reverse = !reverse;
    }
}

void ColorHueAnimation::SetHue(float hue) {
    newColor = engine::Color(HsvToRgb(hue, saturation, value), alpha);
    image->SetColor(newColor);
}
