#pragma once

#include "ui/Widget.hpp"

// The main menu's "tap to start" prompt, pulsing for ever.
class TapToStartBehaviour final : public Widget {
  protected:
    void OnCreate() override;
};
