#include "ui/SettingsSwitchBehaviour.hpp"

#include "config/Registry.hpp"
#include "engine/GameObject.hpp"
#include "engine/Toggle.hpp"

void SettingsSwitchBehaviour::OnShow() {
    if (Toggle != nullptr) Toggle->SetIsOn(Vibration ? Registry::VibrationOn() : Registry::SoundOn());
}

void SettingsSwitchBehaviour::Switch() {
    if (Toggle == nullptr) return;
    bool on = Toggle->IsOn();
    if (On != nullptr) On->SetActive(on);
    if (Off != nullptr) Off->SetActive(!on);
    if (Vibration) {
        Registry::VibrationOn(on);
    } else {
        Registry::SoundOn(on);
    }
}
