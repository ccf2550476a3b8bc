/*
 * Accumulates frame time into a sine-driven tilt, restarting from zero on each enable.
 */
#include "views/ToolAnimator.hpp"

#include <cmath>
#include <numbers>

#include "engine/PortableMath.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"

void ToolAnimator::OnEnable() {
    _elapsed = 0.0f;
}

void ToolAnimator::OnDisable() {
    _elapsed = 0.0f;
    if (_model) _model->SetLocalEulerAngles(engine::Float3(0.0f));
}

void ToolAnimator::Update() {
    if (!_model) return;
    _elapsed += engine::Time::DeltaTime();
    const float swing = engine::portable::Sin(_elapsed * _frequency * 2.0f * std::numbers::pi_v<float>);
    // The absolute value keeps the tilt between 0 and -amplitude, giving two dips per sine period.
    _model->SetLocalEulerAngles(engine::Float3(-_amplitude * std::fabs(swing), 0.0f, 0.0f));
}
