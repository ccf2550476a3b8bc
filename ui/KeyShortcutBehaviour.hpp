#pragma once

#include <vector>

#include "engine/Behaviour.hpp"
#include "engine/Input.hpp"

namespace engine {
class Button;
}

// Clicks a button when one of its keys goes down, as the pointer would; only while the button is on
// screen, neither the pause menu nor the settings are open and the board cursor carries no block.
class KeyShortcutBehaviour final : public engine::Behaviour {
  public:
    std::vector<engine::Key> keys;
    engine::Button* button = nullptr;

    void Update() override;
};
