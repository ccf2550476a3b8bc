#pragma once

#include "engine/Behaviour.hpp"

namespace engine {
class GameObject;
}

// The board cursor of keyboard and pad play: it lights the cell it is on. While it carries the main block
// the drag's landing preview shows where the block would land (or that it would not), as for the mouse.
class BoardCursorBehaviour final : public engine::Behaviour {
  public:
    // Creates the cursor's object and its marker in the current scene.
    static BoardCursorBehaviour* Build();

    void LateUpdate() override;

  private:
    engine::GameObject* _marker = nullptr;
};
