#pragma once

#include <string>

#include "ui/Widget.hpp"

// The settings panel: tells the UI context it is open and opens the privacy policy.
class SettingsPanelBehaviour final : public Widget {
  public:
    // The privacy-policy address of this build.
    std::string Url;

    // False when the address was refused or no browser could be started.
    bool OpenPrivacyPolicy();

  protected:
    void OnShow() override;
    void OnHide() override;
};
