#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ui/Widget.hpp"

// The settings panel: tells the UI context it is open and opens the privacy policy.
namespace engine {
class GameObject;
}

class SettingsPanelBehaviour final : public Widget {
  public:
    // The privacy-policy address of this build; empty: File, the page shipped with the game.
    std::string Url;
    std::filesystem::path File;
    // The label and switch of vibration, shown only where a rumble can be felt.
    std::vector<engine::GameObject*> vibrationRow;

    // False when the address was refused or no browser could be started.
    bool OpenPrivacyPolicy();

  protected:
    void OnShow() override;
    void OnHide() override;
};
