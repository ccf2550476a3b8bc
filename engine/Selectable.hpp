#pragma once
// Base of UI controls the pointer can press: buttons and toggles.

#include "engine/Component.hpp"

namespace engine {

// A control on a UI object. The UI system presses the nearest control at or above the topmost raycast
// target under the pointer, and clicks it when the release lands on the same control.
class Selectable : public Component {
  public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // Interactable, enabled and in an active hierarchy: only then does a click count.
    bool IsInteractable() const { return _interactable && IsActiveAndEnabled(); }

    // Performs the control's click as if the pointer had done it; ignored when not interactable.
    void Click() {
        if (IsInteractable()) OnClicked();
    }

  protected:
    Selectable() = default;
    Selectable(const Selectable& other) : Component(other), _interactable(other._interactable) {}
    virtual void OnClicked() = 0;
    void OnDisable() override;
    void Detaching() override;

  private:
    bool _interactable = true;
};

}  // namespace engine
