#pragma once

#include "ui/Widget.hpp"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

// A sound, music or vibration switch, saved the moment it is flipped.
class SettingsSwitchBehaviour final : public Widget {
  public:
    enum class Setting { Sound, Music, Vibration };

    engine::GameObject* On = nullptr;
    engine::GameObject* Off = nullptr;
    engine::Toggle* Toggle = nullptr;
    Setting Kind = Setting::Sound;

    // Bound to the toggle's value change.
    void Switch();

    // The stored value of a switch.
    static bool IsOn(Setting kind);

  protected:
    void OnShow() override;
};
