#pragma once

#include "engine/Behaviour.hpp"

namespace engine {
class Transform;
}

// The working swing of a tool model: plays while enabled, snaps back to rest when disabled.
class ToolAnimator final : public engine::Behaviour {
  public:
    // Swings `model` about its local x axis by up to `amplitude` degrees, `frequency` times a second.
    ToolAnimator(engine::Transform* model, float amplitude, float frequency)
        : _model(model), _amplitude(amplitude), _frequency(frequency) {}

    void Update() override;
    float Elapsed() const { return _elapsed; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Transform* _model;
    float _amplitude;
    float _frequency;
    float _elapsed = 0.0f;
};
