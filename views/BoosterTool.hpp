#pragma once

#include "core/Types.hpp"
#include "engine/Behaviour.hpp"

// Base of the tool views that carry out an aimed booster (hammer, brush); tells whether one is busy.
class BoosterTool : public engine::Behaviour {
  public:
    BoosterType ToolType() const { return _type; }
    // From the moment the tool sets off until it is back at rest.
    bool Animating() const { return _animating; }

    // Whether a tool of that type in the current engine's scene is still playing its animation.
    static bool IsAnimating(BoosterType type);

  protected:
    explicit BoosterTool(BoosterType type) : _type(type) {}
    void SetAnimating(bool animating) { _animating = animating; }

  private:
    BoosterType _type;
    bool _animating = false;
};
