#pragma once
// Components with per-frame hooks, called by the engine while active and enabled.

#include "engine/Component.hpp"

namespace engine {

// Derive and override the hooks; the engine calls them in the order documented in Engine.hpp.
class Behaviour : public Component {
  public:
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

  protected:
    Behaviour() = default;
    Behaviour(const Behaviour&) = default;
    void Attached() override;
    void Detaching() override;
};

}  // namespace engine
