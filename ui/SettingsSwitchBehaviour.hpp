#pragma once

#include "ui/Widget.hpp"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

// A sound or vibration switch, saved the moment it is flipped.
class SettingsSwitchBehaviour final : public Widget {
  public:
    engine::GameObject* On = nullptr;
    engine::GameObject* Off = nullptr;
    engine::Toggle* Toggle = nullptr;
    // true: the vibration switch; false: the sound switch.
    bool Vibration = false;

    // Bound to the toggle's value change.
    void Switch();

  protected:
    void OnShow() override;
};
