#pragma once
// On/off switch: a click flips it and tells the listeners the new state.

#include <memory>

#include "engine/Selectable.hpp"
#include "engine/UiEvent.hpp"

namespace engine {

// Listeners run only on a real change. Listeners are not copied by GameObject::Instantiate.
class Toggle final : public Selectable {
  public:
    Toggle() = default;
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) {
        if (on == _isOn) return;
        _isOn = on;
        _onValueChanged.Invoke(on);
    }
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }
    UiEvent<bool>& OnValueChanged() { return _onValueChanged; }
    std::unique_ptr<Component> Clone() const override {
        return std::unique_ptr<Component>(new Toggle(*this));
    }

  protected:
    void OnClicked() override { SetIsOn(!_isOn); }

  private:
    Toggle(const Toggle& other) : Selectable(other), _isOn(other._isOn) {}
    bool _isOn = false;
    UiEvent<bool> _onValueChanged;
};

}  // namespace engine
