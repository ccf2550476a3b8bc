/*
 * Connects a toggle with one stored setting: showing the widget loads the stored value into the
 * toggle, and flipping it writes the new value back and swaps the On and Off graphics.
 */
#include "ui/SettingsSwitchBehaviour.hpp"

#include "config/Registry.hpp"
#include "engine/GameObject.hpp"
#include "engine/Toggle.hpp"

bool SettingsSwitchBehaviour::IsOn(Setting kind) {
    switch (kind) {
        case Setting::Sound:
            return Registry::SoundOn();
        case Setting::Music:
            return Registry::MusicOn();
        case Setting::Vibration:
            return Registry::VibrationOn();
    }
    // Reached only by a value outside the enum, which counts as on.
    return true;
}

void SettingsSwitchBehaviour::OnShow() {
    if (Toggle != nullptr) Toggle->SetIsOn(IsOn(Kind));
}

// The music follows its key by itself (BackgroundMusicBehaviour); sounds and rumbles ask at each play.
void SettingsSwitchBehaviour::Switch() {
    if (Toggle == nullptr) return;
    // The toggle already holds its new state here, so it is read, not inverted.
    bool on = Toggle->IsOn();
    if (On != nullptr) On->SetActive(on);
    if (Off != nullptr) Off->SetActive(!on);
    switch (Kind) {
        case Setting::Sound:
            Registry::SoundOn(on);
            break;
        case Setting::Music:
            Registry::MusicOn(on);
            break;
        case Setting::Vibration:
            Registry::VibrationOn(on);
            break;
    }
}
